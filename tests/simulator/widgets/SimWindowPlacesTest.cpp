// The places of the simulator's windows with a stored place (the main window,
// normal and maximised, and the links window): each start shows the frame
// where it was stored and stores it there again. Runs offscreen and, through
// tests/support/under-window-manager.sh, under a real window manager
// (tests/simulator/CMakeLists.txt).

#include "CanBusPeer.h"
#include "ScriptedUserInteraction.h"
#include "SettledWindow.h"
#include "SimWindowTestSupport.h"
#include "desktop/SettingsStore.h"
#include "simulator/DebugLog.h"
#include "simulator/MainWindow.h"
#include "simulator/ProgramBody.h"
#include "simulator/links/LinkWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include <memory>
#include <optional>

using namespace vexa;
using namespace vexa::sim;

namespace {

constexpr int Starts = 3;

QPoint StoredCorner(const QString& section)
{
    return {SettingsStore().value(section + QStringLiteral("/Left")).toInt(),
            SettingsStore().value(section + QStringLiteral("/Top")).toInt()};
}

QString Describe(int start, const QRect& frame, const QPoint& stored)
{
    return QStringLiteral("start %1: the frame at %2,%3 %4x%5, stored %6,%7")
        .arg(start)
        .arg(frame.left())
        .arg(frame.top())
        .arg(frame.width())
        .arg(frame.height())
        .arg(stored.x())
        .arg(stored.y());
}

} // namespace

class SimWindowPlacesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetSettingsProgram(QStringLiteral("VEXAsimulate")); }

    void init() { QVERIFY(test::OpenCase(interaction_)); }

    void cleanup() { test::CloseCase(interaction_); }

    void mainWindowKeepsItsPlace_data()
    {
        QTest::addColumn<int>("windowState");
        QTest::newRow("normal") << 0;
        QTest::newRow("maximised") << 2;
    }
    void mainWindowKeepsItsPlace()
    {
        QFETCH(int, windowState);
        // A bus nobody can host: the window runs without one.
        static const test::TUnhostablePort port;
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl(port.Port()));
        const QPoint stored(70, 50);
        SettingsStore().setValue(QStringLiteral("MainWindow/Left"), stored.x());
        SettingsStore().setValue(QStringLiteral("MainWindow/Top"), stored.y());
        SettingsStore().setValue(QStringLiteral("MainWindow/Width"), 640);
        SettingsStore().setValue(QStringLiteral("MainWindow/Height"), 420);
        SettingsStore().setValue(QStringLiteral("MainWindow/WindowState"), windowState);
        for (int start = 1; start <= Starts; ++start) {
            CloseDebugLog();
            {
                TSimProgram program({});
                QVERIFY(program.Start());
                TMainWindow* window = program.MainWindow();
                QVERIFY(test::Settled(*window));
                if (windowState == 0) {
                    const QRect frame = test::FrameOf(*window);
                    QVERIFY2(frame.topLeft() == stored, qPrintable(Describe(start, frame, stored)));
                }
                program.Finish();
            }
            QVERIFY(test::OpenTestDebugLog());
            QCOMPARE(StoredCorner(QStringLiteral("MainWindow")), stored);
            QCOMPARE(SettingsStore().value(QStringLiteral("MainWindow/WindowState")).toInt(), windowState);
        }
    }

    // Places stored on a larger screen (1600x1200), then shown on this one:
    // the whole frame on the screen, no larger than it, and that place stored
    // and kept by the next start.
    void placeFromALargerScreenComesWhole_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::newRow("at the lower right") << QRect(600, 450, 767, 560);
        QTest::newRow("larger than the screen") << QRect(300, 200, 1200, 900);
    }
    void placeFromALargerScreenComesWhole()
    {
        QFETCH(QRect, stored);
        static const test::TUnhostablePort port;
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl(port.Port()));
        SettingsStore().setValue(QStringLiteral("MainWindow/Left"), stored.x());
        SettingsStore().setValue(QStringLiteral("MainWindow/Top"), stored.y());
        SettingsStore().setValue(QStringLiteral("MainWindow/Width"), stored.width());
        SettingsStore().setValue(QStringLiteral("MainWindow/Height"), stored.height());
        SettingsStore().setValue(QStringLiteral("MainWindow/WindowState"), 0);
        std::optional<QPoint> corrected;
        for (int start = 1; start <= 2; ++start) {
            CloseDebugLog();
            QRect frame;
            QRect screen;
            QSize margins;
            {
                TSimProgram program({});
                QVERIFY(program.Start());
                TMainWindow* window = program.MainWindow();
                QVERIFY(test::Settled(*window));
                frame = test::FrameOf(*window);
                screen = window->screen()->availableGeometry();
                margins = frame.size() - window->size();
                program.Finish();
            }
            QVERIFY(test::OpenTestDebugLog());
            QVERIFY2(screen.contains(frame), qPrintable(Describe(start, frame, stored.topLeft())));
            if (corrected)
                QCOMPARE(frame.topLeft(), *corrected);
            corrected = frame.topLeft();
            QCOMPARE(StoredCorner(QStringLiteral("MainWindow")), frame.topLeft());
            const QSize size(SettingsStore().value(QStringLiteral("MainWindow/Width")).toInt(),
                             SettingsStore().value(QStringLiteral("MainWindow/Height")).toInt());
            QVERIFY2(screen.contains(QRect(frame.topLeft(), size + margins)),
                     qPrintable(QStringLiteral("%1x%2 stored").arg(size.width()).arg(size.height())));
        }
    }

    // The links window stored beyond this screen's lower right: whole on it.
    void linksWindowFromALargerScreenComesWhole()
    {
        SettingsStore().clear();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint stored(available.right() - 100, available.bottom() - 80);
        SettingsStore().setValue(QStringLiteral("LinkWindow/Left"), stored.x());
        SettingsStore().setValue(QStringLiteral("LinkWindow/Top"), stored.y());
        QPoint corner;
        {
            auto links = std::make_unique<TLinkWindow>([](TChannelId) { return QStringLiteral("Channel"); });
            links->show();
            QVERIFY(test::Settled(*links));
            const QRect frame = test::FrameOf(*links);
            QVERIFY2(links->screen()->availableGeometry().contains(frame), qPrintable(Describe(1, frame, stored)));
            corner = frame.topLeft();
        }
        QCOMPARE(StoredCorner(QStringLiteral("LinkWindow")), corner);
    }

    void linksWindowKeepsItsPlace()
    {
        SettingsStore().clear();
        const QPoint stored(120, 90);
        SettingsStore().setValue(QStringLiteral("LinkWindow/Left"), stored.x());
        SettingsStore().setValue(QStringLiteral("LinkWindow/Top"), stored.y());
        for (int start = 1; start <= Starts; ++start) {
            auto links = std::make_unique<TLinkWindow>([](TChannelId) { return QStringLiteral("Channel"); });
            links->show();
            QVERIFY(test::Settled(*links));
            const QRect frame = test::FrameOf(*links);
            QVERIFY2(frame.topLeft() == stored, qPrintable(Describe(start, frame, stored)));
            links.reset();
            QCOMPARE(StoredCorner(QStringLiteral("LinkWindow")), stored);
        }
    }

private:
    std::unique_ptr<ScriptedUserInteraction> interaction_;
};

VEXA_SIM_WINDOW_TEST_MAIN(SimWindowPlacesTest)

#include "SimWindowPlacesTest.moc"
