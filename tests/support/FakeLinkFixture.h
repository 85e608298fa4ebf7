#pragma once
// A link on the fake port with the master-module emulator at the other end, for
// the tests of the link and of what is built on it: the Qt application object,
// a temporary settings file, a scripted user at the message boxes, and the
// helpers those tests share.

#include "FakeMasterConnection.h"
#include "ScriptedUserInteraction.h"
#include "TempDir.h"

#include "link/ComInterface.h"
#include "link/FakeLinkPort.h"
#include "link/VirtualClock.h"
#include "model/Exceptions.h"

#include <QCoreApplication>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vexa::test {

// The link's port and timers need an application object; one per program.
inline void EnsureQtApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "vexa_link_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// The text of the ECommError that fn raises, or "(nothing raised)".
inline std::string RaisedText(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const ECommError& e) {
        return e.Message();
    }
    return "(nothing raised)";
}

struct TLinkSetup {
    int32_t ToolBaud = 57600;
    int32_t MasterBaud = 57600;
    QString ComPort = QStringLiteral("1");
    TPortOpenResult OpenResult = TPortOpenResult::Opened;
    bool Silent = false;
};

class FakeLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        settings = std::make_unique<QSettings>(QString::fromStdString(dir.File("settings.ini")), QSettings::IniFormat);
    }
    void TearDown() override
    {
        master.reset();
        link.reset();
    }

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
    ScriptedUserInteraction ui;
    TFakeLinkPort* port = nullptr;
    std::unique_ptr<TComInterface> link;
    std::unique_ptr<TFakeMasterConnection> master;
};

} // namespace vexa::test
