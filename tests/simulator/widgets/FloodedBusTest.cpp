// The simulator program (with a GJA) under a flood of valid frames, far more
// than its node of the bus holds, on a bus it hosts and on a bus another
// process hosts: its node loses frames and notes it, and once the flood has
// ended and the simulator has caught up (its keep-alive says the bus is
// quiet), the GJA answers the master's identity request.
#include "CanMaster.h"
#include "ForeignBusHost.h"
#include "NodeLossNote.h"
#include "PlainBusNode.h"
#include "SimulatorProgram.h"
#include "WaitUntil.h"

#include "SimWindowTestSupport.h"
#include "model/ApplInfo.h"
#include "model/ModuleTypes.h"

#include <QtTest>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

using namespace vexa;

namespace {

using Clock = std::chrono::steady_clock;

// The GJA at address 0 answers the identity request for object 0 with this frame.
constexpr uint32_t GjaIdentityId = 11;
// The simulator's keep-alive frame, written after 100 ms of a quiet bus.
constexpr uint32_t KeepAliveId = 940;
// A valid frame that no module takes, as a flood sends it.
constexpr char FloodFrame[] = "1999##01\n";
// How long the flood goes on after the simulator's node has first lost a
// frame: longer than the simulator takes to read what its node holds.
constexpr auto FloodAfterLoss = std::chrono::seconds(2);

} // namespace

class FloodedBusTest : public QObject {
    Q_OBJECT

private slots:
    void init() { simulator_ = std::make_unique<test::TSimulatorProgram>(QStringLiteral(VEXA_SIM_PROGRAM)); }

    void cleanup() { simulator_.reset(); }

    void aFloodOnTheBusItHostsCostsFramesNotTheBus()
    {
        const quint16 port = test::FreeTcpPort();
        const QString url = test::TestBusUrl(port);
        StartSimulatorOn(url);
        test::TCanMaster master(url);
        QVERIFY(AwaitKeepAlive(master));
        // Another local user's connection that writes as fast as the host takes it.
        const int sender = test::JoinBusAsPlainNode(port);
        QVERIFY(sender >= 0);
        const std::string burst = (QByteArray("can0:") + FloodFrame).repeated(10000).toStdString();
        const bool flooded = Flood(master, [&] { return test::WriteToBus(sender, burst); });
        ::close(sender);
        QVERIFY2(flooded, qPrintable(simulator_->DebugLog().right(500)));
        QVERIFY(AnsweredAfterTheFlood(master));
    }

    void aFloodOnTheBusItJoinedCostsFramesNotTheBus()
    {
        test::TForeignBusHost host;
        StartSimulatorOn(host.Url());
        test::TCanMaster master(host.Url());
        QVERIFY(host.AwaitNodes(2));
        QVERIFY(AwaitKeepAlive(master));
        const QByteArray burst = QByteArray(FloodFrame).repeated(10000);
        const bool flooded = Flood(master, [&] {
            host.WriteToNodes(burst);
            return host.AwaitSent();
        });
        QVERIFY2(flooded, qPrintable(simulator_->DebugLog().right(500)));
        QVERIFY(AnsweredAfterTheFlood(master));
    }

private:
    // The simulator with a GJA at address 0 on the bus at `url`.
    void StartSimulatorOn(const QString& url)
    {
        const QString application = simulator_->HomeFile(QStringLiteral("gja.idt"));
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJA, 0));
        appl.SaveToFile(application.toStdString());
        QVERIFY(simulator_->Start(url, {application}));
        QVERIFY(simulator_->AwaitRun());
    }

    // Whether the master hears the simulator's keep-alive within a few seconds.
    static bool AwaitKeepAlive(test::TCanMaster& master)
    {
        return master.Connected() && master.AwaitAnswer(KeepAliveId, test::EventWaitMs, master.Mark()).has_value();
    }

    // Floods the bus with `sendBurst` until the simulator's node has lost a
    // frame, and on for FloodAfterLoss; the master keeps nothing of it. False
    // when a burst failed or the node lost nothing within half a minute.
    bool Flood(test::TCanMaster& master, const std::function<bool()>& sendBurst)
    {
        master.Peer().SetKeepReceived(false);
        const auto giveUp = Clock::now() + std::chrono::seconds(30);
        std::optional<Clock::time_point> end;
        bool sent = true;
        while (sent && (end ? Clock::now() < *end : Clock::now() < giveUp)) {
            sent = sendBurst();
            if (!end && test::HasNodeLossNote(simulator_->DebugLog().split(QLatin1Char('\n'))))
                end = Clock::now() + FloodAfterLoss;
        }
        master.Peer().ClearReceived();
        master.Peer().SetKeepReceived(true);
        return sent && end && simulator_->Running();
    }

    // Whether the GJA answers one identity request once the simulator has
    // caught up with the flood: it writes its keep-alive on a quiet bus.
    static bool AnsweredAfterTheFlood(test::TCanMaster& master)
    {
        // The frames of the flood still on their way are no quiet bus.
        if (!master.AwaitAnswer(KeepAliveId, 6 * test::EventWaitMs, master.Mark()))
            return false;
        const size_t from = master.Mark();
        master.RequestIdentity(0);
        return master.AwaitAnswer(GjaIdentityId, test::EventWaitMs, from).has_value();
    }

    std::unique_ptr<test::TSimulatorProgram> simulator_;
};

VEXA_SIM_WINDOW_TEST_MAIN(FloodedBusTest)

#include "FloodedBusTest.moc"
