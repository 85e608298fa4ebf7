/*
 * Inspects the code file with plain POSIX calls, both before its codes are read and before it is
 * rewritten. CheckAppCodesFile opens the file once. It makes the file private when group or other
 * bits are set and the file belongs to the user, and it lists the lines the settings-line check
 * rejects. DamagedAppCodesFileNotice turns those lines, the undecipherable keys and a count
 * mismatch into one message. KeepDamagedAppCodesFile rereads the file and copies it to the .bad
 * name when it is damaged; it raises EFileError when the read or the copy fails, so the rewrite
 * stops.
 */
#include "model/AppCodesFileCheck.h"

#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/IniFile.h"
#include "model/SafeSave.h"
#include "model/SettingsFileCheck.h"
#include "model/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vexa {

namespace {

constexpr unsigned PrivateFileMode = 0600;

// Reads until end of file and retries reads interrupted by a signal. Any other read error gives
// false, with whatever was read so far left in bytes.
bool ReadAll(int fd, std::string& bytes)
{
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
}

// The lines of the file as its reader takes them.
std::vector<int> UnreadableLines(std::string_view bytes)
{
    return UnreadableSettingsLines(WithoutByteOrderMarks(bytes));
}

std::string Named(const std::string& fileName) { return "The application code file \"" + fileName + "\""; }

// Decides how a count is shown: "12" appears bare, while "", "-1" or " 3" appear in quotes, so the
// user sees the odd text exactly as written.
bool IsWholeNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// " holds 4 entries, but its count of codes says 2; every entry is read."
std::string CountMismatchText(const TAppCodesCountMismatch& mismatch)
{
    std::string text = " holds " + std::to_string(mismatch.Entries) + (mismatch.Entries == 1 ? " entry" : " entries");
    if (!mismatch.Count)
        text += ", but no count of codes";
    else if (IsWholeNumber(*mismatch.Count))
        text += ", but its count of codes says " + *mismatch.Count;
    else
        text += ", but its count of codes says \"" + *mismatch.Count + "\"";
    return text + "; every entry is read.";
}

} // namespace

TAppCodesFileCheck CheckAppCodesFile(const std::string& fileName)
{
    // O_NONBLOCK keeps open from waiting on a FIFO, and the S_ISREG test below passes over
    // anything that is not a regular file. Every failure here gives an empty check, the same as a
    // missing file.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    std::string bytes;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !ReadAll(fd, bytes)) {
        ::close(fd);
        return {};
    }
    TAppCodesFileCheck check;
    // 077 selects the group and other permission bits. fchmod acts on the open descriptor, so the
    // file made private is the one that was checked, and only a file the user owns is changed.
    if ((info.st_mode & 077) != 0) {
        if (info.st_uid == ::getuid() && ::fchmod(fd, PrivateFileMode) == 0)
            check.PermissionNotice = Named(fileName) + " could be read by other users; now only you may read it.";
        else
            check.PermissionNotice = Named(fileName) + " can be read by other users and cannot be made private: "
                                     + LastErrorText() + ".";
    }
    ::close(fd);
    check.UnreadableLines = UnreadableLines(bytes);
    return check;
}

std::string DamagedAppCodesFileNotice(const std::string& fileName, const std::vector<int>& unreadableLines,
                                      const std::vector<std::string>& undecipherableKeys,
                                      const std::optional<TAppCodesCountMismatch>& countMismatch)
{
    std::vector<std::string> damage;
    if (!unreadableLines.empty())
        damage.push_back("lines that cannot be read (line " + LineNumbersText(unreadableLines) + ")");
    if (!undecipherableKeys.empty())
        damage.push_back("entries that cannot be deciphered (key " + NamesText(undecipherableKeys) + ")");
    // A count mismatch alone still gives a notice, but without the "passed over" sentence. For
    // example: The application code file "x" holds 4 entries, but its count of codes says 2; every
    // entry is read.
    if (damage.empty() && !countMismatch)
        return {};
    std::string notice = Named(fileName);
    if (!damage.empty())
        notice += " holds " + (damage.size() == 1 ? damage[0] : damage[0] + " and " + damage[1])
                  + "; they are passed over, and the codes they may hold are not known.";
    if (countMismatch)
        notice += (damage.empty() ? "" : " It") + CountMismatchText(*countMismatch);
    return notice + " The file is left as it is; when codes are saved, it is first kept as \"" + fileName
           + DamagedAppCodesFileSuffix + "\".";
}

void KeepDamagedAppCodesFile(const std::string& fileName, bool damagedEntries)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return;
        throw EFileError(Named(fileName) + " cannot be read: " + LastErrorText());
    }
    struct stat info {};
    std::string bytes;
    // A file that is not regular is not read, so bytes stays empty.
    const bool read = ::fstat(fd, &info) == 0 && (!S_ISREG(info.st_mode) || ReadAll(fd, bytes));
    // The error text is taken before close, which may change errno.
    const std::string failure = read ? std::string() : LastErrorText();
    ::close(fd);
    if (!read)
        throw EFileError(Named(fileName) + " cannot be read: " + failure);
    // A damaged file is copied whole, so the .bad copy holds exactly what was on disk before
    // SaveToFile replaces it.
    if (!damagedEntries && UnreadableLines(bytes).empty())
        return;
    SaveFileSafely(fileName + DamagedAppCodesFileSuffix,
                   [&bytes](TFileWriter& writer) { writer.Write(bytes.data(), bytes.size()); }, "", PrivateFileMode);
}

} // namespace vexa
