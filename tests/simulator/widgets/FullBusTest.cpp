// The simulator on a virtual bus whose host (the bus peer program) is full:
// every place is taken by a node, and the host closes each further
// connection as soon as it has taken it. The simulator's opening succeeds and
// ends at once: it is a loss, the light shows it, the tries go on, and once a
// place frees the simulator is on the bus. Both for the program started on
// the full bus and for the window whose light is clicked twice (stopped, and
// started again) while the bus is full.
#include "CanBusPeer.h"
#include "CanPeerProgram.h"
#include "PlainBusNode.h"
#include "SimulatorProgram.h"
#include "WaitUntil.h"

#include "SimWindowTestSupport.h"
#include "platform/can/virtualbus/VirtualBusHost.h"
#include "simulator/CanBinding.h"
#include "simulator/CanReopen.h"
#include "simulator/CanStart.h"
#include "simulator/KeepAlive.h"
#include "simulator/MainWindow.h"
#include "simulator/SimStatusBar.h"
#include "simulator/ThreadCAN.h"

#include <QtTest>

#include <memory>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace vexa;
using namespace vexa::sim;

namespace {

// The GJA at address 0 answers the identity request for object 0 with this frame.
constexpr uint32_t GjaIdentityId = 11;
// A new node is answered within this time of a place being free.
constexpr int AnswerAgainMs = 20000;
// The places freed: room for the simulator and a new node, whoever comes first.
constexpr size_t FreedPlaces = 8;

// Whether the host closes a new connection at once: it is full.
bool HostRefusesNewNodes(quint16 port)
{
    const int probe = test::JoinBusAsPlainNode(port);
    if (probe < 0)
        return true;
    pollfd wait{probe, POLLIN, 0};
    char byte = 0;
    const bool closed = ::poll(&wait, 1, test::EventWaitMs) == 1 && ::recv(probe, &byte, 1, 0) <= 0;
    ::close(probe);
    return closed;
}

void ClickLight(TMainWindow& window)
{
    TSimStatusBar* bar = window.StatusBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->PanelRect(LightPanel).center());
}

} // namespace

class FullBusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetSettingsProgram(QStringLiteral("VEXAsimulate")); }

    void init()
    {
        if (!test::AllowOpenFiles(TVirtualBusHost::MaxNodes + 300))
            QSKIP("this process may not open enough files");
        QVERIFY(test::OpenCase(interaction_));
        port_ = test::FreeTcpPort();
        url_ = test::TestBusUrl(port_);
        host_ = std::make_unique<test::TCanPeerProgram>(QStringLiteral(VEXA_CAN_PEER_PROGRAM),
                                                        QStringList{QStringLiteral("--bus"), url_, QStringLiteral("--quiet")});
        QVERIFY(host_->AwaitReady());
        // The host itself is a node of its bus.
        for (size_t i = 1; i < TVirtualBusHost::MaxNodes; ++i) {
            const int node = test::JoinBusAsPlainNode(port_);
            QVERIFY(node >= 0);
            // The programs started later do not hold it: a place freed here is free.
            ::fcntl(node, F_SETFD, FD_CLOEXEC);
            nodes_.push_back(node);
        }
        QVERIFY(test::WaitUntil([&] { return HostRefusesNewNodes(port_); }));
    }

    void cleanup()
    {
        newNode_.reset();
        simulator_.reset();
        FreePlaces(nodes_.size());
        host_.reset();
        test::CloseCase(interaction_);
    }

    void cleanupTestCase()
    {
        SettingsStore().clear();
        CloseSettingsStore();
    }

    // Started on the full bus, the program notes its opening's loss and tries
    // on; it joins once places free, and answers a new node.
    void aProgramStartedOnAFullBusJoinsOnceAPlaceFrees()
    {
        simulator_ = std::make_unique<test::TSimulatorProgram>(QStringLiteral(VEXA_SIM_PROGRAM));
        const QString application = test::SaveGjaApplication(simulator_->HomeFile(QStringLiteral("gja.idt")));
        QVERIFY(simulator_->Start(url_, {application}));
        QVERIFY(simulator_->AwaitRun());
        QVERIFY2(test::WaitUntil([&] { return simulator_->DebugLog().contains(url_ + QStringLiteral(" lost: ")); }),
                 qPrintable(simulator_->DebugLog()));
        FreePlaces(FreedPlaces);
        newNode_ = std::make_unique<test::TCanPeerProgram>(
            QStringLiteral(VEXA_CAN_PEER_PROGRAM),
            QStringList{QStringLiteral("--bus"), url_, QStringLiteral("--identity"), QStringLiteral("0"),
                        QStringLiteral("--every"), QStringLiteral("20")});
        QVERIFY(newNode_->AwaitReady());
        const bool answered = newNode_->AwaitFrame(GjaIdentityId, AnswerAgainMs);
        QVERIFY2(answered, qPrintable(simulator_->DebugLog().remove(QLatin1Char('\r'))));
    }

    // Stopped and started again by two clicks while the bus is full, the
    // light does not stay green: the opening has ended, the tries go on, and
    // it is green once the interface is on the bus again.
    void twoClicksOnTheLightWhileTheBusIsFull()
    {
        test::UseBus(url_);
        TMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.StartCanThread();
        ClickLight(window);
        QCOMPARE(window.CanState(), CanStopped);
        ClickLight(window);
        QTRY_COMPARE_WITH_TIMEOUT(window.CanState(), CanLost, test::EventWaitMs);
        FreePlaces(FreedPlaces);
        QTRY_VERIFY_WITH_TIMEOUT(window.CanState() == CanRunning && CanBus().IsOpen(), AnswerAgainMs);
        test::TCanBusPeer peer(url_);
        QVERIFY(peer.Connected());
        QVERIFY(peer.AwaitFrame([](const test::TPeerFrame& f) { return f.id == KeepAliveId; }, test::EventWaitMs));
        QCOMPARE(window.CanState(), CanRunning);
    }

private:
    void FreePlaces(size_t count)
    {
        for (size_t i = 0; i < count && !nodes_.empty(); ++i) {
            ::close(nodes_.back());
            nodes_.pop_back();
        }
    }

    std::unique_ptr<ScriptedUserInteraction> interaction_;
    std::unique_ptr<test::TCanPeerProgram> host_;
    std::unique_ptr<test::TCanPeerProgram> newNode_;
    std::unique_ptr<test::TSimulatorProgram> simulator_;
    std::vector<int> nodes_;
    quint16 port_ = 0;
    QString url_;
};

VEXA_SIM_WINDOW_TEST_MAIN(FullBusTest)

#include "FullBusTest.moc"
