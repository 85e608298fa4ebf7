/*
 * A module of the application: its identity (type and number packed into one id), serial number,
 * versions, two names and the settings of its type. SetDefaults gives every setting its starting
 * value. ReadOldFormat reads files before format 3.00, and ReadFromBuffer and WriteToFile handle
 * the newer layout with one block per module type. Both readers gate fields on the global
 * ReadFormatVersion, so a field that an older file lacks keeps whatever the module held before the
 * read. WriteToFile always writes every field of a type's block, and ReadFromBuffer must mirror
 * it.
 */
#include "model/Module.h"

#include "model/BufReader.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/NameDisplay.h"
#include "model/SeqReader.h"
#include "model/StatusTexts.h"

namespace vexa {

namespace {

// The status texts of FMI 0-31 start here.
constexpr size_t FirstFmiStatus = 32;

// Version 2.11 compares as 211, the same numbering that CheckFileHeader uses.
bool FormatAtLeast(unsigned major, unsigned minor)
{
    return ReadFormatVersion.GetNumber() >= major * 100 + minor;
}

void ReadVersion(TBufReader& reader, TVersion& version)
{
    uint8_t major = 0;
    uint8_t minor = 0;
    BufReadByte(reader, major);
    BufReadByte(reader, minor);
    version.SetVersion(major, minor);
}

void ReadVersion(TSeqReader& reader, TVersion& version)
{
    uint8_t major = 0;
    uint8_t minor = 0;
    FileReadByte(reader, major);
    FileReadByte(reader, minor);
    version.SetVersion(major, minor);
}

// Major then minor, the order that ReadVersion reads.
void WriteVersion(TFileWriter& writer, const TVersion& version)
{
    FileWriteByte(writer, version.Major());
    FileWriteByte(writer, version.Minor());
}

} // namespace

TModule::TModule(TModuleId id)
{
    SetId(id);
    // Defaults leave the identity that SetId set untouched.
    SetDefaults();
}

void TModule::SetDefaults()
{
    SerialNumber = 0;
    HardwareVersion.SetVersion(0, 0);
    SoftwareVersion.SetVersion(0, 0);
    Name1.clear();
    Name2.clear();
    DitherFrequency = 100;
    DitherFrequencyB = 100;
    PwmFrequency = 100;
    CycleTime = 50;
    J1939Used = false;
    ErrorLogStopWhenFull = false;
    EventLogStopWhenFull = false;
    SmsEnabled = false;
    AllowAnswer = false;
    SpnConversionMethod = 1;
    GsmPinUsed = false;
    PropertiesPinUsed = false;
    VinDiffEnabled = false;
    GsmPin = {};
    PropertiesPin = {};
    // FMI n starts with status text 32 + n in both languages: FMI 3 uses StatusTexts[35].
    for (size_t fmi = 0; fmi < FmiCount; ++fmi)
        FmiTexts[fmi] = {StatusTexts[FirstFmiStatus + fmi], StatusTexts[FirstFmiStatus + fmi]};
    // These identifiers are read and written only in the GJF2 block.
    SenderAddress = 0x27;
    BamId = 0xE767F800;
    DtmId = 0xE75FF800;
    Dm1Id = 0xC7F65000;
    VinDiff = 0;
}

TModuleId TModule::GetId() const
{
    // Type 3 with number 2 gives 3 * 256 + 2 = 770; SetId splits it back.
    return ModuleType * 256 + ModuleNumber;
}

void TModule::SetId(TModuleId id)
{
    // A negative id marks no module: type mtNone and number 255.
    if (id < 0) {
        ModuleType = mtNone;
        ModuleNumber = 255;
        return;
    }
    // The type byte takes bits 8 to 15; bits above 15 are dropped.
    ModuleType = static_cast<uint8_t>(id >> 8);
    ModuleNumber = id & 0xFF;
}

void TModule::Assign(const TModule& source)
{
    if (&source == this)
        return;
    // Everything is copied except the owner, so a module copied from another application stays
    // with its own.
    TApplInfo* const owner = ApplInfo;
    *this = source;
    ApplInfo = owner;
}

std::string TModule::GetNameFor(uint8_t defaultLanguage) const
{
    // Name2 is shown only when the display setting together with the application's default
    // language calls for it.
    return ShowsLanguage2(NameDisplay, defaultLanguage) ? Name2 : Name1;
}

std::string TModule::GetDesignation() const
{
    return ModuleDesignation(GetId());
}

std::string TModule::GetFullDesignation() const
{
    return FullModuleDesignation(GetId());
}

std::string TModule::GetCaptionFor(uint8_t defaultLanguage) const
{
    const std::string name = GetNameFor(defaultLanguage);
    // The designation alone when the name is empty, otherwise "designation: name".
    return name.empty() ? GetDesignation() : GetDesignation() + ": " + name;
}

std::string TModule::GetFullCaptionFor(uint8_t defaultLanguage) const
{
    const std::string name = GetNameFor(defaultLanguage);
    return name.empty() ? GetFullDesignation() : GetFullDesignation() + ": " + name;
}

void TModule::CheckRecordIdentity() const
{
    // Every later use indexes the type tables and packs the number into a byte.
    if (ModuleType >= ModuleTypeCount || ModuleNumber < 0 || ModuleNumber > 255)
        throw EStreamReadError(ReadErrorText);
}

void TModule::ReadOldFormat(TSeqReader& reader)
{
    // The old layout stores the number as a single byte.
    uint8_t number = 0;
    FileReadByte(reader, ModuleType);
    FileReadByte(reader, number);
    ModuleNumber = number;
    CheckRecordIdentity();
    FileReadCardinal(reader, SerialNumber);
    ReadVersion(reader, HardwareVersion);
    ReadVersion(reader, SoftwareVersion);
    FileReadShortString(reader, Name1, OldModuleNameLength);
    FileReadShortString(reader, Name2, OldModuleNameLength);
    // The file order is fixed, and each field is read only if its format version carries it, which
    // is why the thresholds do not rise in order.
    if (FormatAtLeast(2, 11)) {
        FileReadWord(reader, CycleTime);
        FileReadBoolean(reader, GsmPinUsed);
        reader.Read(GsmPin.data(), GsmPin.size());
        FileReadBoolean(reader, PropertiesPinUsed);
        reader.Read(PropertiesPin.data(), PropertiesPin.size());
    }
    if (FormatAtLeast(1, 18))
        FileReadWord(reader, DitherFrequency);
    if (FormatAtLeast(2, 3))
        FileReadWord(reader, DitherFrequencyB);
    if (FormatAtLeast(1, 25))
        FileReadWord(reader, PwmFrequency);
    if (FormatAtLeast(2, 16))
        FileReadInteger(reader, SpnConversionMethod);
    // Formats before 2.03 end here.
    if (!FormatAtLeast(2, 3))
        return;

    FileReadBoolean(reader, J1939Used);
    // Formats 2.03 to 2.06 carry 26 bytes that are skipped.
    if (!FormatAtLeast(2, 7))
        reader.Skip(26); // a field these formats carried and nothing uses
    if (FormatAtLeast(2, 5)) {
        for (auto& texts : FmiTexts) {
            FileReadShortString(reader, texts[0], OldFmiTextLength);
            FileReadShortString(reader, texts[1], OldFmiTextLength);
        }
    }
    // Records of formats before 2.08 end with an integer; a positive value fails the read.
    if (!FormatAtLeast(2, 8)) {
        int32_t end = 0;
        FileReadInteger(reader, end);
        if (end > 0)
            throw EReadError(ReadErrorText);
    }
}

void TModule::ReadMasterBlock(TBufReader& reader)
{
    // Shared by the HVQ and WYK8 blocks; the flags of the log and SMS settings only exist from
    // 3.04 and 3.06.
    BufReadWord(reader, CycleTime);
    BufReadBoolean(reader, GsmPinUsed);
    reader.ReadBytes(GsmPin.data(), GsmPin.size());
    BufReadBoolean(reader, PropertiesPinUsed);
    reader.ReadBytes(PropertiesPin.data(), PropertiesPin.size());
    if (FormatAtLeast(3, 4)) {
        BufReadBoolean(reader, ErrorLogStopWhenFull);
        BufReadBoolean(reader, EventLogStopWhenFull);
    }
    if (FormatAtLeast(3, 6))
        BufReadBoolean(reader, SmsEnabled);
}

void TModule::ReadFromBuffer(TBufReader& reader)
{
    BufReadByte(reader, ModuleType);
    BufReadInteger(reader, ModuleNumber);
    CheckRecordIdentity();
    BufReadCardinal(reader, SerialNumber);
    ReadVersion(reader, HardwareVersion);
    ReadVersion(reader, SoftwareVersion);
    BufReadString(reader, Name1);
    BufReadString(reader, Name2);

    // Each case must read the same fields, in the same order, that the matching case of
    // WriteToFile writes.
    switch (ModuleType) {
    case mtHVQ:
        ReadMasterBlock(reader);
        if (FormatAtLeast(3, 12))
            BufReadBoolean(reader, AllowAnswer);
        break;
    case mtGJA2:
        BufReadWord(reader, DitherFrequency);
        BufReadWord(reader, PwmFrequency);
        break;
    case mtWYK8:
        BufReadWord(reader, DitherFrequency);
        BufReadWord(reader, PwmFrequency);
        ReadMasterBlock(reader);
        break;
    case mtGJF2:
        BufReadWord(reader, DitherFrequency);
        BufReadWord(reader, DitherFrequencyB);
        BufReadWord(reader, PwmFrequency);
        BufReadInteger(reader, SpnConversionMethod);
        if (FormatAtLeast(3, 3)) {
            BufReadCardinal(reader, BamId);
            BufReadCardinal(reader, DtmId);
            BufReadCardinal(reader, Dm1Id);
        }
        if (FormatAtLeast(3, 10))
            BufReadInteger(reader, SenderAddress);
        BufReadBoolean(reader, J1939Used);
        for (auto& texts : FmiTexts) {
            BufReadString(reader, texts[0]);
            BufReadString(reader, texts[1]);
        }
        break;
    case mtWYK2:
        BufReadWord(reader, PwmFrequency);
        if (FormatAtLeast(3, 11)) {
            BufReadWord(reader, DitherFrequencyB);
            BufReadWord(reader, CycleTime);
            BufReadBoolean(reader, VinDiffEnabled);
            BufReadInteger(reader, VinDiff);
        }
        break;
    default:
        break; // HVB, GJA, GJE, Nuv, GJH and HZ2 have no block of their own
    }
}

void TModule::WriteMasterBlock(TFileWriter& writer) const
{
    FileWriteWord(writer, CycleTime);
    FileWriteBoolean(writer, GsmPinUsed);
    writer.Write(GsmPin.data(), GsmPin.size());
    FileWriteBoolean(writer, PropertiesPinUsed);
    writer.Write(PropertiesPin.data(), PropertiesPin.size());
    // Written whatever the version, as ReadMasterBlock reads them from format 3.06 on.
    FileWriteBoolean(writer, ErrorLogStopWhenFull);
    FileWriteBoolean(writer, EventLogStopWhenFull);
    FileWriteBoolean(writer, SmsEnabled);
}

void TModule::WriteToFile(TFileWriter& writer) const
{
    FileWriteByte(writer, ModuleType);
    FileWriteInteger(writer, ModuleNumber);
    FileWriteCardinal(writer, SerialNumber);
    WriteVersion(writer, HardwareVersion);
    WriteVersion(writer, SoftwareVersion);
    FileWriteString(writer, Name1);
    FileWriteString(writer, Name2);

    switch (ModuleType) {
    case mtHVQ:
        WriteMasterBlock(writer);
        // Follows the master block, as ReadFromBuffer reads it from 3.12.
        FileWriteBoolean(writer, AllowAnswer);
        break;
    case mtGJA2:
        FileWriteWord(writer, DitherFrequency);
        FileWriteWord(writer, PwmFrequency);
        break;
    case mtWYK8:
        FileWriteWord(writer, DitherFrequency);
        FileWriteWord(writer, PwmFrequency);
        WriteMasterBlock(writer);
        break;
    case mtGJF2:
        FileWriteWord(writer, DitherFrequency);
        FileWriteWord(writer, DitherFrequencyB);
        FileWriteWord(writer, PwmFrequency);
        FileWriteInteger(writer, SpnConversionMethod);
        // The identifiers and the sender address are always written; ReadFromBuffer reads them
        // only from 3.03 and 3.10.
        FileWriteCardinal(writer, BamId);
        FileWriteCardinal(writer, DtmId);
        FileWriteCardinal(writer, Dm1Id);
        FileWriteInteger(writer, SenderAddress);
        FileWriteBoolean(writer, J1939Used);
        for (const auto& texts : FmiTexts) {
            FileWriteString(writer, texts[0]);
            FileWriteString(writer, texts[1]);
        }
        break;
    case mtWYK2:
        FileWriteWord(writer, PwmFrequency);
        FileWriteWord(writer, DitherFrequencyB);
        FileWriteWord(writer, CycleTime);
        FileWriteBoolean(writer, VinDiffEnabled);
        FileWriteInteger(writer, VinDiff);
        break;
    default:
        break;
    }
}

} // namespace vexa
