// The application file: the block of the current generation (format 3.00 and
// later, texts with a NUL, protected by a CRC-32), the block of the older
// generation (formats 1.15 to 2.99, fixed text fields, read only) and the save.

#include "model/ApplCodeCheck.h"
#include "model/ApplInfo.h"
#include "model/CRC32.h"
#include "model/Channel.h"
#include "model/ChannelFile.h"
#include "model/CheckFileWritable.h"
#include "model/CodeTransform.h"
#include "model/CommonTexts.h"
#include "model/CorruptFile.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/MappedFile.h"
#include "model/Module.h"
#include "model/SafeSave.h"
#include "model/SeqReader.h"
#include "model/UserInteraction.h"
#include "platform/protect/StartupKey.h"

#include <cstdio>

namespace vexa {

namespace {

// The smallest records the current generation can hold: a module (type,
// number, serial, two versions, two empty names) and a channel (identity, two
// empty names, the tail). A count that the rest of the block cannot hold is a
// corrupt file, never a long loop.
constexpr size_t MinModuleRecord = 1 + 4 + 4 + 2 + 2 + 1 + 1;
constexpr size_t MinChannelRecord = 4 + 1 + 1 + 4 + 4 + 4 + 1;
// In the older generation: every module id and every channel identity once.
constexpr int32_t MaxOldModules = 128 * 256;
// The braces reject the conversion at compile time if the product of the lookup sizes does not fit
// in int32_t.
constexpr int32_t MaxOldChannels =
    int32_t{TApplInfo::LookupKinds * TApplInfo::LookupModuleTypes * TApplInfo::LookupModuleNumbers * TApplInfo::LookupNumbers};
// Bound for the stored Language1 and Language2 indices. A byte at or above it is treated as a
// corrupt file.
constexpr size_t LanguageCount = std::tuple_size_v<decltype(LanguageNames)>;

// For example, major 3, minor 14 and build 512 give "VEXAdevelop version " + TVersion(3,
// 14).GetText() + " build 512".
std::string CreatorTextOf(uint8_t major, uint8_t minor, uint32_t build)
{
    return "VEXAdevelop version " + TVersion(major, minor).GetText() + " build " + std::to_string(build);
}

// Raised when the stored format number is above WriteFormatVersion. The message names the program
// that wrote the file.
EVersionError CreatedWithError(const std::string& fileName, const std::string& creatorText)
{
    return EVersionError("\"" + fileName + "\" is created with " + creatorText + ". Please update your version of "
                         + ApplicationTitle() + ".");
}

EVersionError TooOldError(const std::string& fileName)
{
    return EVersionError("\"" + fileName + "\" is too old and cannot be opened with this version of "
                         + ApplicationTitle() + ".");
}

// Two upper-case hex digits per byte, with no separator. For example, 0x0A, 0xFF gives "0AFF".
// digits holds the two digits and the NUL written by snprintf.
std::string HexText(const uint8_t* bytes, size_t count)
{
    std::string text;
    char digits[3];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        text += digits;
    }
    return text;
}

std::string OldChannelWarning(const TChannel& channel, const char* kindText)
{
    return "Channel '" + channel.GetDisplayName() + "' is of type '" + kindText
           + "' which is not supported. It will be converted to a 'Frequency input'.";
}

} // namespace

// --- reading ----------------------------------------------------------------

void TApplInfo::LoadFromFile(const std::string& fileName, bool checkCode)
{
    // Cleared before the file is mapped, so a failure to open the file also leaves the application
    // empty.
    Clear();
    CollectMeasuredChannels();
    // The mapping lives until this function returns, so the span passed on is valid only during
    // LoadFromBytes.
    const TMappedFile file(fileName);
    LoadFromBytes(std::span<const uint8_t>(file.Data(), file.Size()), fileName, checkCode);
}

// Returns the position just after the block, including any trailing fields the reader consumed.
// ReadFormatVersion, checked after CheckFileHeader, decides which reader runs.
size_t TApplInfo::LoadFromBytes(std::span<const uint8_t> bytes, const std::string& fileName, bool checkCode)
{
    Clear();
    CollectMeasuredChannels();
    CheckFileHeader(bytes, fileName, false);
    // Format numbers are major * 100 + minor, so 300 is format 3.00.
    if (ReadFormatVersion.GetNumber() >= 300) {
        TBufReader data(bytes);
        ReadFromBuffer(data, checkCode, fileName);
        return data.Pos();
    }
    TSeqReader file(bytes);
    ReadOldFormat(file, fileName, checkCode);
    return size_t(file.Position());
}

