// The protocol forms of a module. A master keeps a module's names in fixed
// slots, so a text is cut to its slot (always leaving the NUL) rather than
// spilling into the next field.

#include "model/Module.h"
#include "model/ModuleMsg.h"

#include "model/Codepage.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"

#include <algorithm>

namespace vexa {

namespace {

// Callers check the length before assigning any field, so a short message throws and leaves the
// module as it was.
void RequireLength(const TIDPMsg& msg, uint16_t length)
{
    if (msg.GetDataLength() < length)
        throw ECommError("Invalid data");
}

// The text in the slot at pos: up to its NUL, and never more than the slot's
// characters (a slot without its NUL does not run into the next field).
std::string ReadSlotText(const TIDPMsg& msg, uint16_t pos, uint16_t slot)
{
    std::string bytes;
    // The loop reads at most slot - 1 bytes, so a 16-byte name slot yields at most 15 characters
    // and the slot's last byte is never read.
    for (uint16_t i = 0; i + 1 < slot; ++i) {
        const uint8_t b = msg.GetByte(static_cast<uint16_t>(pos + i));
        if (b == 0)
            break;
        bytes.push_back(static_cast<char>(b));
    }
    return OemToUtf8(bytes);
}

void WriteSlotText(TIDPMsg& msg, uint16_t pos, uint16_t slot, const std::string& text)
{
    // Zeroing the whole slot first makes every byte after a shorter text a NUL, including the
    // slot's last byte.
    for (uint16_t i = 0; i < slot; ++i)
        msg.SetByte(static_cast<uint16_t>(pos + i), 0);
    // The text is cut to slot - 1 bytes, so for a name slot at most 15 bytes are written and byte
    // 15 stays 0.
    msg.SetOemString(pos, TruncateUtf8ToBytes(text, slot - 1u, true));
}

// A flag travels as a word (value and 0x7F) and is read back by its low byte.
bool GetFlag(const TIDPMsg& msg, uint16_t pos) { return msg.GetShortInt(pos) != 0; }
void SetFlag(TIDPMsg& msg, uint16_t pos, bool value) { msg.SetByteAsWord(pos, value ? 1 : 0); }

// A PIN is four raw bytes with no NUL and no code page conversion.
void GetPin(const TIDPMsg& msg, uint16_t pos, std::array<char, 4>& pin)
{
    for (uint16_t i = 0; i < 4; ++i)
        pin[i] = static_cast<char>(msg.GetByte(static_cast<uint16_t>(pos + i)));
}

void SetPin(TIDPMsg& msg, uint16_t pos, const std::array<char, 4>& pin)
{
    for (uint16_t i = 0; i < 4; ++i)
        msg.SetByte(static_cast<uint16_t>(pos + i), static_cast<uint8_t>(pin[i]));
}

// How much of a cmdModule reply a master of that protocol fills for the type.
uint16_t ReplyLayoutLength(uint8_t moduleType, uint16_t protocol)
{
    // HVQ from a master below protocol 602 needs only 48 bytes, because the log and SMS fields at
    // 48-53 are not sent.
    const bool late = protocol >= ModuleLateFieldsProtocol;
    switch (moduleType) {
    case mtHVQ: return late ? 54 : 48;
    case mtWYK8: return late ? 58 : 52;
    case mtGJF2: return late ? 56 : 44;
    // Other types need their full cmdModule length, for example 38 for GJA2 and 34 for types
    // without fields.
    default: return ModuleMsgLength(moduleType);
    }
}

// The language indexes the second dimension of FmiTexts, which has two entries, so it is rejected
// before any indexing.
void CheckLanguage(unsigned language)
{
    if (language > 1)
        throw ECommError("Invalid data");
}

} // namespace

uint16_t ModuleMsgLength(uint8_t moduleType)
{
    switch (moduleType) {
    case mtHVQ: return 54;
    case mtGJA2: return 38;
    case mtWYK8: return 58;
    case mtGJF2: return 56;
    case mtWYK2: return 46;
    default: return ModuleFieldsOffset;
    }
}

bool ModuleSendsFmiTexts(uint8_t moduleType) { return moduleType == mtGJF2 || moduleType == mtHZ2; }

void TModule::PutToMsg(TIDPMsg& msg) const
{
    msg.SetCommand(cmdModule);
    // The id is ModuleType * 256 + ModuleNumber, cut to 16 bits.
    msg.SetWord(0, static_cast<uint16_t>(GetId()));
    WriteSlotText(msg, ModuleName1Offset, ModuleNameSlot, Name1);
    WriteSlotText(msg, ModuleName2Offset, ModuleNameSlot, Name2);
    msg.SetDataLength(ModuleFieldsOffset);
    switch (ModuleType) {
    case mtHVQ:
        msg.SetWord(34, CycleTime);
        SetFlag(msg, 36, GsmPinUsed);
        SetPin(msg, 38, GsmPin);
        SetFlag(msg, 42, PropertiesPinUsed);
        SetPin(msg, 44, PropertiesPin);
        SetFlag(msg, 48, ErrorLogStopWhenFull);
        SetFlag(msg, 50, EventLogStopWhenFull);
        // The master reads the SMS flag as a byte: its word's high byte carries AllowAnswer.
        SetFlag(msg, 52, SmsEnabled);
        // This byte must be written after SetFlag(52), which writes the whole word at 52-53; in
        // the other order the flag word would overwrite AllowAnswer.
        msg.SetByte(53, AllowAnswer ? 1 : 0);
        break;
    case mtGJA2:
        msg.SetWord(34, DitherFrequency);
        msg.SetWord(36, PwmFrequency);
        break;
    case mtWYK8:
        msg.SetWord(34, DitherFrequency);
        msg.SetWord(36, PwmFrequency);
        msg.SetWord(38, CycleTime);
        SetFlag(msg, 40, GsmPinUsed);
        SetPin(msg, 42, GsmPin);
        SetFlag(msg, 46, PropertiesPinUsed);
        SetPin(msg, 48, PropertiesPin);
        SetFlag(msg, 52, ErrorLogStopWhenFull);
        SetFlag(msg, 54, EventLogStopWhenFull);
        SetFlag(msg, 56, SmsEnabled);
        break;
    case mtGJF2:
        msg.SetWord(34, DitherFrequency);
        msg.SetWord(36, DitherFrequencyB);
        msg.SetWord(38, PwmFrequency);
        SetFlag(msg, 40, J1939Used);
        msg.SetWord(42, static_cast<uint16_t>(SpnConversionMethod));
        // The cast only reinterprets the identifier's 32 bits as signed for the long slot.
        msg.SetLongInt(44, static_cast<int32_t>(BamId));
        msg.SetLongInt(48, static_cast<int32_t>(DtmId));
        msg.SetLongInt(52, static_cast<int32_t>(Dm1Id));
        break;
    case mtWYK2:
        msg.SetWord(34, PwmFrequency);
        msg.SetWord(36, DitherFrequencyB);
        msg.SetWord(38, CycleTime);
        SetFlag(msg, 40, VinDiffEnabled);
        msg.SetLongInt(42, VinDiff);
        break;
    default:
        break;
    }
    // The final length covers the type's last field, for example 58 for WYK8, whose last flag word
    // sits at 56-57.
    msg.SetDataLength(ModuleMsgLength(ModuleType));
}

void TModule::GetFromMsg(const TIDPMsg& msg, const TVersion& protocol)
{
    const uint16_t v = protocol.GetNumber();
    // The length check comes before the id check and before any assignment, so neither a short
    // reply nor a reply for another module changes a field.
    RequireLength(msg, ReplyLayoutLength(ModuleType, v));
    if (msg.GetWord(0) != static_cast<uint16_t>(GetId()))
        throw ECommError("Invalid data");
    // With an older master, the fields under the late checks below keep their current values.
    const bool late = v >= ModuleLateFieldsProtocol;
    Name1 = ReadSlotText(msg, ModuleName1Offset, ModuleNameSlot);
    Name2 = ReadSlotText(msg, ModuleName2Offset, ModuleNameSlot);
    switch (ModuleType) {
    case mtHVQ:
        CycleTime = msg.GetWord(34);
        GsmPinUsed = GetFlag(msg, 36);
        GetPin(msg, 38, GsmPin);
        PropertiesPinUsed = GetFlag(msg, 42);
        GetPin(msg, 44, PropertiesPin);
        if (late) {
            ErrorLogStopWhenFull = GetFlag(msg, 48);
            EventLogStopWhenFull = GetFlag(msg, 50);
            SmsEnabled = GetFlag(msg, 52);
            // AllowAnswer is the high byte of the word whose low byte carries the SMS flag.
            AllowAnswer = msg.GetByte(53) != 0;
        }
        break;
    case mtGJA2:
        DitherFrequency = msg.GetWord(34);
        PwmFrequency = msg.GetWord(36);
        break;
    case mtWYK8:
        DitherFrequency = msg.GetWord(34);
        PwmFrequency = msg.GetWord(36);
        CycleTime = msg.GetWord(38);
        GsmPinUsed = GetFlag(msg, 40);
        GetPin(msg, 42, GsmPin);
        PropertiesPinUsed = GetFlag(msg, 46);
        GetPin(msg, 48, PropertiesPin);
        if (late) {
            ErrorLogStopWhenFull = GetFlag(msg, 52);
            EventLogStopWhenFull = GetFlag(msg, 54);
            SmsEnabled = GetFlag(msg, 56);
        }
        break;
    case mtGJF2:
        DitherFrequency = msg.GetWord(34);
        DitherFrequencyB = msg.GetWord(36);
        PwmFrequency = msg.GetWord(38);
        J1939Used = GetFlag(msg, 40);
        // The word is taken as it comes; no check keeps it within 1-4.
        SpnConversionMethod = msg.GetWord(42);
        if (late) {
            BamId = static_cast<uint32_t>(msg.GetLongInt(44));
            DtmId = static_cast<uint32_t>(msg.GetLongInt(48));
            Dm1Id = static_cast<uint32_t>(msg.GetLongInt(52));
        }
        break;
    case mtWYK2:
        PwmFrequency = msg.GetWord(34);
        DitherFrequencyB = msg.GetWord(36);
        CycleTime = msg.GetWord(38);
        VinDiffEnabled = GetFlag(msg, 40);
        VinDiff = msg.GetInt24(42);
        break;
    default:
        break;
    }
}

void TModule::GetInfoFromMsg(const TIDPMsg& msg, bool withNames)
{
    // 12 bytes cover the serial number at 2-5 and the two versions at 6-7 and 10-11; with names,
    // 44 covers the second name slot, which spans 28-43.
    RequireLength(msg, withNames ? 44 : 12);
    SerialNumber = static_cast<uint32_t>(msg.GetLongInt(2));
    HardwareVersion.SetVersion(msg.GetByte(6), msg.GetByte(7));
    SoftwareVersion.SetVersion(msg.GetByte(10), msg.GetByte(11));
    if (withNames) {
        Name1 = ReadSlotText(msg, 12, ModuleNameSlot);
        Name2 = ReadSlotText(msg, 28, ModuleNameSlot);
    }
}

void TModule::GetFromFormMsg(const TIDPMsg& msg)
{
    // Only GJA2 and WYK8 send the two frequency words at 34 and 36, which is why 38 bytes are
    // required for them.
    const bool frequencies = ModuleType == mtGJA2 || ModuleType == mtWYK8;
    RequireLength(msg, frequencies ? 38 : ModuleFieldsOffset);
    Name1 = ReadSlotText(msg, ModuleName1Offset, ModuleNameSlot);
    Name2 = ReadSlotText(msg, ModuleName2Offset, ModuleNameSlot);
    if (frequencies) {
        DitherFrequency = msg.GetWord(34);
        PwmFrequency = msg.GetWord(36);
    }
}

void TModule::PutFmiTextsToMsg(TIDPMsg& msg, unsigned language) const
{
    CheckLanguage(language);
    msg.SetCommand(cmdFmiTexts);
    msg.SetWord(0, static_cast<uint16_t>(GetId()));
    msg.SetWord(2, static_cast<uint16_t>(language));
    // Slot fmi starts at 4 + 26 * fmi, so FMI 31 starts at 810 and ends at 836, the message
    // length.
    for (size_t fmi = 0; fmi < FmiCount; ++fmi)
        WriteSlotText(msg, static_cast<uint16_t>(FmiTextsOffset + FmiTextSlot * fmi), FmiTextSlot,
                      FmiTexts[fmi][language]);
    msg.SetDataLength(FmiTextsMsgLength);
}

void TModule::GetFmiTextsFromMsg(const TIDPMsg& msg, unsigned language)
{
    CheckLanguage(language);
    RequireLength(msg, FmiTextsMsgLength);
    // The language must match both the argument and the word at 2, so a reply for the other
    // language cannot overwrite these texts.
    if (msg.GetWord(0) != static_cast<uint16_t>(GetId()) || msg.GetWord(2) != language)
        throw ECommError("Invalid data");
    for (size_t fmi = 0; fmi < FmiCount; ++fmi)
        FmiTexts[fmi][language] =
            ReadSlotText(msg, static_cast<uint16_t>(FmiTextsOffset + FmiTextSlot * fmi), FmiTextSlot);
}

} // namespace vexa
