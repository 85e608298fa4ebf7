#pragma once
// The GoogleTest side of the fake link (FakeLink.h): the Qt application object,
// a scripted user at the message boxes, and the helpers the tests of the link
// and of what is built on it share.

#include "FakeLink.h"
#include "ScriptedUserInteraction.h"

#include "model/Exceptions.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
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

    ScriptedUserInteraction ui;
};

} // namespace vexa::test