// A block is read whole or not at all: on any failure the application is left
// empty. A block read whole is the file as it was saved and sent.
void TApplInfo::ReadWholeBlock(const std::function<void()>& readBlock)
{
    BusyScope busy;
    Clear();
    try {
        readBlock();
    } catch (...) {
        // The reader may have added some modules and channels before failing. Clearing again
        // removes them, and throw; passes the original exception on.
        Clear();
        CollectMeasuredChannels();
        throw;
    }
    // These are set only after a complete read, so a failed read never marks the application as
    // saved or sent.
    Saved = true;
    Sent = true;
    FileFormatVersion.Assign(ReadFormatVersion);
    CollectMeasuredChannels();
}

void TApplInfo::AddReadModule(std::unique_ptr<TModule> module, const std::string& fileName)
{
    // A second module with an id already present makes the file corrupt. The module is not added
    // and its unique_ptr frees it.
    if (FindModule(module->GetId()))
        throw CorruptFileError(fileName);
    AddModule(std::move(module));
}

void TApplInfo::ReadFromBuffer(TBufReader& data, bool checkCode, const std::string& fileName)
{
    ReadWholeBlock([&] { ReadBlock(data, checkCode, fileName); });
}

void TApplInfo::ReadBlock(TBufReader& data, bool checkCode, const std::string& fileName)
{
    // The CRC covers everything from this position (the code field) up to the end of the last
    // channel.
    const size_t start = data.Pos();
    data.ReadBytes(CodeTransform.data(), CodeTransform.size());
    const uint8_t formatMajor = BufRead<uint8_t, BufReadByte>(data);
    const uint8_t formatMinor = BufRead<uint8_t, BufReadByte>(data);
    const uint8_t programMajor = BufRead<uint8_t, BufReadByte>(data);
    const uint8_t programMinor = BufRead<uint8_t, BufReadByte>(data);
    const uint32_t build = BufRead<uint32_t, BufReadCardinal>(data);
    // Set before the version checks so that CreatedWithError can name the writer.
    CreatorText = CreatorTextOf(programMajor, programMinor, build);
    // Compared as stored: a minor byte of 100 or more must not pass as x.00.
    const unsigned format = formatMajor * 100u + formatMinor;
    // The newer-than-supported test comes first, so a file from a newer program gets the update
    // message and not the corrupt-file message.
    if (format > WriteFormatVersion.GetNumber())
        throw CreatedWithError(fileName, CreatorText);
    // For example, bytes 2 and 150 give 350. That passes the 300 test but is rejected by minor >
    // 99.
    if (format < 300 || formatMinor > 99)
        throw CorruptFileError(fileName);
    ReadFormatVersion.SetVersion(formatMajor, formatMinor);
    if (checkCode)
        CheckApplicationCode(CodeTransform, fileName);

    BufReadString(data, Description);
    const uint8_t versionMajor = BufRead<uint8_t, BufReadByte>(data);
    const uint8_t versionMinor = BufRead<uint8_t, BufReadByte>(data);
    Version.SetVersion(versionMajor, versionMinor);
    BufReadString(data, Comment);
    BufReadString(data, LatestChangeKeyId);
    BufReadString(data, LatestChangeKeyLabel);
    BufReadDateTime(data, LatestChangeDate);

    const int32_t moduleCount = BufRead<int32_t, BufReadInteger>(data);
    // MinModuleRecord is 15 bytes. With 1000 bytes left, at most 66 modules fit, so a count of 67
    // is rejected before any module is created.
    if (moduleCount < 0 || static_cast<size_t>(moduleCount) > data.Remaining() / MinModuleRecord)
        throw CorruptFileError(fileName);
    for (int32_t i = 0; i < moduleCount; ++i) {
        auto module = std::make_unique<TModule>(-1);
        module->ReadFromBuffer(data);
        AddReadModule(std::move(module), fileName);
    }

    BufReadByte(data, Language1);
    BufReadByte(data, Language2);
    // Bits 0–3 hold the default language. A set bit 4 means the function tab is not allowed, which
    // matches WriteToFile.
    const uint8_t flags = BufRead<uint8_t, BufReadByte>(data);
    if (Language1 >= LanguageCount || Language2 >= LanguageCount)
        throw CorruptFileError(fileName);
    DefaultLanguage = flags & 0x0F;
    AllowFunctionTab = (flags & 0x10) == 0;

    const int32_t channelCount = BufRead<int32_t, BufReadInteger>(data);
    // MinChannelRecord is 19 bytes. For example, 190 remaining bytes allow at most 10 channels.
    if (channelCount < 0 || static_cast<size_t>(channelCount) > data.Remaining() / MinChannelRecord)
        throw CorruptFileError(fileName);
    for (int32_t i = 0; i < channelCount; ++i) {
        auto channel = std::make_unique<TChannel>(ctNone);
        ReadChannelFromBuffer(*channel, data, *this, fileName);
        AddChannel(std::move(channel));
    }

    // Standard CRC-32: start at 0xFFFFFFFF, complement the result. It is compared with the value
    // WriteToFile took from the writer's CRC register.
    const uint32_t crc = ~StandardCrc32().Update(data.Data() + start, data.Pos() - start, 0xFFFFFFFF);
    if (BufRead<uint32_t, BufReadCardinal>(data) != crc)
        throw CorruptFileError(fileName);
    // Only formats 3.14 and later store the complement. Reading it moves the position that
    // LoadFromBytes returns past it.
    if (ReadFormatVersion.GetNumber() >= 314)
        BufRead<uint32_t, BufReadCardinal>(data); // the complement, not tested
}

