#pragma once
// What the "File info" page shows for one file: which of its fields are shown
// and their texts (UTF-8). The file manager's plug-in only lays these out; it
// builds against Qt 5, so this header holds no model types and stays plain
// C++17.

#include <string>

namespace vexa {

// A date and time as the file stores it (local time); the page formats it in
// the user's locale.
struct TFileInfoDate {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// A field of the page and whether it is shown. Each field's label is shown
// together with it.
struct TFileInfoText {
    bool Shown = false;
    std::string Text;
};

// Valid is false for a stored value outside the years 1 to 9999, which no
// calendar shows: the field stays empty.
struct TFileInfoDateField {
    bool Shown = false;
    bool Valid = false;
    TFileInfoDate Date;
};

struct TFileInfoContent {
    // The heading line ("File is created with", "File description:") and the
    // line below it (the program that wrote the file, or the update file's
    // module type and version).
    TFileInfoText Heading;
    TFileInfoText Creator;
    // Description and application version, with the lock beside it when the
    // application is protected by an application code.
    TFileInfoText Description;
    bool Locked = false;
    TFileInfoDateField LastChanged;
    TFileInfoText ChangedBy;
    // "Comment:", or "Error:" after a failure, and the text under it.
    TFileInfoText CommentLabel;
    TFileInfoText Comment;
    // Graph logs only.
    TFileInfoText LogHeader;
    TFileInfoDateField StartTime;
    TFileInfoText TotalTime;
    TFileInfoText LogComment;
};

// Reads the file's header and returns the page's content; never throws. The
// file type goes by the extension, compared without regard to letter case; a
// file of another type shows the logo alone. A failure shows "Error:" and its
// message. Reads of several pages at once are serialised. Numbers are written
// with the given decimal separator (the user's).
TFileInfoContent ReadFileInfo(const std::string& path, const std::string& decimalSeparator = ".") noexcept;

} // namespace vexa
