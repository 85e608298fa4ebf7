#include "MasterPreload.h"

#include "FakeMasterConnection.h"
#include "MasterIdentities.h"

#include "link/ApplicationSend.h"
#include "link/CommProgress.h"
#include "link/ComInterface.h"
#include "link/FakeLinkPort.h"
#include "link/VirtualClock.h"
#include "model/ApplInfo.h"
#include "model/IDPCommands.h"

#include <QSettings>
#include <QTemporaryDir>

namespace vexa::test {

void TeachPreloadedMaster(TMasterEmulator& emulator, TMasterPreload& preload)
{
    emulator.Identity = preload.Identity;
    TeachCodeCheck(emulator, preload.Check);
    TeachApplicationCommands(emulator, preload.Application);
    TeachModuleCommands(emulator, preload.Modules);
    TeachChannelCommands(emulator, preload.Channels);
}

void PreloadMaster(const std::string& applicationFile, TMasterPreload& preload)
{
    TApplInfo appl;
    appl.LoadFromFile(applicationFile, false);
    const TMasterReport report = MasterOfType(static_cast<TModuleType>(appl.GetMasterType()));
    preload.Identity.ProtocolMajor = report.Protocol.Major();
    preload.Identity.ProtocolMinor = report.Protocol.Minor();
    preload.Identity.OsId = report.OsId;
    preload.Identity.HoldsApplication = false;
    preload.Check.Protocol = report.Protocol;
    preload.Check.CommandsWithCode = {cmdGetApplInfo,        cmdGetModuleList,  cmdGetChannelList,
                                      cmdGetModule,          cmdGetFmiTexts,    cmdGetChannel,
                                      cmdGetChannelFunction, cmdGetAdjustables, cmdSetValue};
    preload.Modules.Protocol = report.Protocol;

    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Communication/ComPort"), QStringLiteral("1"));
    TVirtualClock clock;
    auto port = std::make_unique<TFakeLinkPort>(clock);
    TFakeLinkPort& line = *port;
    TComInterface link(std::move(port), settings, true);
    {
        TFakeMasterConnection master(line);
        TeachPreloadedMaster(master.Emulator(), preload);
        THeadlessCommProgress progress;
        SendApplicationToMaster(link, appl, progress, {});
    }
    preload.Identity.HoldsApplication = true;
}

} // namespace vexa::test
