// Module transfers against the master-module emulator on the fake port: a
// module sent, read back and verified; what masters of each protocol version
// are asked and answer; the master's refusals; the user's abort between steps.

#include "link/ModuleTransfer.h"

#include "link/ApplicationReceive.h"

#include "MasterCodeCheck.h"
#include "MasterModuleStore.h"
#include "TransferFixture.h"

#include "model/AppCodeList.h"
#include "model/ApplInfo.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ProtocolErrors.h"
#include "model/Version.h"

#include <optional>
#include <string>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

// The master and the store both start at protocol 6.2.
class ModuleTransferTest : public TransferFixture<TMasterModuleStore> {
protected:
    // The master's protocol as the identification left it, and the store's.
    void UseProtocol(TVersion protocol)
    {
        ConnectedIdpVersion = protocol;
        store.Protocol = protocol;
    }
    void TeachStore() { TeachModuleCommands(Master(), store); }

    // A module message as a master keeps it, laid out by hand.
    static std::vector<uint8_t> ModuleData(uint16_t id, const std::string& name1, const std::string& name2,
                                           std::vector<uint8_t> fields)
    {
        std::vector<uint8_t> data(34, 0);
        data[0] = uint8_t(id);
        data[1] = uint8_t(id >> 8);
        for (size_t i = 0; i < name1.size() && i < 15; ++i)
            data[2 + i] = uint8_t(name1[i]);
        for (size_t i = 0; i < name2.size() && i < 15; ++i)
            data[18 + i] = uint8_t(name2[i]);
        for (uint8_t field : fields)
            data.push_back(field);
        return data;
    }

    static TModule Gjf2()
    {
        TModule m(MakeModuleId(mtGJF2, 1));
        m.Name1 = "Motor";
        m.Name2 = "Engine";
        m.DitherFrequency = 150;
        m.DitherFrequencyB = 250;
        m.PwmFrequency = 350;
        m.J1939Used = true;
        m.SpnConversionMethod = 2;
        m.BamId = 0x11111111;
        m.DtmId = 0x22222222;
        m.Dm1Id = 0x33333333;
        m.FmiTexts[0][0] = "Über Bereich";
        m.FmiTexts[5][1] = "Open circuit";
        return m;
    }
    static TModule Hvq()
    {
        TModule m(MakeModuleId(mtHVQ, 0));
        m.Name1 = "Hauptmodul";
        m.CycleTime = 25;
        m.GsmPinUsed = true;
        m.GsmPin = {'4', '3', '2', '1'};
        m.ErrorLogStopWhenFull = true;
        m.SmsEnabled = true;
        m.AllowAnswer = true;
        return m;
    }

};

} // namespace

TEST_F(ModuleTransferTest, SentModulesReadBackAndVerifyEqual)
{
    TeachStore();
    TModule wyk2(MakeModuleId(mtWYK2, 0));
    wyk2.PwmFrequency = 600;
    wyk2.DitherFrequencyB = 700;
    wyk2.CycleTime = 10;
    wyk2.VinDiffEnabled = true;
    wyk2.VinDiff = -300;
    TModule hz2(MakeModuleId(mtHZ2, 0));
    hz2.FmiTexts[3][1] = "Kurzschluss";
    TModule gja(MakeModuleId(mtGJA, 2));
    gja.Name2 = "Valves";
    for (const TModule& sent : {Hvq(), Gjf2(), wyk2, hz2, gja}) {
        store.Modules[uint16_t(sent.GetId())].SerialNumber = 4711;
        SendModuleToMaster(*link, sent, progress);
        TModule read(sent.GetId());
        ReceiveModuleFromMaster(*link, read, progress);
        EXPECT_NO_THROW(sent.Verify(read)) << sent.GetCaption();
        EXPECT_EQ(read.SerialNumber, 4711u);
        EXPECT_EQ(progress.Message(), read.GetFullCaption());
    }
    // FMI texts go for GJF2 and HZ2 only, and are asked back of the GJF2 only.
    EXPECT_EQ(store.ModulesReceived, 5);
    EXPECT_EQ(store.FmiTextsReceived, 4);
    EXPECT_EQ(Requests(cmdGetFmiTexts), 2);
    EXPECT_EQ(Requests(cmdGetModule), 5);
}

