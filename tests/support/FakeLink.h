#pragma once
// A link on the fake port with the master-module emulator at the other end, on
// a virtual clock, with its settings in a temporary file: what the tests of the
// link, of the code sends and of the link's dialogs talk to.

#include "FakeMasterConnection.h"
#include "TempDir.h"

#include "link/ComInterface.h"
#include "link/FakeLinkPort.h"
#include "link/VirtualClock.h"

#include <QSettings>

#include <memory>
#include <vector>

namespace vexa::test {

struct TLinkSetup {
    int32_t ToolBaud = 57600;
    int32_t MasterBaud = 57600;
    QString ComPort = QStringLiteral("1");
    TPortOpenResult OpenResult = TPortOpenResult::Opened;
    bool Silent = false;
};

class TFakeLink {
public:
    TFakeLink()
        : settings(std::make_unique<QSettings>(QString::fromStdString(dir.File("settings.ini")), QSettings::IniFormat))
    {
    }
    ~TFakeLink()
    {
        master.reset();
        link.reset();
        endedLinks.clear();
    }
    TFakeLink(const TFakeLink&) = delete;
    TFakeLink& operator=(const TFakeLink&) = delete;

    // Makes the link (which opens its port at once) and the master behind it.
    void Make(const TLinkSetup& setup = {})
    {
        SetSetting("BaudRate", setup.ToolBaud);
        SetSetting("ComPort", setup.ComPort);
        auto fake = std::make_unique<TFakeLinkPort>(clock);
        fake->SetOpenResult(setup.OpenResult);
        port = fake.get();
        link = std::make_unique<TComInterface>(std::move(fake), *settings, setup.Silent);
        master = std::make_unique<TFakeMasterConnection>(*port);
        Master().SetBaudRate(setup.MasterBaud);
    }
    // The tool ends without a word to the master (killed, crashed, its power
    // gone) and starts again: the ended link lets go of its port as an ending
    // process does, and a new link opens the same line, on which the master
    // goes on with whatever it was doing.
    void MakeLinkOfARestartedTool()
    {
        link->DisconnectEvents();
        link->Port().Close();
        endedLinks.push_back(std::move(link));
        auto fake = std::make_unique<TFakeLinkPort>(clock);
        port = fake.get();
        link = std::make_unique<TComInterface>(std::move(fake), *settings, true);
        master->MoveTo(*port);
    }
    // A setting written before the link is made.
    void SetSetting(const char* name, const QVariant& value)
    {
        settings->setValue(QStringLiteral("Communication/") + QLatin1String(name), value);
    }

    TMasterEmulator& Master() { return master->Emulator(); }
    int64_t NowMs() const { return clock.NowUs() / 1000; }

    TempDir dir;
    std::unique_ptr<QSettings> settings;
    TVirtualClock clock;
    TFakeLinkPort* port = nullptr;
    std::unique_ptr<TComInterface> link;
    std::unique_ptr<TFakeMasterConnection> master;
    // Links of tools that ended (their ports closed, kept for the clock's sake).
    std::vector<std::unique_ptr<TComInterface>> endedLinks;
};

} // namespace vexa::test
