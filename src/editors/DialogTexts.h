#pragma once
// Texts the editing dialogs share: a hint kept with carriage returns as a
// tooltip, a memo's text as the files keep it (carriage return and line feed)
// and back, and a stored date and time in the user's short format.

#include "model/DateTime.h"

#include <QString>

#include <string>

namespace vexa {

QString ShownHint(const char* hint);
// The memo shows line feeds; the files keep carriage return and line feed.
QString MemoText(const std::string& stored);
std::string StoredText(const QString& memo);
QString DateTimeText(TDateTime value);

} // namespace vexa