TEST_F(ModuleTransferTest, AModuleTheMasterKeptOtherwiseVerifiesUnequal)
{
    TeachStore();
    const TModule sent = Gjf2();
    SendModuleToMaster(*link, sent, progress);
    // The master stored another PWM frequency (offset 38).
    store.Modules[uint16_t(sent.GetId())].ModuleData[38] = 0x7F;
    TModule read(sent.GetId());
    ReceiveModuleFromMaster(*link, read, progress);
    EXPECT_THROW(sent.Verify(read), EVerifyError);
    try {
        sent.Verify(read);
    } catch (const EVerifyError& e) {
        EXPECT_EQ(e.Message(), "Verify error, module " + sent.GetCaption() + ": PWM frequency");
    }

    // And an FMI text the master cut.
    SendModuleToMaster(*link, sent, progress);
    store.Modules[uint16_t(sent.GetId())].FmiData[0][4 + 4] = 0;
    ReceiveModuleFromMaster(*link, read, progress);
    EXPECT_EQ(read.FmiTexts[0][0], "Über");
}

TEST_F(ModuleTransferTest, TheRequestsOfProtocol600CarryTheCodeAndTheIdAt16)
{
    TMasterCodeCheck check;
    check.Code = "Beta";
    check.CommandsWithCode = {cmdGetModule, cmdGetFmiTexts};
    TeachCodeCheck(Master(), check);
    TeachStore();
    TAppCodeList codes;
    codes.Add("Alpha");
    codes.Add("Beta");
    AppCodeTable.FillFromCodes(codes);
    UseProtocol(TVersion(6, 0));
    const TModule sent = Gjf2();
    SendModuleToMaster(*link, sent, progress);
    TModule read(sent.GetId());
    ReceiveModuleFromMaster(*link, read, progress);
    EXPECT_EQ(read.FmiTexts, sent.FmiTexts);
    EXPECT_EQ(read.Name2, "Engine");
    for (const TIDPMsg& request : Master().Requests()) {
        if (request.GetCommand() == cmdGetModule) {
            EXPECT_EQ(request.GetDataLength(), 18);
            EXPECT_EQ(request.GetWord(16), sent.GetId());
        }
        if (request.GetCommand() == cmdGetFmiTexts) {
            EXPECT_EQ(request.GetDataLength(), 20);
        }
        if (request.GetCommand() == cmdGetModuleInfo) {
            EXPECT_EQ(request.GetDataLength(), 2);   // no code
        }
    }
    EXPECT_GT(check.Refused, 0);   // the first code of the table was refused once
}

TEST_F(ModuleTransferTest, BelowProtocol602TheLateFieldsKeepTheirValues)
{
    TeachStore();
    for (TVersion protocol : {TVersion(6, 0), TVersion(6, 1)}) {
        UseProtocol(protocol);
        const uint16_t id = uint16_t(MakeModuleId(mtHVQ, 0));
        // Cycle time 40, GSM PIN used "1234", properties PIN not used, then all
        // the late fields set.
        store.Modules[id].ModuleData =
            ModuleData(id, "A", "B", {40, 0, 1, 0, '1', '2', '3', '4', 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1});
        TModule read(id);
        read.EventLogStopWhenFull = true;   // a value from before the receive
        ReceiveModuleFromMaster(*link, read, progress);
        EXPECT_EQ(read.CycleTime, 40);
        EXPECT_TRUE(read.GsmPinUsed);
        EXPECT_EQ(read.GsmPin, (std::array<char, 4>{'1', '2', '3', '4'}));
        EXPECT_FALSE(read.ErrorLogStopWhenFull);
        EXPECT_TRUE(read.EventLogStopWhenFull);
        EXPECT_FALSE(read.SmsEnabled);
        EXPECT_FALSE(read.AllowAnswer);
    }
    UseProtocol(TVersion(6, 2));
    TModule read(MakeModuleId(mtHVQ, 0));
    ReceiveModuleFromMaster(*link, read, progress);
    EXPECT_TRUE(read.ErrorLogStopWhenFull);
    EXPECT_TRUE(read.SmsEnabled);
    EXPECT_TRUE(read.AllowAnswer);
}

