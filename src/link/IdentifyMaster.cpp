/*
 * Identifies the master: IdentifyMaster fills the shared IdentifyMessage with the protocol version
 * expected of the assumed type, sends it, and checks the reply's system-software id, its version
 * and, for masters below 6.00, the application code that HeldApplicationCode descrambles. It
 * leaves the reply's version in ConnectedIdpVersion and the type found in masterType, and sets
 * ReplyTimeout for the master or the handheld.
 */
#include "link/IdentifyMaster.h"

#include "link/ComInterface.h"
#include "model/AppCodeEntry.h"
#include "model/AppCodeList.h"
#include "model/Codepage.h"
#include "model/Descrambler.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/MessageBoxTypes.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"

#include <algorithm>
#include <string>

namespace vexa {

// Built once and changed in place by each identification, so it is state shared by every call.
TIDPMsg IdentifyMessage = [] {
    TIDPMsg msg(cmdIdentify);
    msg.SetByte(0, 5);
    msg.SetByte(9, 0);
    return msg;
}();

namespace {

constexpr uint16_t CodeOffset = 8;
constexpr size_t ScrambledCodeLength = 15;
const TVersion FirstFixedCodeVersion(3, 0);
const TVersion MasterChecksCodeVersion(6, 0);

int FoundMasterType(uint32_t osId)
{
    const auto found = std::find(ModuleTypeOsIds.begin(), ModuleTypeOsIds.end(), osId);
    // The type is the position of the id in ModuleTypeOsIds.
    return found == ModuleTypeOsIds.end() ? UnknownMasterType : int(found - ModuleTypeOsIds.begin());
}

std::string UpToNul(const std::string& bytes)
{
    // Without a zero byte the whole string is kept.
    return bytes.substr(0, bytes.find('\0'));
}

} // namespace

std::string HeldApplicationCode(const TIDPMsg& reply)
{
    const TVersion protocol(reply.GetByte(0), reply.GetByte(1));
    // A reply without the code field (a handheld's) holds no code.
    if (reply.GetDataLength() <= CodeOffset)
        return {};
    std::string plain;
    // From 3.00 the code is a fixed 15-byte field descrambled as a buffer; older masters send a
    // string, which is descrambled and then cut to 15 characters.
    if (protocol >= FirstFixedCodeVersion) {
        std::vector<uint8_t> scrambled(ScrambledCodeLength);
        for (uint16_t i = 0; i < ScrambledCodeLength; ++i)
            scrambled[i] = reply.GetByte(CodeOffset + i);
        const std::vector<uint8_t> bytes = DescrambleBuffer(scrambled);
        plain.assign(bytes.begin(), bytes.end());
    } else {
        plain = DescrambleString(reply.GetString(CodeOffset)).substr(0, ScrambledCodeLength);
    }
    return OemToUtf8(UpToNul(plain));
}

const TIDPMsg& TComInterface::IdentifyMaster(bool exact, int& masterType)
{
    // An out-of-range type is treated as unknown, so it always indexes ExpectedIdpVersions.
    if (masterType < 0 || masterType > UnknownMasterType)
        masterType = UnknownMasterType;
    const TVersion& assumed = ExpectedIdpVersions[size_t(masterType)];
    IdentifyMessage.SetByte(1, assumed.Major());
    IdentifyMessage.SetByte(2, assumed.Minor());

    const TIDPMsg& reply = SendAndWaitOrRaise(IdentifyMessage, cmdIdentifyReply, ReplyTimeout, true);

    const TVersion masterVersion(reply.GetByte(0), reply.GetByte(1));
    // Set before any check, so a master refused below still leaves its version and reply time
    // here.
    ConnectedIdpVersion = masterVersion;
    ReplyTimeout = NormalTimeout;

    const uint16_t osId = reply.GetWord(2);
    const int found = FoundMasterType(osId);
    if (found == UnknownMasterType) {
        if (osId != HandheldOsId)
            throw EIdError("Invalid OS id: " + std::to_string(osId));
        ReplyTimeout = HandheldReplyTimeout;
    }
    // When the caller names a type, a different master, the handheld included, is refused.
    if (masterType != UnknownMasterType && masterType != found)
        throw EIdError("Invalid OS id: " + std::to_string(osId) +
                       "\rWas expecting: " + std::to_string(ModuleTypeOsIds[size_t(masterType)]));
    masterType = found;

    const TVersion& expected = ExpectedIdpVersions[size_t(masterType)];
    // A master newer than the expected version is always refused; exact also refuses an older one.
    if (expected < masterVersion || (exact && expected != masterVersion))
        throw EVersionError("This version of VEXAdevelop uses IDP version " + expected.GetText() +
                            ". The master module uses version " + masterVersion.GetText() +
                            ". Please use compatible software.");

    if (reply.GetShortInt(6) != 0 && masterVersion < MasterChecksCodeVersion) {
        const std::string code = HeldApplicationCode(reply);
        // An empty code, a known code or one the user enters successfully lets the identification
        // go on.
        if (!code.empty() && !KnownAppCodes.Contains(code) && CurrentAppCodeEntry().ExecuteForCode(code) != mrOk)
            throw EIdError("You do not have permission to communicate with this VEXA system. Wrong application code.");
    }
    return reply;
}

} // namespace vexa
