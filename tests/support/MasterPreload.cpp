/*
 * Fills a TWholeMaster by sending an application through the tool's own send path to an emulator
 * on an in-process fake line. The emulator is taught with the master's stores, so after the send
 * they hold what arrived.
 */
#include "MasterPreload.h"

#include "FakeMasterConnection.h"

#include "link/ApplicationSend.h"
#include "link/CommProgress.h"
#include "link/ComInterface.h"
#include "link/FakeLinkPort.h"
#include "link/VirtualClock.h"
#include "model/ApplInfo.h"

#include <QSettings>
#include <QTemporaryDir>

namespace vexa::test {

void PreloadMaster(const std::string& applicationFile, TWholeMaster& master)
{
    TApplInfo appl;
    appl.LoadFromFile(applicationFile, false);
    PreloadMaster(appl, master);
}

void PreloadMaster(TApplInfo& appl, TWholeMaster& master)
{
    // Set before teaching, because TeachWholeMaster copies OsId and Protocol into the emulator's
    // identity and the stores.
    const TMasterReport typed = MasterOfType(static_cast<TModuleType>(appl.GetMasterType()));
    master.Report.OsId = typed.OsId;
    master.Report.Protocol = typed.Protocol;

    // Only gives the link a COM port setting; the directory and file go away when this returns.
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Communication/ComPort"), QStringLiteral("1"));
    TVirtualClock clock;
    auto port = std::make_unique<TFakeLinkPort>(clock);
    TFakeLinkPort& line = *port;
    TComInterface link(std::move(port), settings, true);
    TFakeMasterConnection connection(line);
    TeachWholeMaster(connection.Emulator(), master);
    THeadlessCommProgress progress;
    SendApplicationToMaster(link, appl, progress, {});
}

} // namespace vexa::test