TEST_F(ModuleTransferTest, Protocol2TakesTheNamesFromTheInfoReply)
{
    TeachStore();
    UseProtocol(TVersion(2, 5));
    const uint16_t id = uint16_t(MakeModuleId(mtGJA2, 0));
    store.Modules[id].ModuleData = ModuleData(id, "Links", "Left", {10, 0, 20, 0});
    store.Modules[id].SoftwareMajor = 2;
    store.Modules[id].SoftwareMinor = 14;
    TModule read(id);
    ReceiveModuleFromMaster(*link, read, progress);
    EXPECT_EQ(read.Name1, "Links");
    EXPECT_EQ(read.Name2, "Left");
    EXPECT_EQ(read.SoftwareVersion, TVersion(2, 14));
    EXPECT_EQ(read.DitherFrequency, 100);   // not in the info reply
    EXPECT_EQ(Requests(cmdGetModule), 0);
}

TEST_F(ModuleTransferTest, OlderMastersAnswerWithTheFormOfTheType)
{
    TeachStore();
    const uint16_t id = uint16_t(MakeModuleId(mtWYK8, 0));
    store.Modules[id].ModuleData = ModuleData(id, "Konsole", "Console", {0x2C, 1, 0x90, 1});
    for (TVersion protocol : {TVersion(3, 10), TVersion(4, 0), TVersion(5, 99)}) {
        UseProtocol(protocol);
        TModule read(id);
        ReceiveModuleFromMaster(*link, read, progress);
        EXPECT_EQ(read.Name2, "Console");
        EXPECT_EQ(read.DitherFrequency, 300);
        EXPECT_EQ(read.PwmFrequency, 400);
        EXPECT_EQ(progress.Message(), read.GetFullCaption());
        EXPECT_EQ(Master().Requests().back().GetDataLength(), 2);
        EXPECT_EQ(Master().Requests().back().GetWord(0), id);
    }
    EXPECT_EQ(Requests(cmdGetFmiTexts), 0);
}

TEST_F(ModuleTransferTest, Protocol3AcceptsAnyFormAndProtocol4OnlyTheTypesOwn)
{
    TeachStore();
    const uint16_t id = uint16_t(MakeModuleId(mtGJE, 1));
    store.Modules[id].ModuleData = ModuleData(id, "Eins", "One", {});
    // The master answers cmdGetModule with another command (every try).
    // (faults take the next frames in order: the info reply goes as it is,
    // then every try of cmdGetModule is answered with the HVQ form)
    auto answerWithAnotherForm = [&](int tries) {
        Master().InjectFault({TFaultKind::Delay, 0}, 1);
        Master().InjectFault({TFaultKind::WrongCommand, 0, 2, uint16_t(cmdFirstModuleForm + int(mtHVQ))}, tries);
    };
    UseProtocol(TVersion(3, 0));
    answerWithAnotherForm(1);
    TModule read(id);
    ReceiveModuleFromMaster(*link, read, progress);
    EXPECT_EQ(read.Name1, "Eins");

    UseProtocol(TVersion(4, 0));
    answerWithAnotherForm(3);
    TModule other(id);
    EXPECT_EQ(Failure([&] { ReceiveModuleFromMaster(*link, other, progress); }).rfind("comm: ", 0), 0u);
    EXPECT_EQ(other.Name1, "");
}

