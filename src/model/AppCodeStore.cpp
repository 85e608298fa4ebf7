#include "model/AppCodeStore.h"

#include "model/AppCodesFileCheck.h"
#include "model/Exceptions.h"
#include "model/IniFile.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <vector>

namespace vexa {

namespace {

constexpr size_t KeyLetters = 26;
constexpr unsigned PrivateFileMode = 0600;

// The single-character key that older files gave the code at index, when that
// character is a printable ASCII one.
std::optional<std::string> SingleCharacterKey(size_t index)
{
    if (index > static_cast<size_t>('~' - 'A'))
        return std::nullopt;
    return std::string(1, static_cast<char>('A' + index));
}

// The entry of the code at index: its key in the file and its enciphered
// value (empty when there is none).
struct TEntry {
    std::string Key;
    std::string Value;
};

TEntry ReadEntry(const TIniFile& ini, size_t index)
{
    const std::string key = AppCodeKey(index);
    if (ini.ValueExists(AppCodesSection, key))
        return {key, ini.ReadString(AppCodesSection, key)};
    if (const std::optional<std::string> oldKey = SingleCharacterKey(index))
        return {*oldKey, ini.ReadString(AppCodesSection, *oldKey)};
    return {key, {}};
}

// Deciphers the entries of the file's section: the codes go into list (when
// one is given; an empty code is skipped), and the keys of the entries that
// cannot be deciphered are returned. Each entry stands alone, so one that
// cannot be deciphered costs no other code.
std::vector<std::string> ReadCodes(const TIniFile& ini, std::string_view passText, TAppCodeList* list)
{
    const int32_t count = ini.ReadInteger(AppCodesSection, AppCodesCountKey, 0);
    if (count <= 0)
        return {};
    // Every code has its own key, so a larger count cannot name more codes.
    const size_t entries = std::min(static_cast<size_t>(count), ini.ReadSection(AppCodesSection).size());
    std::vector<std::string> undecipherable;
    for (size_t index = 0; index < entries; ++index) {
        const TEntry entry = ReadEntry(ini, index);
        if (entry.Value.empty())
            continue;
        std::string code;
        try {
            code = DecryptText(entry.Value, passText);
        } catch (const EAppCodeError&) {
            undecipherable.push_back(entry.Key);
            continue;
        }
        if (list && !code.empty())
            list->Add(code);
    }
    return undecipherable;
}

void MakeFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw EFileError(error.message());
}

} // namespace

std::string AppCodesFileName(const std::string& folder)
{
    if (folder.empty())
        return std::string(AppCodesFileTitle);
    return (folder.back() == '/' ? folder : folder + "/") + std::string(AppCodesFileTitle);
}

std::string AppCodeKey(size_t index)
{
    // Bijective base 26 (A..Z, AA..ZZ, AAA...): every index has a key of its own.
    std::string key;
    size_t rest = index + 1;
    while (rest > 0) {
        --rest;
        key.insert(key.begin(), static_cast<char>('A' + rest % KeyLetters));
        rest /= KeyLetters;
    }
    return key;
}

std::string LoadAppCodes(TAppCodeList& list, const std::string& folder, std::string_view passText)
{
    const std::string fileName = AppCodesFileName(folder);
    const TAppCodesFileCheck check = CheckAppCodesFile(fileName);
    TIniFile ini;
    try {
        ini = TIniFile::LoadFromFile(fileName);
    } catch (const EFileError& failure) {
        // The file is named, and left as it is: no code is known from it.
        throw EFileError("The application code file \"" + fileName + "\" cannot be read: " + failure.Message());
    }
    const std::vector<std::string> undecipherable = ReadCodes(ini, passText, &list);
    std::string notice = check.PermissionNotice;
    if (const std::string damage = DamagedAppCodesFileNotice(fileName, check.UnreadableLines, undecipherable);
        !damage.empty())
        notice += (notice.empty() ? "" : "\n\n") + damage;
    return notice;
}

void SaveAppCodes(const TAppCodeList& list, const std::string& folder, std::string_view passText)
{
    const std::string fileName = AppCodesFileName(folder);
    TIniFile ini = TIniFile::LoadFromFile(fileName);
    // Codes that could not be deciphered are not in the list: the file that
    // holds them is kept before it is rewritten.
    const bool undecipherableEntries = !ReadCodes(ini, passText, nullptr).empty();
    ini.EraseSection(AppCodesSection);

    std::vector<std::string> codes;
    std::copy_if(list.Items().begin(), list.Items().end(), std::back_inserter(codes),
                 [](const std::string& code) { return !code.empty(); });
    ini.WriteInteger(AppCodesSection, AppCodesCountKey, static_cast<int32_t>(codes.size()));
    for (size_t index = 0; index < codes.size(); ++index)
        ini.WriteString(AppCodesSection, AppCodeKey(index), EncryptText(codes[index], passText));

    if (!folder.empty())
        MakeFolder(folder);
    KeepDamagedAppCodesFile(fileName, undecipherableEntries);
    ini.SaveToFile(fileName, PrivateFileMode);
}

} // namespace vexa
