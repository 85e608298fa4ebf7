#include "model/AppCodeStore.h"

#include "model/AppCodesFileCheck.h"
#include "model/Exceptions.h"
#include "model/IniFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <optional>
#include <vector>

namespace vexa {

namespace {

constexpr size_t KeyLetters = 26;
constexpr unsigned PrivateFileMode = 0600;

// The section of codes as the file holds it: every entry (each key once, in
// file order; an entry may be empty) and the "Count" line's text, none when
// the file gives no count.
struct TCodeSection {
    std::vector<std::string> Keys;
    std::optional<std::string> Count;
};

bool IsCountKey(std::string_view key)
{
    return std::equal(key.begin(), key.end(), AppCodesCountKey.begin(), AppCodesCountKey.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                  std::tolower(static_cast<unsigned char>(b)); });
}

TCodeSection ReadCodeSection(const TIniFile& ini)
{
    TCodeSection section;
    for (std::string& key : ini.ReadSection(AppCodesSection)) {
        if (IsCountKey(key))
            section.Count = ini.ReadString(AppCodesSection, key);
        else
            section.Keys.push_back(std::move(key));
    }
    return section;
}

// The count agrees with the entries when it is their number, or when there
// is neither a count nor an entry.
std::optional<TAppCodesCountMismatch> CountMismatch(const TCodeSection& section)
{
    if (!section.Count) {
        if (section.Keys.empty())
            return std::nullopt;
        return TAppCodesCountMismatch{section.Keys.size(), std::nullopt};
    }
    const std::string& count = *section.Count;
    size_t value = 0;
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), value);
    if (!count.empty() && error == std::errc() && end == count.data() + count.size() && value == section.Keys.size())
        return std::nullopt;
    return TAppCodesCountMismatch{section.Keys.size(), count};
}

// What reading the section found besides its codes.
struct TSectionDamage {
    // The keys of the entries that cannot be deciphered.
    std::vector<std::string> Undecipherable;
    std::optional<TAppCodesCountMismatch> Count;

    bool Any() const { return !Undecipherable.empty() || Count; }
};

// Deciphers every entry of the file's section, whatever its count says (the
// count only tells how many there should be: a damaged one must cost no
// code): the codes go into list (when one is given; an empty code is
// skipped). Each entry stands alone, so one that cannot be deciphered costs
// no other code. An entry without a value is damaged too: the program never
// writes one, and a line that lost its "=" reads as one (its key running on
// into the enciphered text up to the "=" of its padding).
TSectionDamage ReadCodes(const TIniFile& ini, std::string_view passText, TAppCodeList* list)
{
    const TCodeSection section = ReadCodeSection(ini);
    TSectionDamage damage;
    damage.Count = CountMismatch(section);
    for (const std::string& key : section.Keys) {
        const std::string value = ini.ReadString(AppCodesSection, key);
        if (value.empty()) {
            damage.Undecipherable.push_back(key);
            continue;
        }
        std::string code;
        try {
            code = DecryptText(value, passText);
        } catch (const EAppCodeError&) {
            damage.Undecipherable.push_back(key);
            continue;
        }
        if (list && !code.empty())
            list->Add(code);
    }
    return damage;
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
    const TSectionDamage damage = ReadCodes(ini, passText, &list);
    std::string notice = check.PermissionNotice;
    if (const std::string damaged =
            DamagedAppCodesFileNotice(fileName, check.UnreadableLines, damage.Undecipherable, damage.Count);
        !damaged.empty())
        notice += (notice.empty() ? "" : "\n\n") + damaged;
    return notice;
}

namespace {

void WriteCodes(const TAppCodeList& list, const std::string& folder, const std::string& fileName,
                std::string_view passText)
{
    TIniFile ini = TIniFile::LoadFromFile(fileName);
    // Codes that could not be deciphered are not in the list, and a count
    // that disagrees with the entries may stand for codes that are lost: the
    // file that holds either is kept before it is rewritten.
    const bool damagedEntries = ReadCodes(ini, passText, nullptr).Any();
    ini.EraseSection(AppCodesSection);

    std::vector<std::string> codes;
    std::copy_if(list.Items().begin(), list.Items().end(), std::back_inserter(codes),
                 [](const std::string& code) { return !code.empty(); });
    ini.WriteInteger(AppCodesSection, AppCodesCountKey, static_cast<int32_t>(codes.size()));
    for (size_t index = 0; index < codes.size(); ++index)
        ini.WriteString(AppCodesSection, AppCodeKey(index), EncryptText(codes[index], passText));

    if (!folder.empty())
        MakeFolder(folder);
    KeepDamagedAppCodesFile(fileName, damagedEntries);
    ini.SaveToFile(fileName, PrivateFileMode);
}

} // namespace

void SaveAppCodes(const TAppCodeList& list, const std::string& folder, std::string_view passText)
{
    const std::string fileName = AppCodesFileName(folder);
    try {
        WriteCodes(list, folder, fileName, passText);
    } catch (const EFileError& failure) {
        // A refusal names the file, whichever step the system refused.
        if (failure.Message().find(fileName) != std::string::npos)
            throw;
        throw EFileError("The application code file \"" + fileName + "\" cannot be saved: " + failure.Message(),
                         failure.HelpContext());
    }
}

} // namespace vexa
