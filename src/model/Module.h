#pragma once
// TModule: one module of an application, the master or an expansion module: its
// identity, what the module reports about itself, two user names, and the
// settings only some types have. Its record in the application file exists in
// two generations: the current one (read from a mapped file, written by this
// program) and the older one (read sequentially).

#include "model/Identities.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"

#include <array>
#include <cstdint>
#include <string>

namespace vexa {

class TApplInfo;
class TBufReader;
class TIDPMsg;
class TFileWriter;
class TSeqReader;

inline constexpr size_t FmiCount = 32;
// Text fields of the older file generation: a length byte and this many characters.
inline constexpr size_t OldModuleNameLength = 15;
inline constexpr size_t OldFmiTextLength = 25;

class TModule {
public:
    // SetId, then every other field at its default.
    explicit TModule(TModuleId id);

    // The owning application (not owned); set when the application adds the module.
    TApplInfo* ApplInfo = nullptr;

    uint8_t ModuleType = mtNone;        // 0-10; mtNone for no module
    int32_t ModuleNumber = 255;         // group letter in bits 5-7, address in bits 0-4
    uint32_t SerialNumber = 0;          // reported by the module
    TVersion HardwareVersion;           // reported by the module
    TVersion SoftwareVersion;           // system software reported by the module
    std::string Name1;                  // user name, language 1
    std::string Name2;                  // user name, language 2
    uint16_t DitherFrequency = 100;     // Hz: current outputs (GJA2, WYK8), COUT-A (GJF2)
    uint16_t DitherFrequencyB = 100;    // Hz: COUT-B (GJF2); PWM frequency 2 (WYK2)
    uint16_t PwmFrequency = 100;        // Hz: PWM (GJA2, WYK8, GJF2); PWM frequency 1 (WYK2)
    uint16_t CycleTime = 50;            // ms: system cycle (HVQ, WYK8, WYK2)
    bool J1939Used = false;             // GJF2
    bool ErrorLogStopWhenFull = false;  // HVQ, WYK8
    bool EventLogStopWhenFull = false;  // HVQ, WYK8
    bool SmsEnabled = false;            // vSMS commands (HVQ, WYK8)
    bool AllowAnswer = false;           // answer without user confirmation (HVQ)
    int32_t SpnConversionMethod = 1;    // J1939 SPN conversion, 1-4 (GJF2)
    bool GsmPinUsed = false;            // HVQ, WYK8
    bool PropertiesPinUsed = false;     // HVQ, WYK8
    bool VinDiffEnabled = false;        // VIN difference supervision (WYK2)
    std::array<char, 4> GsmPin{};
    std::array<char, 4> PropertiesPin{};
    // [FMI 0-31][language 1, 2]; both languages start as the status texts of the FMIs.
    std::array<std::array<std::string, 2>, FmiCount> FmiTexts;
    int32_t SenderAddress = 0x27;       // J1939 source address (GJF2)
    // J1939 identifiers of the transport protocol's announce and data messages and
    // of DM1, as 29-bit CAN identifiers shifted left by 3 bits.
    uint32_t BamId = 0xE767F800;
    uint32_t DtmId = 0xE75FF800;
    uint32_t Dm1Id = 0xC7F65000;
    int32_t VinDiff = 0;                // WYK2

    // ModuleType * 256 + ModuleNumber.
    TModuleId GetId() const;
    // A negative id gives type mtNone and number 255; otherwise the type is the
    // id's bits 8 and up (kept as a byte) and the number bits 0-7.
    void SetId(TModuleId id);

    // Copies every field but the owning application.
    void Assign(const TModule& source);
    void SetApplInfo(TApplInfo* applInfo) { ApplInfo = applInfo; }

    // Name2 when NameDisplay asks for language 2, or leaves it to the default
    // language of the application (0 = language 1) and that is language 2.
    std::string GetNameFor(uint8_t defaultLanguage) const;
    std::string GetDesignation() const;
    std::string GetFullDesignation() const;
    // The designation, ": " and the name; the designation alone without a name.
    std::string GetCaptionFor(uint8_t defaultLanguage) const;
    std::string GetFullCaptionFor(uint8_t defaultLanguage) const;

    // The owning application, or the current application of the program when
    // none is set (none before one exists). ModuleOwner.cpp.
    TApplInfo* GetApplInfo() const;
    // Name and captions in the default language of that application (language 1
    // without one).
    std::string GetName() const;
    std::string GetCaption() const;
    std::string GetFullCaption() const;

    // The record of files older than format 3.00; the layout depends on
    // ReadFormatVersion. A short read raises EReadError "Cannot read from file".
    void ReadOldFormat(TSeqReader& reader);
    // The record of format 3.00 and later; the layout depends on ReadFormatVersion.
    void ReadFromBuffer(TBufReader& reader);
    // The record in the current format (WriteFormatVersion), every field of the type.
    void WriteToFile(TFileWriter& writer) const;

    // Protocol forms (ModuleMsg.cpp). Texts travel in code page 850, each in its
    // fixed slot with a NUL; a reply shorter than the layout it is read by raises
    // ECommError "Invalid data" and leaves the module unchanged.
    //
    // cmdModule from the tool: id, names and the fields of this module's type,
    // with the data length of the type.
    void PutToMsg(TIDPMsg& msg) const;
    // The cmdModule reply of a master with the given protocol version; fields a
    // master of that version does not send keep their values. A reply for
    // another module is "Invalid data".
    void GetFromMsg(const TIDPMsg& msg, const TVersion& protocol);
    // The cmdModuleInfo reply: serial number, both versions and, with
    // withNames (masters below protocol 3.00), the two names.
    void GetInfoFromMsg(const TIDPMsg& msg, bool withNames);
    // The per-type form older masters answer cmdGetModule with: the names and,
    // for GJA2 and WYK8, the dither and PWM frequencies.
    void GetFromFormMsg(const TIDPMsg& msg);
    // cmdFmiTexts with the texts of language (0 = language 1, 1 = language 2).
    void PutFmiTextsToMsg(TIDPMsg& msg, unsigned language) const;
    // A cmdFmiTexts reply into the texts of language; a reply for another
    // module or another language is "Invalid data".
    void GetFmiTextsFromMsg(const TIDPMsg& msg, unsigned language);

    // Compares this module (as sent) with other (as read back) field by field
    // as the master keeps them; the first difference raises EVerifyError
    // "Verify error, module <caption>: <field>". Changes neither module.
    // ModuleVerify.cpp.
    void Verify(const TModule& other) const;

    friend bool operator==(const TModule&, const TModule&) = default;

private:
    void SetDefaults();
    // A record's type or number outside the tables means the file is corrupt.
    void CheckRecordIdentity() const;
    void ReadMasterBlock(TBufReader& reader);
    void WriteMasterBlock(TFileWriter& writer) const;
};

} // namespace vexa
