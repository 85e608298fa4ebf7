/*
 * Tests identifying the master through link->IdentifyMaster against an emulator whose cmdIdentify
 * reply is fixed by Answer from a TMasterReport. The call takes whether the protocol must match
 * exactly and the assumed master type, which it replaces with the recognised one. The tests check
 * how a reply sets ConnectedIdpVersion and ReplyTimeout, and when it is refused for its OS id or
 * protocol version. They also cover the application code a master older than protocol 6 reports,
 * which is checked against KnownAppCodes or asked through the code dialog.
 */
#include "link/IdentifyMaster.h"

#include "CodeLinkFixture.h"
#include "MasterIdentities.h"

#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"

#include <string>

using namespace vexa;
using namespace vexa::test;

namespace {

class IdentifyMasterTest : public CodeLinkFixture {
protected:
    void Answer(const TMasterReport& report) { Master().SetAnswer(cmdIdentify, IdentifyReplyOf(report)); }

    // The text of the exception that identifying raises ("" when none).
    template <class E>
    std::string FailureOf(bool exact, int masterType)
    {
        // Only E is caught: an exception of another kind escapes and fails the test. An empty text
        // means identifying succeeded.
        try {
            link->IdentifyMaster(exact, masterType);
        } catch (const E& e) {
            return e.Message();
        }
        return {};
    }
};

// The module types the tests treat as masters.
const TModuleType MasterTypes[] = {mtHVQ, mtHVB, mtWYK8, mtHZ2, mtWYK2};

} // namespace

TEST_F(IdentifyMasterTest, EveryMasterTypeIsRecognisedAndAdopted)
{
    for (TModuleType type : MasterTypes) {
        Answer(MasterOfType(type));
        // Each type is identified twice: once from an unknown assumption and once from the right
        // one. Both must end with the type adopted. ReplyTimeout is set to an odd value first, so
        // the reset to NormalTimeout is seen.
        for (int assumed : {UnknownMasterType, int(type)}) {
            ReplyTimeout = 1234;
            int masterType = assumed;
            const TIDPMsg& reply = link->IdentifyMaster(true, masterType);
            EXPECT_EQ(masterType, type) << ModuleTypeNames[type];
            EXPECT_EQ(reply.GetWord(2), ModuleTypeOsIds[type]);
            EXPECT_EQ(ConnectedIdpVersion, ExpectedIdpVersions[type]);
            EXPECT_EQ(ReplyTimeout, NormalTimeout);
            // The request named the version expected of the assumed type.
            const TIDPMsg& sent = Master().Requests().back();
            // A 10-byte request whose first byte is 5, followed by the major and minor IDP version
            // expected of the assumed type, not of the answering one.
            EXPECT_EQ(sent.GetDataLength(), 10);
            EXPECT_EQ(sent.GetByte(0), 5);
            EXPECT_EQ(sent.GetByte(1), ExpectedIdpVersions[size_t(assumed)].Major());
            EXPECT_EQ(sent.GetByte(2), ExpectedIdpVersions[size_t(assumed)].Minor());
        }
    }
}

TEST_F(IdentifyMasterTest, AnotherMasterThanAssumedIsRefused)
{
    Answer(MasterOfType(mtWYK8));
    // With a type assumed, the refusal names both ids after a carriage return. With none assumed,
    // only the received id is named.
    EXPECT_EQ(FailureOf<EIdError>(false, mtHVQ), "Invalid OS id: 58015\rWas expecting: 58010");
    TMasterReport stranger = MasterOfType(mtHVQ);
    stranger.OsId = 12345;
    Answer(stranger);
    EXPECT_EQ(FailureOf<EIdError>(false, UnknownMasterType), "Invalid OS id: 12345");
    // An expansion module's id is no master either.
    stranger.OsId = static_cast<uint16_t>(ModuleTypeOsIds[mtGJA]);
    Answer(stranger);
    EXPECT_EQ(FailureOf<EIdError>(false, mtHVQ), "Invalid OS id: 58002\rWas expecting: 58010");
}

