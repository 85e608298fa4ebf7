#pragma once
// The phone book as a registry file (REGEDIT4, lines ending in CR LF, Windows-1252):
// the header, an empty line, the key line of the tool's "Communication" section,
// a Name<i> and a Number<i> string value per entry, an empty line. Backslashes
// and quotation marks in the texts are escaped as REGEDIT4 requires. The reader
// takes files of this layout, also those written without that escaping.

#include "link/PhoneBook.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace vexa {

QByteArray PhoneBookRegFile(const std::vector<TPhoneEntry>& entries);
// Writes the file through a temporary file beside it: a failed export leaves
// the old file as it was. False with error when the file could not be written.
bool ExportPhoneBook(const std::vector<TPhoneEntry>& entries, const QString& path, QString& error);
// Reads a phone-book file; false with error (the line that is wrong) when the
// file is not of that layout.
bool ParsePhoneBookRegFile(const QByteArray& bytes, std::vector<TPhoneEntry>& entries, QString& error);
bool ImportPhoneBook(const QString& path, std::vector<TPhoneEntry>& entries, QString& error);

} // namespace vexa
