#pragma once
// What the application information dialog edits, without widgets: loading
// the fields from the application and storing them back. The version text is
// parsed before anything is stored, so a bad version leaves the application
// as it was.

#include <cstdint>
#include <string>

namespace vexa {

class TApplInfo;

inline constexpr int ApplDescriptionLength = 19;
inline constexpr int ApplVersionLength = 5;
inline constexpr int ApplCommentLength = 255;

struct TApplInfoFields {
    std::string Description;
    std::string VersionText;
    // Lines end in carriage return and line feed, as the files keep them.
    std::string Comment;
    uint8_t Language1 = 0;
    uint8_t Language2 = 0;
    // 0 = language 1, 1 = language 2.
    uint8_t DefaultLanguage = 0;
};

// The application's comment is not used under a WYK2 master.
bool CommentAllowed(const TApplInfo& appl);

// The fields as the application holds them; without a comment where it is not allowed.
TApplInfoFields LoadApplInfoFields(const TApplInfo& appl);

// Stores the fields that differ and marks the application changed for each;
// raises EVersionError ("Invalid version.") before storing anything. Returns
// true when something was stored; fields.VersionText becomes the stored
// version's text.
bool StoreApplInfoFields(TApplInfo& appl, TApplInfoFields& fields);

} // namespace vexa
