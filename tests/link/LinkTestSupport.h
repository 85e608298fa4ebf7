#pragma once
// Shared pieces of the link tests: the Qt application object, a user interaction
// that records what the link would show, and a link on the fake port with the
// master-module emulator at the other end.

#include "FakeMasterConnection.h"
#include "TempDir.h"

#include "link/ComInterface.h"
#include "link/FakeLinkPort.h"
#include "link/VirtualClock.h"
#include "model/UserInteraction.h"

#include <QCoreApplication>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vexa::test {

void EnsureQtApplication();

// Records every message box and answers with its default button.
class RecordingUserInteraction : public UserInteraction {
public:
    int ShowMessageBox(const std::string& text, TMsgKind kind, unsigned buttons, int, int defaultButton) override
    {
        Messages.push_back(text);
        Kinds.push_back(kind);
        return DefaultButtonResult(buttons, defaultButton);
    }
    void SetBusy(bool) override {}
    std::vector<std::string> Messages;
    std::vector<TMsgKind> Kinds;
};

struct TLinkSetup {
    int32_t ToolBaud = 57600;
    int32_t MasterBaud = 57600;
    QString ComPort = QStringLiteral("1");
    TPortOpenResult OpenResult = TPortOpenResult::Opened;
    bool Silent = false;
};

class FakeLinkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void Make(const TLinkSetup& setup = {});
    // A setting written before the link is made.
    void SetSetting(const char* name, const QVariant& value);

    TMasterEmulator& Master() { return master->Emulator(); }
    int64_t NowMs() const { return clock.NowUs() / 1000; }

    TempDir dir;
    std::unique_ptr<QSettings> settings;
    TVirtualClock clock;
    RecordingUserInteraction ui;
    TFakeLinkPort* port = nullptr;
    std::unique_ptr<TComInterface> link;
    std::unique_ptr<TFakeMasterConnection> master;
};

} // namespace vexa::test
