// The simulator program hosting its virtual bus (no other host on the port, as
// with run-vexasim.sh --virtual before the peer starts), with the bus peer
// program on it as a node: whatever another connection writes that no node
// of the plug-in would, the simulator runs on, its keep-alive frames reach the
// node, each refused line is noted once in its debug log, and an endless line
// holds none of its memory.
#include "CanBusPeer.h"
#include "CanPeerProgram.h"
#include "ProcessMemory.h"
#include "SimulatorProgram.h"
#include "VirtualBusLines.h"

#include "SimWindowTestSupport.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

using namespace vexa;

namespace {

// The simulator's keep-alive frame, written about every 100 ms on a silent bus.
constexpr uint32_t KeepAliveId = 940;

} // namespace

class HostedBusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        port_ = test::FreeTcpPort();
        url_ = test::TestBusUrl(port_);
        // A user of its own whose simulator hosts the bus.
        QVERIFY(simulator_.Start(url_, {}));
        QVERIFY(simulator_.AwaitRun());
        node_ = std::make_unique<test::TCanPeerProgram>(QStringLiteral(VEXA_CAN_PEER_PROGRAM),
                                                        QStringList{QStringLiteral("--bus"), url_});
        QVERIFY(node_->AwaitReady());
        QVERIFY(node_->AwaitFrame(KeepAliveId, 5000));
    }

    void cleanupTestCase()
    {
        node_.reset();
        simulator_.Stop();
    }

    void aHostileWriteEndsNothingAndTheKeepAlivesFlowOn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const test::THostileBusWrite& hostile : test::HostileBusWrites())
            QTest::newRow(hostile.name) << hostile.bytes;
    }

    void aHostileWriteEndsNothingAndTheKeepAlivesFlowOn()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(test::WriteAsHostileNode(port_, bytes));
        QVERIFY(node_->AwaitFrame(KeepAliveId));
        QVERIFY(simulator_.Running());
        QVERIFY(node_->Running());
    }

    void eachRefusedLineIsNotedOnce()
    {
        // One refused line per hostile connection above, each noted once.
        const QString hosted = QStringLiteral("virtual CAN bus hosted on 127.0.0.1:%1").arg(port_);
        QVERIFY2(DebugLog().contains(hosted), qPrintable(DebugLog()));
        const qsizetype writes = qsizetype(test::HostileBusWrites().size());
        QTRY_COMPARE_WITH_TIMEOUT(DebugLog().count(QStringLiteral(" refused: \"")), writes, 5000);
        QCOMPARE(DebugLog().count(QStringLiteral("virtual CAN bus %1: ").arg(port_)), writes);
    }

    void anEndlessLineHoldsNoMemory()
    {
        const long before = test::ResidentKiB(simulator_.Pid());
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port_);
        QVERIFY(socket.waitForConnected(5000));
        socket.write("connect:can0\ncan0:");
        // Each write returns once the bytes are in the socket's buffers, which
        // hold a few MiB: by the last one the simulator has read nearly all of them.
        const QByteArray piece(1 << 20, '7');
        for (int mib = 0; mib < 64 && simulator_.Running(); ++mib) {
            socket.write(piece);
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(5000)) {
            }
        }
        const long after = test::ResidentKiB(simulator_.Pid());
        QVERIFY2(after - before < 16 * 1024, qPrintable(QStringLiteral("%1 KiB more").arg(after - before)));
        QVERIFY(node_->AwaitFrame(KeepAliveId));
        QVERIFY(simulator_.Running());
    }

private:
    QString DebugLog() const { return simulator_.DebugLog(); }

    test::TSimulatorProgram simulator_{QStringLiteral(VEXA_SIM_PROGRAM)};
    quint16 port_ = 0;
    QString url_;
    std::unique_ptr<test::TCanPeerProgram> node_;
};

VEXA_SIM_WINDOW_TEST_MAIN(HostedBusTest)

#include "HostedBusTest.moc"