TEST_F(IdentifyMasterTest, HandheldStaysUnknownWithALongerReplyTime)
{
    TMasterReport handheld;
    handheld.OsId = HandheldOsId;
    // Uses the unknown type's expected protocol so that only the OS id sets this case apart.
    handheld.Protocol = ExpectedIdpVersions[UnknownMasterType];
    Answer(handheld);
    int masterType = UnknownMasterType;
    link->IdentifyMaster(false, masterType);
    EXPECT_EQ(masterType, UnknownMasterType);
    EXPECT_EQ(ReplyTimeout, HandheldReplyTimeout);

    // Until the next identification.
    Answer(MasterOfType(mtHVQ));
    link->IdentifyMaster(false, masterType);
    // A later identification of a master sets the normal reply time again.
    EXPECT_EQ(ReplyTimeout, NormalTimeout);
}

TEST_F(IdentifyMasterTest, NewerProtocolIsRefusedOlderOnlyWhenExact)
{
    TMasterReport master = MasterOfType(mtHVQ);   // expects 6.03
    master.Protocol = TVersion(6, 4);
    Answer(master);
    // A newer protocol than the expected one is refused even when the match need not be exact.
    EXPECT_EQ(FailureOf<EVersionError>(false, mtHVQ),
              "This version of VEXAdevelop uses IDP version 6.03. The master module uses version 6.04. "
              "Please use compatible software.");

    master.Protocol = TVersion(6, 2);
    Answer(master);
    // An older one is taken when not exact, and its version is adopted as ConnectedIdpVersion.
    EXPECT_EQ(FailureOf<EVersionError>(false, mtHVQ), "");
    EXPECT_EQ(ConnectedIdpVersion, TVersion(6, 2));
    EXPECT_EQ(FailureOf<EVersionError>(true, mtHVQ),
              "This version of VEXAdevelop uses IDP version 6.03. The master module uses version 6.02. "
              "Please use compatible software.");
}

TEST_F(IdentifyMasterTest, NoReplyIsACommError)
{
    // No identify reply comes, so identifying raises ECommError.
    Master().InjectFault({TFaultKind::NoReply}, 10);
    EXPECT_EQ(FailureOf<ECommError>(false, mtHVQ), "No response from VEXA system");
}

TEST_F(IdentifyMasterTest, CodeOfAnOldMasterIsChecked)
{
    const struct {
        const char* name;
        TVersion protocol;
        std::string code;
        bool known;
        int answer;          // of the code dialog; 0: not asked
        bool passes;
    } cases[] = {
        {"known code", {4, 6}, "Falcon", true, 0, true},
        {"no code", {4, 6}, "", false, 0, true},
        {"typed right", {4, 6}, "Falcon", false, mrOk, true},
        {"cancelled", {4, 6}, "Falcon", false, mrCancel, false},
        {"old text form", {2, 4}, "Kestrel", false, mrOk, true},
        {"old text form known", {2, 4}, "Kestrel", true, 0, true},
        {"full length", {3, 0}, "ABCDEFGHIJKLMNO", false, mrCancel, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KnownAppCodes.Clear();
        if (c.known) {
            // The known entry is stored in lower case, so a known code is matched however its case
            // differs.
            std::string differentCase = c.code;
            for (char& ch : differentCase)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            KnownAppCodes.Add(differentCase);
        }
        codeEntry.askedForCodes.clear();
        codeEntry.answers.clear();
        if (c.answer)
            codeEntry.answers.push_back({c.answer, ""});
        TMasterReport master = MasterOfType(mtHVQ);
        master.Protocol = c.protocol;
        master.HoldsApplication = true;
        master.Code = c.code;
        Answer(master);
        // The code must come back whole from the reply of each protocol, the 15-character one
        // included.
        EXPECT_EQ(HeldApplicationCode(IdentifyReplyOf(master)), c.code);

        const std::string failure = FailureOf<EIdError>(false, mtHVQ);
        if (c.passes)
            EXPECT_EQ(failure, "");
        else
            EXPECT_EQ(failure,
                      "You do not have permission to communicate with this VEXA system. Wrong application code.");
        if (c.answer)
            EXPECT_EQ(codeEntry.askedForCodes, std::vector<std::string>{c.code});
        else
            EXPECT_TRUE(codeEntry.askedForCodes.empty());
    }
}

TEST_F(IdentifyMasterTest, CodeIsLeftToTheMasterFromProtocolSix)
{
    TMasterReport master = MasterOfType(mtHVQ);
    master.HoldsApplication = true;
    master.Code = "Falcon";   // not in the reply from 6.00
    Answer(master);
    int masterType = mtHVQ;
    link->IdentifyMaster(false, masterType);
    // From protocol 6.00 the reply does not carry the code, so the dialog is never asked.
    EXPECT_TRUE(codeEntry.askedForCodes.empty());
}
