// A key pressed as the platform delivers it (xdotool on the X screen of the
// window-manager tests) while the tool waits in a nested event loop with no
// progress window up: a pause that keeps the windows painted, and the wait
// for the master's reply to a request made from a window of its own (the
// master-module emulator on a pseudo-terminal). The key acts on nothing
// during the wait; it is not lost either, and acts once the wait has ended.

#include "ToolTestEnvironment.h"

#include "PtyMasterEmulator.h"
#include "SettledWindow.h"
#include "WaitUntil.h"
#include "X11Window.h"

#include "desktop/WaitProcessingMessages.h"
#include "link/ComInterface.h"
#include "model/IDPCommands.h"

#include <QAbstractNativeEventFilter>
#include <QKeyEvent>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <chrono>
#include <future>
#include <memory>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

// A small window that notes each key it gets, and whether a wait ran then.
class TKeyRecorder : public QWidget {
public:
    explicit TKeyRecorder(const bool& waiting) : waiting_(waiting)
    {
        setFocusPolicy(Qt::StrongFocus);
        resize(240, 120);
    }
    struct TKey {
        int Key;
        bool DuringTheWait;
    };
    std::vector<TKey> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back({event->key(), waiting_}); }

private:
    const bool& waiting_;
};

// What the program takes from its X11 connection: whether it took a key press
// during the wait, and a mark the test sends itself after the key. The X
// server hands a client its events in order, and the program takes them in
// that order: once the mark is taken, a key taken meanwhile has been taken
// before it.
class TTakenEvents : public QAbstractNativeEventFilter {
public:
    TTakenEvents(const bool& waiting, xcb_atom_t mark) : waiting_(waiting), mark_(mark) {}
    bool keyTakenDuringTheWait = false;
    bool markTaken = false;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7F) {
        case XCB_KEY_PRESS:
            if (waiting_)
                keyTakenDuringTheWait = true;
            return false;
        case XCB_CLIENT_MESSAGE:
            if (reinterpret_cast<const xcb_client_message_event_t*>(event)->type != mark_)
                return false;
            markTaken = true;
            return true;
        default:
            return false;
        }
    }

private:
    const bool& waiting_;
    xcb_atom_t mark_;
};

// The mark, sent to the program's own window after the key.
void SendMark(const QWidget& window, xcb_atom_t mark)
{
    xcb_connection_t* connection = X11Connection();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window.winId());
    event.type = mark;
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

enum class TWait { Pause, ReplyOfTheMaster };

constexpr int Baud = 57600;
// The pause's steps: each a wait of its own, repeated until the mark is taken.
constexpr int PauseStepMs = 20;

} // namespace

Q_DECLARE_METATYPE(TWait)

class NestedWaitKeysTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void aKeyDuringAWaitActsOnceTheWaitHasEnded_data()
    {
        QTest::addColumn<TWait>("wait");
        QTest::newRow("pause") << TWait::Pause;
        QTest::newRow("reply of the master") << TWait::ReplyOfTheMaster;
    }

    void aKeyDuringAWaitActsOnceTheWaitHasEnded()
    {
        QFETCH(TWait, wait);
        if (!UnderWindowManager())
            QSKIP("keys as the platform delivers them need the X screen of the window-manager tests");

        bool waiting = false;
        TKeyRecorder window(waiting);
        window.show();
        QVERIFY(Settled(window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.setFocus();

        const xcb_atom_t mark = X11Atom(X11Connection(), "VEXA_TEST_AFTER_THE_KEY");
        TTakenEvents taken(waiting, mark);
        qApp->installNativeEventFilter(&taken);
        const auto removeFilter = qScopeGuard([&] { qApp->removeNativeEventFilter(&taken); });

        // The key is pressed from inside the wait; once xdotool has ended
        // (the X server has taken the key), the mark follows it.
        QProcess xdotool;
        bool pressed = false;
        QObject::connect(&xdotool, &QProcess::finished, &window, [&] { SendMark(window, mark); });
        const auto press = [&] {
            pressed = true;
            xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("x")});
        };

        if (wait == TWait::Pause) {
            waiting = true;
            QTimer::singleShot(0, &window, press);
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (!taken.markTaken && std::chrono::steady_clock::now() < until)
                WaitProcessingMessages(PauseStepMs);
            waiting = false;
        } else {
            // The master answers once the mark is taken.
            std::promise<void> marked;
            std::shared_future<void> markedFuture = marked.get_future().share();
            bool told = false;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, &window, [&] {
                if (taken.markTaken && !told) {
                    told = true;
                    marked.set_value();
                }
            });
            watch.start(PauseStepMs);
            TPtyMasterEmulator emulator(true);
            emulator.Emulator().AddHandler([&, asked = false](const TIDPMsg& request) mutable -> std::optional<TIDPMsg> {
                if (request.GetCommand() != cmdIdentify || asked)
                    return std::nullopt;
                asked = true;
                QMetaObject::invokeMethod(&window, press, Qt::QueuedConnection);
                markedFuture.wait_for(std::chrono::minutes(1));
                return std::nullopt;
            });
            emulator.Emulator().SetBaudRate(Baud);
            emulator.Start();
            SettingsStore().setValue("Communication/ComPort", QString::fromStdString(emulator.SlavePath()));
            SettingsStore().setValue("Communication/BaudRate", Baud);
            const std::unique_ptr<TComInterface> link = TComInterface::CreateOnSerialPort(SettingsStore(), true);
            QVERIFY(link->IsOpen());
            waiting = true;
            const TIDPMsg* reply = link->SendAndWait(TIDPMsg(cmdIdentify), 120'000, false);
            waiting = false;
            if (!told)
                marked.set_value();
            QVERIFY(reply);
            QCOMPARE(reply->GetCommand(), uint16_t(cmdIdentifyReply));
        }

        QVERIFY(pressed);
        QVERIFY(xdotool.state() == QProcess::NotRunning || xdotool.waitForFinished(60000));
        QCOMPARE(xdotool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(xdotool.exitCode(), 0);
        QVERIFY2(taken.markTaken, "the mark after the key was not taken within the wait");
        QVERIFY2(!taken.keyTakenDuringTheWait, "the program took the key during the wait");
        // The key waited: it acts now, once.
        QVERIFY(ProcessEventsUntil([&] { return !window.keys.empty(); }, 60000));
        QCOMPARE(window.keys.size(), size_t(1));
        QCOMPARE(window.keys.front().Key, int(Qt::Key_X));
        QVERIFY(!window.keys.front().DuringTheWait);
        QVERIFY(interaction_->shown.empty());
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(NestedWaitKeysTest)
#include "NestedWaitKeysTest.moc"
