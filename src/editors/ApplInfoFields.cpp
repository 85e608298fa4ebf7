/*
 * Moves the application information dialog's fields between a TApplInfo and a plain
 * TApplInfoFields record. LoadApplInfoFields copies them out for editing. StoreApplInfoFields
 * writes back only the fields that differ and reports whether any did.
 */
#include "editors/ApplInfoFields.h"

#include "model/ApplInfo.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"

namespace vexa {

bool CommentAllowed(const TApplInfo& appl) { return appl.GetMasterType() != mtWYK2; }

TApplInfoFields LoadApplInfoFields(const TApplInfo& appl)
{
    TApplInfoFields fields;
    fields.Description = appl.GetDescription();
    fields.VersionText = appl.Version.GetText();
    if (CommentAllowed(appl))
        fields.Comment = appl.GetComment();
    fields.Language1 = appl.Language1;
    fields.Language2 = appl.Language2;
    // Any nonzero DefaultLanguage loads as 1, so the field only ever holds 0 or 1; a stored 2, for
    // example, shows as language 2.
    fields.DefaultLanguage = appl.DefaultLanguage == 0 ? 0 : 1;
    return fields;
}

bool StoreApplInfoFields(TApplInfo& appl, TApplInfoFields& fields)
{
    const TVersion version = TVersion::CreateFromText(fields.VersionText);
    bool changed = false;
    if (fields.Description != appl.GetDescription()) {
        appl.SetDescription(fields.Description);
        changed = true;
    }
    // Versions are compared by number, not text, so a differently written text for the same
    // version stores nothing; the field is then rewritten from the application's own text.
    if (version.GetNumber() != appl.Version.GetNumber()) {
        appl.SetVersion(version);
        changed = true;
    }
    fields.VersionText = appl.Version.GetText();
    // Where comments are not allowed, an empty comment is compared and stored, so any comment the
    // application still holds is cleared.
    const std::string comment = CommentAllowed(appl) ? fields.Comment : std::string();
    if (comment != appl.GetComment()) {
        appl.SetComment(comment);
        changed = true;
    }
    if (fields.Language1 != appl.Language1 || fields.Language2 != appl.Language2) {
        appl.Language1 = fields.Language1;
        appl.Language2 = fields.Language2;
        // These plain fields are assigned directly, so the application is marked changed by hand.
        appl.MarkChanged();
        changed = true;
    }
    // The stored value is folded to 0 or 1 as on load before comparing, so a stored 2 against a
    // field of 1 counts as unchanged and is not overwritten.
    const uint8_t defaultLanguage = appl.DefaultLanguage == 0 ? 0 : 1;
    if (fields.DefaultLanguage != defaultLanguage) {
        appl.DefaultLanguage = fields.DefaultLanguage;
        appl.MarkChanged();
        changed = true;
    }
    return changed;
}

} // namespace vexa