TEST_F(ModuleTransferTest, Protocol3DoesNotTakeARefusalForAForm)
{
    TeachStore();
    UseProtocol(TVersion(3, 0));
    const uint16_t id = uint16_t(MakeModuleId(mtGJE, 1));
    store.Modules[id].SerialNumber = 9;   // known, but no module data: cmdGetModule is refused
    TModule read(id);
    EXPECT_EQ(Failure([&] { ReceiveModuleFromMaster(*link, read, progress); }),
              "comm: " + ProtocolErrorText(peInvalidModule));
    EXPECT_EQ(read.SerialNumber, 9u);   // what was read before the failure stays
}

TEST_F(ModuleTransferTest, GJF2TextsAreNotAskedOfMastersBelow600)
{
    TeachStore();
    UseProtocol(TVersion(5, 0));
    const TModule sent = Gjf2();
    SendModuleToMaster(*link, sent, progress);
    TModule read(sent.GetId());
    ReceiveModuleFromMaster(*link, read, progress);
    EXPECT_EQ(Requests(cmdGetFmiTexts), 0);
    EXPECT_EQ(read.FmiTexts, TModule(sent.GetId()).FmiTexts);
    EXPECT_EQ(read.DitherFrequency, 100);   // the GJF2 form carries names only
}

TEST_F(ModuleTransferTest, RefusalsOfTheMaster)
{
    // The master refuses the FMI texts of the second language while told to.
    bool refuseTexts = false;
    Master().AddHandler([&](const TIDPMsg& request) -> std::optional<TIDPMsg> {
        if (!refuseTexts || request.GetCommand() != cmdGetFmiTexts || request.GetWord(18) != 1)
            return std::nullopt;
        TIDPMsg error(cmdError);
        error.SetWord(0, peGetNotAllowed);
        return error;
    });
    TeachStore();
    const TModule gjf2 = Gjf2();
    TModule read(gjf2.GetId());
    // Unknown module: the plain info request fails with the master's text.
    EXPECT_EQ(Failure([&] { ReceiveModuleFromMaster(*link, read, progress); }),
              "comm: " + ProtocolErrorText(peInvalidModule));

    // Known but its module refused: the code-carrying request's own text.
    store.Modules[uint16_t(gjf2.GetId())].SerialNumber = 1;
    EXPECT_EQ(Failure([&] { ReceiveModuleFromMaster(*link, read, progress); }),
              "get: An error occured when receiving module.");

    // The texts of language 2 refused: those of language 1 are in already.
    SendModuleToMaster(*link, gjf2, progress);
    refuseTexts = true;
    EXPECT_EQ(Failure([&] { ReceiveModuleFromMaster(*link, read, progress); }),
              "get: An error occured when receiving FMI texts.");
    EXPECT_EQ(read.FmiTexts[0][0], "Über Bereich");
    EXPECT_EQ(read.FmiTexts[5][1], TModule(gjf2.GetId()).FmiTexts[5][1]);

    // The master refuses to take a module: three tries, then its text.
    Master().InjectFault({TFaultKind::ErrorReply, 0, 2, peSendNotAllowed}, 3);
    EXPECT_EQ(Failure([&] { SendModuleToMaster(*link, gjf2, progress); }),
              "comm: " + ProtocolErrorText(peSendNotAllowed));
}