void TApplInfo::ReadOldFormat(TSeqReader& file, const std::string& fileName, bool checkCode)
{
    ReadWholeBlock([&] { ReadOldBlock(file, fileName, checkCode); });
}

void TApplInfo::ReadOldBlock(TSeqReader& file, const std::string& fileName, bool checkCode)
{
    // Zero-filled, so the field has a defined value even before the read fills it.
    TAppCodeTransform codeField{};
    file.Read(codeField.data(), codeField.size());
    uint8_t formatMajor = 0;
    uint8_t formatMinor = 0;
    FileReadByte(file, formatMajor);
    FileReadByte(file, formatMinor);
    const unsigned format = formatMajor * 100u + formatMinor;
    // Formats below 2.01 store no program version, so this text stays for them.
    CreatorText = "an unknown VEXAdevelop version";
    if (format >= 201) {
        uint8_t programMajor = 0;
        uint8_t programMinor = 0;
        uint32_t build = 0;
        FileReadByte(file, programMajor);
        FileReadByte(file, programMinor);
        FileReadCardinal(file, build);
        CreatorText = CreatorTextOf(programMajor, programMinor, build);
    }
    if (format > WriteFormatVersion.GetNumber())
        throw CreatedWithError(fileName, CreatorText);
    if (format < 115)
        throw TooOldError(fileName);
    // Formats 3.00 and later belong to ReadBlock. Reaching this reader with one means the header
    // and the block disagree.
    if (format >= 300 || formatMinor > 99)
        throw CorruptFileError(fileName);
    ReadFormatVersion.SetVersion(formatMajor, formatMinor);

    // From 2.07 the field is the transform itself. Below that, the transform is rebuilt from
    // OldCodeText, which is decoded from the field only when checkCode is set.
    if (format >= 207) {
        if (checkCode)
            CheckApplicationCode(codeField, fileName);
        CodeTransform = codeField;
    } else {
        if (checkCode) {
            OldCodeText = OldCodeFromField(codeField, ReadFormatVersion, fileName);
            CheckOldApplicationCode(OldCodeText, fileName);
        }
        CodeTransform = MakeCodeTransform(OldCodeText);
    }

    // Fixed text fields with maximum lengths of 19 and 255 characters, the same limits as the
    // description and comment slots of the application info message.
    FileReadShortString(file, Description, 19);
    uint8_t versionMajor = 0;
    uint8_t versionMinor = 0;
    FileReadByte(file, versionMajor);
    FileReadByte(file, versionMinor);
    Version.SetVersion(versionMajor, versionMinor);
    FileReadShortString(file, Comment, 255);
    if (format >= 207) {
        FileReadShortString(file, LatestChangeKeyId, 39);
    } else {
        // Before 2.07 the key id is 6 raw bytes, kept as 12 hex digits.
        uint8_t key[6];
        file.Read(key, sizeof key);
        LatestChangeKeyId = HexText(key, sizeof key);
    }
    FileReadShortString(file, LatestChangeKeyLabel, 31);
    FileReadDateTime(file, LatestChangeDate);

    int32_t moduleCount = 0;
    FileReadInteger(file, moduleCount);
    // MaxOldModules is 32768. A larger count must repeat an id, which AddReadModule rejects
    // anyway.
    if (moduleCount < 0 || moduleCount > MaxOldModules)
        throw CorruptFileError(fileName);
    for (int32_t i = 0; i < moduleCount; ++i) {
        auto module = std::make_unique<TModule>(-1);
        module->ReadOldFormat(file);
        AddReadModule(std::move(module), fileName);
    }

    FileReadByte(file, Language1);
    FileReadByte(file, Language2);
    if (Language1 >= LanguageCount || Language2 >= LanguageCount)
        throw CorruptFileError(fileName);
    // Before 2.15, DefaultLanguage is not read and keeps the value it had after Clear.
    if (format >= 215)
        FileReadByte(file, DefaultLanguage);

    int32_t channelCount = 0;
    FileReadInteger(file, channelCount);
    if (channelCount < 0 || channelCount > MaxOldChannels)
        throw CorruptFileError(fileName);
    for (int32_t i = 0; i < channelCount; ++i) {
        auto channel = std::make_unique<TChannel>(ctNone);
        ReadChannelFixed(*channel, file, *this, fileName);
        // Only Kind changes. Every other field read for the channel stays as stored, and
        // SetDefaults is not called.
        if (channel->Kind == ctDFIN || channel->Kind == ctPCNT) {
            const char* kindText = channel->Kind == ctDFIN ? "Directional frequency input" : "Pulse counter";
            CurrentUserInteraction().ShowMessageBox(OldChannelWarning(*channel, kindText), mkWarning, mbOK, 0, 2);
            channel->Kind = ctFIN;
            // The converted channel may take the place of a frequency input
            // the file holds already.
            CheckChannelIsNew(*channel, *this);
        } else if (channel->Kind == ctEGAS && format < 213) {
            // E-Gas channels are refused only in formats below 2.13.
            throw EStreamReadError("Cannot open old applications with E-Gas.");
        }
        AddChannel(std::move(channel));
    }

    // From 2.04 a trailing integer is stored. It is read only to move past it.
    if (format >= 204) {
        int32_t unused = 0;
        FileReadInteger(file, unused);
    }
}

