// The transfers whose requests carry the application code, against the
// master-module emulator on the fake port, with a master that takes none of
// the codes the table holds: an abort taken while one of the code's tries is
// under way ends the transfer there, with no further try and no question for
// a code.

#include "MasterCodeCheck.h"
#include "MasterIdentities.h"
#include "MasterLogStore.h"
#include "MasterModuleStore.h"
#include "TransferFixture.h"

#include "link/ErrorLogTransfer.h"
#include "link/ModuleTransfer.h"
#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"
#include "model/ErrorLog.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

class RefusedCodeAbortTest : public TransferFixture<TMasterLogStore> {
protected:
    void SetUp() override
    {
        TransferFixture::SetUp();
        // The user aborts while the abortAtTry-th request of abortOn is under way.
        Master().AddHandler([this](const TIDPMsg& request) -> std::optional<TIDPMsg> {
            if (request.GetCommand() == abortOn && ++tries == abortAtTry)
                progress.Abort();
            return std::nullopt;
        });
        TeachCodeCheck(Master(), check);
        TeachModuleCommands(Master(), modules);
        TeachLogCommands(Master(), store);
        TMasterReport report = MasterOfType(mtHVQ);
        report.Protocol = TVersion(6, 3);
        Master().SetAnswer(cmdIdentify, IdentifyReplyOf(report));
        ConnectedIdpVersion = report.Protocol;
        store.Protocol = modules.Protocol = report.Protocol;

        // A GJF2 the master knows, with texts in both languages.
        TModule gjf2(MakeModuleId(mtGJF2, 1));
        gjf2.Name1 = "Motor";
        gjf2.FmiTexts[0][0] = "Open circuit";
        SendModuleToMaster(*link, gjf2, progress);
        module = gjf2.GetId();

        // The master's code is none of the table's: slot 0 (no code), Alpha, Beta.
        check.Code = "Gamma";
        TAppCodeList codes;
        codes.Add("Alpha");
        codes.Add("Beta");
        AppCodeTable.FillFromCodes(codes);
    }

    TMasterCodeCheck check;
    TMasterModuleStore modules;
    int32_t module = 0;
    uint16_t abortOn = 0;
    int abortAtTry = 0;
    int tries = 0;
};

struct TCodeTransfer {
    const char* Name;
    // The request that carries the code.
    uint16_t Command;
    std::function<void(TComInterface&, TCommProgress&, int32_t module)> Run;
};

} // namespace

TEST_F(RefusedCodeAbortTest, AnAbortDuringATryOfTheRefusedCodeEndsTheTransfer)
{
    const std::vector<TCodeTransfer> transfers = {
        {"module read", cmdGetModule,
         [](TComInterface& link, TCommProgress& progress, int32_t id) {
             TModule read(id);
             ReceiveModuleFromMaster(link, read, progress);
         }},
        {"module texts read", cmdGetFmiTexts,
         [](TComInterface& link, TCommProgress& progress, int32_t id) {
             TModule read(id);
             ReceiveModuleFromMaster(link, read, progress);
         }},
        {"error log read", cmdGetLog,
         [](TComInterface& link, TCommProgress& progress, int32_t) {
             TErrorLog log;
             ReceiveErrorLogFromMaster(link, log, progress);
         }},
        {"error log clear", cmdClearLog,
         [](TComInterface& link, TCommProgress& progress, int32_t) {
             ClearLogInMaster(link, mlErrorLog, progress);
         }},
    };
    // The current code, then each slot of the table.
    const int codeTries = 1 + AppCodeTable.AppCodeCount();
    for (const TCodeTransfer& transfer : transfers) {
        check.CommandsWithCode = {transfer.Command};
        abortOn = transfer.Command;
        for (int k = 1; k <= codeTries; ++k) {
            SCOPED_TRACE(std::string(transfer.Name) + ", abort during try " + std::to_string(k));
            progress.Restart();
            codeEntry.askedForAnyCode = 0;
            tries = 0;
            abortAtTry = k;
            const int before = Requests(transfer.Command);
            EXPECT_EQ(Failure([&] { transfer.Run(*link, progress, module); }), "cancelled: Transmission aborted");
            EXPECT_EQ(Requests(transfer.Command) - before, k);
            EXPECT_EQ(codeEntry.askedForAnyCode, 0);
            EXPECT_TRUE(user.boxes.empty());
        }
    }
    EXPECT_TRUE(store.Clears.empty());
}
