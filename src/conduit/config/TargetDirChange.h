#pragma once
// What choosing another target folder does to the desktop folders: both are
// made in the new folder, and the files of the old ones move along when the
// user agrees.

#include <functional>
#include <string>

namespace vexa {

// How the change talks to the user.
struct TTargetDirQuestions {
    // A question with Yes and No; true for Yes.
    std::function<bool(const std::string& question)> Confirm;
    // A notice with OK.
    std::function<void(const std::string& text)> Inform;
    // An error with OK: the new folder is refused.
    std::function<void(const std::string& text)> Refuse;
};

// Makes newDir's "To Palm" and "From Palm" where missing; when that fails the
// reason is shown through Refuse, nothing moves and oldDir is returned. When
// newDir is another folder than oldDir, for "To Palm" and then "From Palm": an
// old desktop folder that is not empty asks whether its files should move; Yes
// moves its tree into the new one (a failure is shown through Inform) and
// removes the old one when it is empty, No leaves the files where they are.
// An empty old desktop folder is removed. Returns newDir.
std::string ChangeTargetDir(const std::string& oldDir, const std::string& newDir,
                            const TTargetDirQuestions& questions);

} // namespace vexa
