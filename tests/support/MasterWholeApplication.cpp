/*
 * Wires all parts of a TWholeMaster into one emulator and adds an identify answer. Protocol
 * versions are copied from Report when this runs.
 */
#include "MasterWholeApplication.h"

#include "model/IDPCommands.h"

#include <optional>

namespace vexa::test {

void TeachWholeApplication(TMasterEmulator& emulator, TWholeMaster& master)
{
    // Copied only at teach time, so a later change to Report reaches these stores only when they
    // are taught again.
    master.Check.Protocol = master.Report.Protocol;
    // Requests of these commands carry the application code that the code check tests.
    master.Check.CommandsWithCode = {cmdGetApplInfo, cmdGetModuleList, cmdGetChannelList,     cmdGetModule,
                                     cmdGetFmiTexts, cmdGetChannel,    cmdGetChannelFunction, cmdGetAdjustables,
                                     cmdSetValue};
    master.Modules.Protocol = master.Report.Protocol;
    emulator.AddHandler([&master](const TIDPMsg& request) -> std::optional<TIDPMsg> {
        if (request.GetCommand() != cmdIdentify)
            return std::nullopt;
        TMasterReport report = master.Report;
        // A copy, so an arrived application info is reported without changing master.Report.
        report.HoldsApplication = report.HoldsApplication || master.Application.ApplInfoCommand != 0;
        return IdentifyReplyOf(report);
    });
    TeachDisplay(emulator, master.Display);
    TeachScreen(emulator, master.Screen);
    // Taught before the module commands, as MasterModuleStore.h requires.
    TeachCodeCheck(emulator, master.Check);
    TeachApplicationCommands(emulator, master.Application);
    TeachModuleCommands(emulator, master.Modules);
    TeachChannelCommands(emulator, master.Channels);
}

void TeachWholeMaster(TMasterEmulator& emulator, TWholeMaster& master)
{
    emulator.Identity.OsId = master.Report.OsId;
    emulator.Identity.ProtocolMajor = master.Report.Protocol.Major();
    emulator.Identity.ProtocolMinor = master.Report.Protocol.Minor();
    TeachWholeApplication(emulator, master);
}

} // namespace vexa::test
