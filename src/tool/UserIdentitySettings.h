#pragma once
// The identity written into an application as its latest change and sent with
// the clear-log command is the account's own unless the settings name another:
// section "User", values "Id" (at most 39 characters) and "Label" (at most 31).

class QSettings;

namespace vexa {

// Reads "User"/"Id" and "User"/"Label"; an empty or missing value keeps the
// account's identity.
void ApplyUserIdentitySettings(QSettings& settings);

} // namespace vexa
