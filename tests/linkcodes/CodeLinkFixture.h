#pragma once
// A link on the fake port with the master-module emulator at the other end, a
// scripted user at the message boxes and at the code dialog, and the link's
// code globals starting empty.

#include "FakeMasterConnection.h"
#include "ScriptedAppCodeEntry.h"
#include "ScriptedUserInteraction.h"
#include "TempDir.h"

#include "link/ComInterface.h"
#include "link/FakeLinkPort.h"
#include "link/VirtualClock.h"
#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"

#include <QCoreApplication>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

namespace vexa::test {

class CodeLinkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "vexa_linkcodes_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
        KnownAppCodes.Clear();
        AppCodeTable = TAppCodeTable();
        settings = std::make_unique<QSettings>(QString::fromStdString(dir.File("settings.ini")), QSettings::IniFormat);
        auto fake = std::make_unique<TFakeLinkPort>(clock);
        port = fake.get();
        link = std::make_unique<TComInterface>(std::move(fake), *settings, false);
        master = std::make_unique<TFakeMasterConnection>(*port);
    }
    void TearDown() override
    {
        master.reset();
        link.reset();
    }

    TMasterEmulator& Master() { return master->Emulator(); }

    TempDir dir;
    ScriptedUserInteraction user;
    ScriptedAppCodeEntry codeEntry;
    std::unique_ptr<QSettings> settings;
    TVirtualClock clock;
    TFakeLinkPort* port = nullptr;
    std::unique_ptr<TComInterface> link;
    std::unique_ptr<TFakeMasterConnection> master;
};

} // namespace vexa::test
