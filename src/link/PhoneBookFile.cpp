/*
 * Converts the phone book to and from a REGEDIT4 registry file. Writing builds the whole file in
 * memory, converting texts from UTF-8 to the ANSI code page and escaping backslashes and quotes,
 * then saves it through QSaveFile so the target is replaced only on a complete write. Reading
 * opens the path through OpenRegularFileForReading and caps the size. It then expects the header,
 * then a Communication key line, then "name"="value" lines up to the next section. Name<i> and
 * Number<i> are collected by index, and entries are kept from 0 until the first missing name.
 */
#include "link/PhoneBookFile.h"

#include "model/Codepage.h"
#include "model/Exceptions.h"
#include "model/ImportSizeLimit.h"
#include "model/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <map>

namespace vexa {

namespace {

// Written on export; import accepts any bracketed line ending in KeySuffix.
const QByteArray KeyLine = "[HKEY_CURRENT_USER\\Software\\VEXAdevelop\\Communication]";
const QByteArray KeySuffix = "\\Communication]";

QByteArray Ansi(const QString& text)
{
    // toStdString yields UTF-8, which Utf8ToAnsi converts to the file's code page.
    return QByteArray::fromStdString(Utf8ToAnsi(text.toStdString()));
}

QByteArray Escaped(const QString& text)
{
    QByteArray bytes = Ansi(text);
    bytes.replace("\\", "\\\\");
    bytes.replace("\"", "\\\"");
    return bytes;
}

QByteArray ValueLine(const QString& name, const QString& value)
{
    // Only the value is escaped; the names are Name<i> and Number<i>.
    return "\"" + Ansi(name) + "\"=\"" + Escaped(value) + "\"\r\n";
}

// Reads a REGEDIT4 string between its quotation marks; escapes \\ and \" are
// undone, other backslashes and bare quotation marks (old files) kept.
QString Unescaped(const QByteArray& quoted)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        const char c = quoted[i];
        if (c == '\\' && i + 1 < quoted.size() && (quoted[i + 1] == '\\' || quoted[i + 1] == '"')) {
            bytes += quoted[++i];
            continue;
        }
        bytes += c;
    }
    return QString::fromStdString(AnsiToUtf8(bytes.toStdString()));
}

bool IndexedValue(const QString& name, const QString& prefix, int& index)
{
    // The prefix alone, such as "Name", has no index.
    if (!name.startsWith(prefix) || name.size() == prefix.size())
        return false;
    bool ok = false;
    index = name.mid(prefix.size()).toInt(&ok);
    // The round trip through QString::number rejects spellings that toInt accepts, such as
    // "Name01", so each index has one name.
    return ok && index >= 0 && QString::number(index) == name.mid(prefix.size());
}

} // namespace

QByteArray PhoneBookRegFile(const std::vector<TPhoneEntry>& entries)
{
    QByteArray file = "REGEDIT4\r\n\r\n" + KeyLine + "\r\n";
    // The index follows the vector's order, so the file's indices are dense from 0.
    for (size_t i = 0; i < entries.size(); ++i) {
        file += ValueLine(QStringLiteral("Name%1").arg(i), entries[i].Name);
        file += ValueLine(QStringLiteral("Number%1").arg(i), entries[i].Number);
    }
    file += "\r\n";
    return file;
}

bool ExportPhoneBook(const std::vector<TPhoneEntry>& entries, const QString& path, QString& error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    const QByteArray bytes = PhoneBookRegFile(entries);
    // A short write (a full disk) is not always reported by the write itself:
    // the size on disk is checked before the file takes the old one's place.
    const bool complete = file.write(bytes) == bytes.size() && file.flush() && file.size() == bytes.size();
    if (!complete) {
        // Without a device error, the short write gets its own text.
        error = file.error() != QFileDevice::NoError ? file.errorString()
                                                      : QStringLiteral("The file could not be written completely.");
        file.cancelWriting();
        return false;
    }
    // Only commit puts the temporary file in the target's place.
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool ParsePhoneBookRegFile(const QByteArray& bytes, std::vector<TPhoneEntry>& entries, QString& error)
{
    // Splitting on LF and chopping one CR accepts both CR LF and LF files.
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    qsizetype i = 0;
    // Advances the shared index i past blank or whitespace-only lines.
    auto skipEmpty = [&] {
        while (i < lines.size() && lines[i].trimmed().isEmpty())
            ++i;
    };
    skipEmpty();
    if (i >= lines.size() || lines[i].trimmed() != "REGEDIT4") {
        error = QStringLiteral("The file is not a phone book exported by this program (no \"REGEDIT4\" header).");
        return false;
    }
    ++i;
    skipEmpty();
    // Any key path ending in \Communication] is accepted, not only KeyLine.
    if (i >= lines.size() || !lines[i].trimmed().endsWith(KeySuffix) || !lines[i].trimmed().startsWith('[')) {
        error = QStringLiteral("The file holds no \"Communication\" section.");
        return false;
    }
    ++i;
    std::map<int, QString> names;
    std::map<int, QString> numbers;
    for (; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        // Blank lines and ';' comments are skipped; the next section ends the values.
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('['))
            break;
        const qsizetype separator = line.indexOf("\"=\"");
        // The shortest line accepted is like "Name0"="": its separator is at 6 and its size is 10
        // = 6 + 4. The reported line number counts from 1.
        if (!line.startsWith('"') || separator < 1 || !line.endsWith('"') || line.size() < separator + 4) {
            error = QStringLiteral("Line %1 of the file cannot be read: %2").arg(i + 1).arg(QString::fromLatin1(line));
            return false;
        }
        const QString name = QString::fromLatin1(line.mid(1, separator - 1));
        // For "Name0"="x" the value starts at 9 and has length 11 - 6 - 4 = 1.
        const QString value = Unescaped(line.mid(separator + 3, line.size() - separator - 4));
        int index = 0;
        // Other value names are ignored; for a repeated index the later value wins.
        if (IndexedValue(name, QStringLiteral("Name"), index))
            names[index] = value;
        else if (IndexedValue(name, QStringLiteral("Number"), index))
            numbers[index] = value;
    }
    // Cleared only after the whole parse succeeded, so on error the caller's vector is unchanged.
    entries.clear();
    // A number without a name is dropped; a name without a number gets an empty number.
    for (int k = 0; names.contains(k); ++k)
        entries.push_back({names[k], numbers.contains(k) ? numbers[k] : QString()});
    return true;
}

bool ImportPhoneBook(const QString& path, std::vector<TPhoneEntry>& entries, QString& error)
{
    QFile file;
    try {
        // The returned handle belongs to file and is closed with it; an open failure arrives as
        // EFileError and becomes the error text.
        file.open(OpenRegularFileForReading(path.toStdString()), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    } catch (const EFileError& failure) {
        error = QString::fromStdString(failure.Message());
        return false;
    }
    // One byte past the limit tells a file that is too large, whatever its size says.
    const QByteArray bytes = file.read(qint64(MaxImportFileSize) + 1);
    // Getting MaxImportFileSize + 1 bytes proves the file exceeds the limit.
    if (bytes.size() > qint64(MaxImportFileSize)) {
        error = QString::fromStdString(ImportTooLargeText(QDir::toNativeSeparators(path).toStdString()));
        return false;
    }
    return ParsePhoneBookRegFile(bytes, entries, error);
}

} // namespace vexa