TEST_F(ModuleTransferTest, ShortRepliesAreInvalidData)
{
    // A master that answers with replies cut short.
    Master().AddHandler([](const TIDPMsg& request) -> std::optional<TIDPMsg> {
        switch (request.GetCommand()) {
        case cmdGetModuleInfo: {
            TIDPMsg info(cmdModuleInfo);
            info.SetDataLength(request.GetWord(0) == MakeModuleId(mtGJA, 0) ? 8 : 12);
            return info;
        }
        case cmdGetModule: {
            TIDPMsg module(cmdModule);
            module.SetWord(0, request.GetWord(16));
            module.SetDataLength(40);   // an HVQ needs 54
            return module;
        }
        default:
            return std::nullopt;
        }
    });
    TModule gja(MakeModuleId(mtGJA, 0));
    EXPECT_EQ(Failure([&] { ReceiveModuleFromMaster(*link, gja, progress); }), "comm: Invalid data");
    TModule hvq = Hvq();
    const TModule before = hvq;
    EXPECT_EQ(Failure([&] { ReceiveModuleFromMaster(*link, hvq, progress); }), "comm: Invalid data");
    EXPECT_EQ(hvq.Name1, before.Name1);
    EXPECT_EQ(hvq.CycleTime, before.CycleTime);
}

TEST_F(ModuleTransferTest, AbortBetweenSteps)
{
    // The user aborts while the module message is with the master (seen before the store answers).
    bool abortOnModule = false;
    Master().AddHandler([&](const TIDPMsg& request) -> std::optional<TIDPMsg> {
        if (abortOnModule && request.GetCommand() == cmdModule)
            progress.Abort();
        return std::nullopt;
    });
    TeachStore();
    const TModule sent = Gjf2();

    // Aborted before anything: nothing is sent.
    progress.Abort();
    EXPECT_EQ(Failure([&] { SendModuleToMaster(*link, sent, progress); }), "cancelled: Transmission aborted");
    EXPECT_TRUE(Master().Requests().empty());
    progress.Restart();

    // Aborted while the module message is on its way: it is acknowledged, the texts do not go.
    abortOnModule = true;
    EXPECT_EQ(Failure([&] { SendModuleToMaster(*link, sent, progress); }), "cancelled: Transmission aborted");
    EXPECT_EQ(store.ModulesReceived, 1);
    EXPECT_EQ(store.FmiTextsReceived, 0);
    progress.Restart();

    // Aborted once the names are in (the status line shows them): no texts are asked.
    progress.OnMessage = [&](const std::string&) { progress.Abort(); };
    TModule read(sent.GetId());
    EXPECT_EQ(Failure([&] { ReceiveModuleFromMaster(*link, read, progress); }), "cancelled: Transmission aborted");
    EXPECT_EQ(read.Name1, "Motor");
    EXPECT_EQ(Requests(cmdGetFmiTexts), 0);
}

TEST_F(ModuleTransferTest, AbortTakenDuringAnyRequestOfTheModuleReadsEndsThem)
{
    // The reads of an application's modules (a measuring start reads them
    // alone): an abort taken during any of their requests, the last one
    // included, asks for nothing more and ends them.
    int abortAt = 0;
    int seen = 0;
    size_t requestsAtAbort = 0;
    Master().AddHandler([&](const TIDPMsg&) -> std::optional<TIDPMsg> {
        if (++seen == abortAt) {
            progress.Abort();
            requestsAtAbort = Master().Requests().size();
        }
        return std::nullopt;
    });
    TeachStore();
    SendModuleToMaster(*link, Hvq(), progress);
    SendModuleToMaster(*link, Gjf2(), progress);
    TApplInfo appl;
    appl.AddModule(Hvq().GetId());
    appl.AddModule(Gjf2().GetId());
    seen = 0;
    ReceiveApplicationModules(*link, appl, progress);
    const int total = seen;
    ASSERT_GE(total, 5);
    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE("abort during request " + std::to_string(k) + " of " + std::to_string(total));
        progress.Restart();
        seen = 0;
        abortAt = k;
        EXPECT_EQ(Failure([&] { ReceiveApplicationModules(*link, appl, progress); }),
                  "cancelled: Transmission aborted");
        abortAt = 0;
        EXPECT_EQ(Master().Requests().size(), requestsAtAbort);
    }
}
