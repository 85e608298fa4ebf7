#pragma once
// The GoogleTest side of the fake link (FakeLink.h): the Qt application object,
// a scripted user at the message boxes, and the helpers the tests of the link
// and of what is built on it share.

#include "FakeLink.h"
#include "ScriptedUserInteraction.h"
#include "StreamReceiver.h"

#include "model/Exceptions.h"
#include "model/IDPCommands.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

// A module-status request for module 0x0120: a short request the emulator
// answers at once.
inline TIDPMsg StatusRequest()
{
    TIDPMsg msg(cmdGetModuleStatus);
    msg.SetWord(0, 0x0120);
    return msg;
}

// The link tests' fixture: the fake link with a scripted user at the message
// boxes; each test makes the link it needs.
class FakeLinkTest : public ::testing::Test, public TFakeLink {
protected:
    void SetUp() override { EnsureQtApplication(); }
    void TearDown() override
    {
        master.reset();
        link.reset();
    }

    // An identification started while measuring's request waited (to ask
    // again, or after its stop) took over: other got the master's reply whole
    // as its own, measuring was asked only once, no try was repeated and the
    // link is idle.
    void ExpectIdentifyTookOver(const StreamReceiver& other)
    {
        EXPECT_EQ(other.errors, std::vector<int>{});
        ASSERT_EQ(other.messages.size(), 1u);
        const TIDPMsg& reply = other.messages.front();
        EXPECT_EQ(reply.GetCommand(), cmdIdentifyReply);
        EXPECT_EQ(reply.GetDataLength(), 23);
        EXPECT_EQ(reply.GetWord(2), Master().Identity.OsId);
        EXPECT_EQ(Master().RequestCount(cmdGetMeasValues), 1);
        EXPECT_EQ(link->RetryCount(), 0u);
        EXPECT_EQ(link->State(), lsIdle);
    }

    ScriptedUserInteraction ui;
};

} // namespace vexa::test
