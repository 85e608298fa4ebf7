// The simulator program hosting its virtual bus (no other host on the port, as
// with run-vexasim.sh --virtual before the peer starts), with the bus peer
// program on it as a node: whatever another connection writes that no node
// of the plug-in would, the simulator runs on, its keep-alive frames reach the
// node, each refused line is noted once in its debug log, and an endless line
// holds none of its memory.
#include "CanBusPeer.h"
#include "CanPeerProgram.h"
#include "ProcessMemory.h"
#include "VirtualBusLines.h"

#include "SimWindowTestSupport.h"

#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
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
        {
            // A user of its own whose simulator hosts the bus, and no splash.
            QSettings settings(QDir(home_.path()).filePath(QStringLiteral("VEXA/VEXAsimulate.conf")),
                               QSettings::IniFormat);
            settings.setValue(QStringLiteral("CAN/Plugin"), QStringLiteral("virtualcan"));
            settings.setValue(QStringLiteral("CAN/Interface"), url_);
            settings.setValue(QStringLiteral("Splash/DontShow"), true);
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(QString::fromLatin1(name), home_.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        simulator_.setProcessEnvironment(environment);
        simulator_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        simulator_.start(QStringLiteral(VEXA_SIM_PROGRAM), {});
        QVERIFY(simulator_.waitForStarted(30000));
        QTRY_VERIFY_WITH_TIMEOUT(DebugLog().contains(QStringLiteral("Application Run")), 60000);
        node_ = std::make_unique<test::TCanPeerProgram>(QStringLiteral(VEXA_CAN_PEER_PROGRAM),
                                                        QStringList{QStringLiteral("--bus"), url_});
        QVERIFY(node_->AwaitReady());
        QVERIFY(node_->AwaitFrame(KeepAliveId, 5000));
    }

    void cleanupTestCase()
    {
        node_.reset();
        simulator_.terminate();
        if (!simulator_.waitForFinished(5000))
            simulator_.kill();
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
        QCOMPARE(simulator_.state(), QProcess::Running);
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
        const long before = test::ResidentKiB(simulator_.processId());
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port_);
        QVERIFY(socket.waitForConnected(5000));
        socket.write("connect:can0\ncan0:");
        // Each write returns once the bytes are in the socket's buffers, which
        // hold a few MiB: by the last one the simulator has read nearly all of them.
        const QByteArray piece(1 << 20, '7');
        for (int mib = 0; mib < 64 && simulator_.state() == QProcess::Running; ++mib) {
            socket.write(piece);
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(5000)) {
            }
        }
        const long after = test::ResidentKiB(simulator_.processId());
        QVERIFY2(after - before < 16 * 1024, qPrintable(QStringLiteral("%1 KiB more").arg(after - before)));
        QVERIFY(node_->AwaitFrame(KeepAliveId));
        QCOMPARE(simulator_.state(), QProcess::Running);
    }

private:
    QString DebugLog() const
    {
        QFile file(QDir(home_.path()).filePath(QStringLiteral("VEXA/VEXAsim.debug.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir home_;
    quint16 port_ = 0;
    QString url_;
    QProcess simulator_;
    std::unique_ptr<test::TCanPeerProgram> node_;
};

VEXA_SIM_WINDOW_TEST_MAIN(HostedBusTest)

#include "HostedBusTest.moc"