// --- writing ----------------------------------------------------------------

void TApplInfo::WriteToFile(TFileWriter& file, const std::string&)
{
    BusyScope busy;
    // The CRC starts at the code field, the same start position ReadBlock uses.
    file.StartCrc();
    file.Write(CodeTransform.data(), CodeTransform.size());
    FileWriteByte(file, WriteFormatVersion.Major());
    FileWriteByte(file, WriteFormatVersion.Minor());
    FileWriteByte(file, ProgramVersion.Major());
    FileWriteByte(file, ProgramVersion.Minor());
    FileWriteCardinal(file, static_cast<uint32_t>(ProgramBuild));
    FileWriteString(file, Description);
    FileWriteByte(file, Version.Major());
    FileWriteByte(file, Version.Minor());
    FileWriteString(file, Comment);

    // An unsaved application is stamped with the startup key and the current time. A saved one
    // keeps the stamp it was read with.
    if (!Saved) {
        LatestChangeKeyId = StartupKeyId();
        LatestChangeKeyLabel = StartupKeyLabel();
        LatestChangeDate = Now();
    }
    FileWriteString(file, LatestChangeKeyId);
    FileWriteString(file, LatestChangeKeyLabel);
    FileWriteDateTime(file, LatestChangeDate);

    FileWriteInteger(file, static_cast<int32_t>(modules_.size()));
    for (const auto& module : modules_)
        module->WriteToFile(file);

    FileWriteByte(file, Language1);
    FileWriteByte(file, Language2);
    // The default language has four bits; any value above them still means
    // language 2.
    const uint8_t language = DefaultLanguage > 15 ? 1 : DefaultLanguage;
    // For example, DefaultLanguage 20 is written as 1 and 7 stays 7. A false AllowFunctionTab adds
    // 0x10.
    FileWriteByte(file, static_cast<uint8_t>(language | (AllowFunctionTab ? 0 : 0x10)));

    FileWriteInteger(file, static_cast<int32_t>(channels_.size()));
    for (const auto& channel : channels_)
        WriteChannelToFile(*channel, file);

    // The register is taken before StopCrc. The CRC and then its complement are written outside
    // the covered range, as ReadBlock expects from 3.14 on.
    const uint32_t crc = ~file.CrcRegister();
    file.StopCrc();
    FileWriteCardinal(file, crc);
    FileWriteCardinal(file, ~crc);
    FileFormatVersion.Assign(WriteFormatVersion);
}

void TApplInfo::SaveToFile(const std::string& fileName)
{
    CheckFileWritable(fileName);
    // Saved is set only when SaveFileSafely returns. After a failed save it stays false, and the
    // next WriteToFile stamps the latest change again.
    SaveFileSafely(fileName, [&](TFileWriter& file) { WriteToFile(file, fileName); }, ".id%");
    Saved = true;
}

} // namespace vexa
