// The simulator program joining a virtual bus that another process hosts (it
// took the port before the simulator started), with the bus peer program
// joined to the same host as the master: whatever the host writes to both in
// place of a frame, neither program ends, the simulated GJA answers the
// master's identity requests, the simulator's debug log says that it joined
// the bus and notes the connection's first refused line once and their number
// when the connection ends, and an endless line holds none of its memory.
#include "CanPeerProgram.h"
#include "ForeignBusHost.h"
#include "ProcessMemory.h"
#include "SimulatorProgram.h"
#include "VirtualBusLines.h"

#include "SimWindowTestSupport.h"
#include "model/ApplInfo.h"
#include "model/ModuleTypes.h"

#include <QtTest>

#include <memory>

using namespace vexa;

namespace {

// The GJA at address 0 answers the identity request for object 0 with this frame.
constexpr uint32_t GjaIdentityId = 11;

} // namespace

class JoinedBusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        host_ = std::make_unique<test::TForeignBusHost>();
        const QString application = simulator_.HomeFile(QStringLiteral("gja.idt"));
        {
            TApplInfo appl;
            appl.AddModule(MakeModuleId(mtGJA, 0));
            appl.SaveToFile(application.toStdString());
        }
        // A user of its own whose simulator joins the bus.
        QVERIFY(simulator_.Start(host_->Url(), {application}));
        QVERIFY(simulator_.AwaitRun());
        master_ = std::make_unique<test::TCanPeerProgram>(
            QStringLiteral(VEXA_CAN_PEER_PROGRAM),
            QStringList{QStringLiteral("--bus"), host_->Url(), QStringLiteral("--identity"), QStringLiteral("0"),
                        QStringLiteral("--every"), QStringLiteral("20")});
        QVERIFY(master_->AwaitReady());
        QVERIFY(host_->AwaitNodes(2));
        QVERIFY(master_->AwaitFrame(GjaIdentityId, 5000));
    }

    void cleanupTestCase()
    {
        master_.reset();
        simulator_.Stop();
        host_.reset();
    }

    void theDebugLogSaysTheBusIsJoined()
    {
        const QString joined =
            QStringLiteral("virtual CAN bus on 127.0.0.1:%1 joined; another process hosts it").arg(host_->Port());
        QVERIFY2(DebugLog().contains(joined), qPrintable(DebugLog()));
        QVERIFY2(!DebugLog().contains(QStringLiteral("hosted on")), qPrintable(DebugLog()));
    }

    void aMalformedLineEndsNothingAndTheMasterIsAnswered_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const test::THostileBusWrite& hostile : test::HostileHostWrites())
            QTest::newRow(hostile.name) << hostile.bytes;
    }

    void aMalformedLineEndsNothingAndTheMasterIsAnswered()
    {
        QFETCH(QByteArray, bytes);
        host_->WriteToNodes(bytes);
        QVERIFY(master_->AwaitFrame(GjaIdentityId));
        QVERIFY(simulator_.Running());
        QVERIFY(master_->Running());
    }

    void anEndlessLineHoldsNoMemory()
    {
        // In one write: no frame that the host relays ends the line early.
        const long before = test::ResidentKiB(simulator_.Pid());
        host_->WriteToNodes(QByteArray(64 << 20, '7') + '\n');
        QVERIFY(host_->AwaitSent(60000));
        const long after = test::ResidentKiB(simulator_.Pid());
        QVERIFY2(after - before < 16 * 1024, qPrintable(QStringLiteral("%1 KiB more").arg(after - before)));
        QVERIFY(master_->AwaitFrame(GjaIdentityId));
        QVERIFY(simulator_.Running());
    }

    void theConnectionsRefusedLinesAreNotedOnce()
    {
        const QString prefix = QStringLiteral("virtual CAN bus %1: ").arg(host_->Port());
        QCOMPARE(DebugLog().count(QStringLiteral(" refused: \"")), 1);
        QCOMPARE(DebugLog().count(prefix), 1);
        QCOMPARE(master_->ErrorOutput().count("refused: \""), 1);
    }

    void aLineCutByTheEndOfTheConnectionEndsNothing()
    {
        host_->WriteToNodesAndClose("291##01");
        // Every malformed line above, the endless line and the cut line.
        const QString count = QStringLiteral("%1 lines from the host 127.0.0.1:%2 refused")
                                  .arg(test::HostileHostWrites().size() + 2)
                                  .arg(host_->Port());
        QTRY_VERIFY2_WITH_TIMEOUT(DebugLog().contains(count), qPrintable(DebugLog().right(500)), 5000);
        QVERIFY(master_->AwaitErrorOutput(count.toUtf8()));
        QTest::qWait(200);
        QVERIFY(simulator_.Running());
        QVERIFY(master_->Running());
    }

private:
    QString DebugLog() const { return simulator_.DebugLog(); }

    std::unique_ptr<test::TForeignBusHost> host_;
    test::TSimulatorProgram simulator_{QStringLiteral(VEXA_SIM_PROGRAM)};
    std::unique_ptr<test::TCanPeerProgram> master_;
};

VEXA_SIM_WINDOW_TEST_MAIN(JoinedBusTest)

#include "JoinedBusTest.moc"
