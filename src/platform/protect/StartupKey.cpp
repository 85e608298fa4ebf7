/*
 * Supplies the user identity strings. Each getter returns the process-wide override when one is
 * set, read under the mutex. Otherwise it derives the value from the effective user's password
 * entry and the host name, and cuts it to the older file generation's character limits. The
 * setters store a cut override. The account is looked up again on every call; nothing of it is
 * cached.
 */
#include "platform/protect/StartupKey.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace vexa {

namespace {

// Guards both overrides, which getters and setters may reach from different threads.
std::mutex identityMutex;
std::string idOverride;
std::string labelOverride;

struct TAccount {
    std::string login;
    std::string fullName;
};

TAccount CurrentAccount()
{
    TAccount account;
    // sysconf returns -1 when the system gives no limit; 16384 bytes are used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A zero return with a null found means there is no entry for the uid; the login then comes
    // from the environment.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        account.login = found->pw_name ? found->pw_name : "";
        // The full name is the first comma-separated part of the GECOS field;
        // "&" in it stands for the login name with a capital first letter.
        const std::string gecos = found->pw_gecos ? found->pw_gecos : "";
        const std::string first = gecos.substr(0, gecos.find(','));
        for (char c : first) {
            if (c == '&' && !account.login.empty()) {
                // For example, login "ann" and GECOS "& Lee,Room 5" give the full name "Ann Lee".
                account.fullName += static_cast<char>(std::toupper(static_cast<unsigned char>(account.login[0])));
                account.fullName += account.login.substr(1);
            } else {
                account.fullName += c;
            }
        }
    }
    if (account.login.empty()) {
        const char* name = std::getenv("LOGNAME");
        if (!name || !*name)
            name = std::getenv("USER");
        // If neither variable is set, uid 1000, for example, gives "uid1000".
        account.login = name && *name ? name : "uid" + std::to_string(geteuid());
    }
    return account;
}

std::string HostName()
{
    std::array<char, 256> name{};
    // One byte is left out of the size, so the array stays terminated even if a truncated name
    // comes back without a terminator.
    if (gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0')
        return "localhost";
    return name.data();
}

bool IsBlank(std::string_view text)
{
    // An empty text also counts as blank, since find_first_not_of gives npos on it.
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

std::string CutToCharacters(std::string_view utf8, size_t maxCharacters)
{
    size_t characters = 0;
    for (size_t pos = 0; pos < utf8.size(); ++pos) {
        // Bytes of the form 10xxxxxx continue a character; every other byte starts one.
        const bool startsCharacter = (static_cast<unsigned char>(utf8[pos]) & 0xC0) != 0x80;
        // The count before this character is compared. With max 2 and "aéb", a (0) and é (1) pass,
        // b finds 2 == 2, and "aé" is kept with both bytes of é.
        if (startsCharacter && characters++ == maxCharacters)
            return std::string(utf8.substr(0, pos));
    }
    return std::string(utf8);
}

std::string StartupKeyId()
{
    {
        std::lock_guard lock(identityMutex);
        if (!idOverride.empty())
            return idOverride;
    }
    // The cut comes after the joining, so a long host name loses its tail while the login stays
    // whole.
    return CutToCharacters(CurrentAccount().login + "@" + HostName(), StartupKeyIdMaxLength);
}

std::string StartupKeyLabel()
{
    {
        std::lock_guard lock(identityMutex);
        if (!labelOverride.empty())
            return labelOverride;
    }
    const TAccount account = CurrentAccount();
    return CutToCharacters(IsBlank(account.fullName) ? account.login : account.fullName, StartupKeyLabelMaxLength);
}

void SetStartupKeyId(std::string_view id)
{
    std::lock_guard lock(identityMutex);
    idOverride = CutToCharacters(id, StartupKeyIdMaxLength);
}

void SetStartupKeyLabel(std::string_view label)
{
    std::lock_guard lock(identityMutex);
    labelOverride = CutToCharacters(label, StartupKeyLabelMaxLength);
}

} // namespace vexa
