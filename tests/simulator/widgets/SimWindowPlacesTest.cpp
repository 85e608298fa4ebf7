// The places of the simulator's windows with a stored place (the main window,
// normal and maximised, and the links window): each start shows the frame
// where it was stored and stores it there again, on whichever screen holds it. Runs offscreen and, through
// tests/support/under-window-manager.sh, under a real window manager
// (tests/simulator/CMakeLists.txt).

#include "CanBusPeer.h"
#include "ScriptedUserInteraction.h"
#include "SettledWindow.h"
#include "WaitUntil.h"
#include "X11Window.h"
#include "SimWindowTestSupport.h"
#include "desktop/FramePlacement.h"
#include "desktop/MessageDlg.h"
#include "desktop/QtUserInteraction.h"
#include "desktop/SettingsStore.h"
#include "model/ApplInfo.h"
#include "model/ModuleTypes.h"
#include "simulator/DebugLog.h"
#include "simulator/MainWindow.h"
#include "simulator/ProgramBody.h"
#include "simulator/SimStatusBar.h"
#include "simulator/links/LinkWindow.h"
#include "simulator/panels/ModulePanel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QMenuBar>
#include <QWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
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

    // Stored maximised with a normal place: each start comes up maximised, a
    // restore gives the stored place and size, and the window is then moved
    // where the program (or the user) moves it.
    // The window manager maximises while the program shows the window, so
    // several starts are looked at. A message at the start (the bus that
    // cannot be opened) is a real box over the main window before it shows:
    // the window is made before its frame is known.
    void maximisedStartRestoresTheStoredNormalPlace_data()
    {
        QTest::addColumn<bool>("boxAtStart");
        QTest::newRow("a quiet start") << false;
        QTest::newRow("a message at the start") << true;
    }
    void maximisedStartRestoresTheStoredNormalPlace()
    {
        QFETCH(bool, boxAtStart);
        static const test::TUnhostablePort port;
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl(port.Port()));
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint stored(available.left() + available.width() / 3, available.top() + 40);
        const QSize size(available.width() / 2, available.height() / 2);
        const QPoint moved = stored + QPoint(40, 30);
        for (int start = 1; start <= 6; ++start) {
            SettingsStore().setValue(QStringLiteral("MainWindow/Left"), stored.x());
            SettingsStore().setValue(QStringLiteral("MainWindow/Top"), stored.y());
            SettingsStore().setValue(QStringLiteral("MainWindow/Width"), size.width());
            SettingsStore().setValue(QStringLiteral("MainWindow/Height"), size.height());
            SettingsStore().setValue(QStringLiteral("MainWindow/WindowState"), 2);
            CloseDebugLog();
            QRect frame;
            QSize client;
            {
                TSimProgram program({});
                int boxes = 0;
                if (boxAtStart) {
                    QtUserInteraction real;
                    InstallUserInteraction(&real);
                    QTimer closer;
                    QObject::connect(&closer, &QTimer::timeout, [&boxes] {
                        if (auto* box = qobject_cast<TMessageDlg*>(QApplication::activeModalWidget())) {
                            ++boxes;
                            QTest::keyClick(box, Qt::Key_Return);
                        }
                    });
                    closer.start(50);
                    const bool started = program.Start();
                    InstallUserInteraction(interaction_.get());
                    QVERIFY(started);
                    QVERIFY(boxes > 0);
                } else {
                    QVERIFY(program.Start());
                }
                TMainWindow* window = program.MainWindow();
                QVERIFY(test::Settled(*window));
                QVERIFY2(window->isMaximized(), qPrintable(QStringLiteral("start %1").arg(start)));
                QVERIFY(test::ToggleMaximisedAsAUserDoes(*window));
                QVERIFY(QTest::qWaitFor([window] { return !window->isMaximized(); }, test::EventWaitMs));
                QVERIFY(test::Settled(*window));
                frame = test::FrameOf(*window);
                client = window->size();
                // Back at its place, the window goes where it is moved, and
                // that place is the one stored.
                window->move(moved);
                QVERIFY2(QTest::qWaitFor([window, moved] { return test::FrameOf(*window).topLeft() == moved; },
                                         test::EventWaitMs),
                         qPrintable(Describe(start, test::FrameOf(*window), moved)));
                program.Finish();
            }
            QVERIFY(test::OpenTestDebugLog());
            const QString shown = Describe(start, frame, stored) +
                                  QStringLiteral(", the window %1x%2").arg(client.width()).arg(client.height());
            QVERIFY2(frame.topLeft() == stored && client == size, qPrintable(shown));
            QCOMPARE(StoredCorner(QStringLiteral("MainWindow")), moved);
            QCOMPARE(SettingsStore().value(QStringLiteral("MainWindow/Width")).toInt(), size.width());
            QCOMPARE(SettingsStore().value(QStringLiteral("MainWindow/Height")).toInt(), size.height());
            QCOMPARE(SettingsStore().value(QStringLiteral("MainWindow/WindowState")).toInt(), 0);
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

    // Places stored on a screen beside the first one (the program's own,
    // stored on the right screen of two) come back there as they were; places
    // on no screen at all (a screen that is gone) come whole onto a screen.
    // Either way the place shown is stored, and the next start keeps it.
    void placesComeBackOnAScreen_data()
    {
        QTest::addColumn<QPoint>("mainStored");
        QTest::addColumn<QPoint>("linksStored");
        QTest::addColumn<bool>("kept");
        if (const QScreen* second = SecondScreen()) {
            const QPoint corner = second->availableGeometry().topLeft();
            QTest::newRow("beside the first screen") << corner + QPoint(126, 60) << corner + QPoint(676, 450) << true;
        }
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        QTest::newRow("off every screen") << desktop.bottomRight() + QPoint(500, 300)
                                          << desktop.topLeft() - QPoint(3000, 2000) << false;
    }
    void placesComeBackOnAScreen()
    {
        QFETCH(QPoint, mainStored);
        QFETCH(QPoint, linksStored);
        QFETCH(bool, kept);
        static const test::TUnhostablePort port;
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl(port.Port()));
        SettingsStore().setValue(QStringLiteral("MainWindow/Left"), mainStored.x());
        SettingsStore().setValue(QStringLiteral("MainWindow/Top"), mainStored.y());
        SettingsStore().setValue(QStringLiteral("MainWindow/Width"), 640);
        SettingsStore().setValue(QStringLiteral("MainWindow/Height"), 420);
        SettingsStore().setValue(QStringLiteral("MainWindow/WindowState"), 0);
        SettingsStore().setValue(QStringLiteral("LinkWindow/Left"), linksStored.x());
        SettingsStore().setValue(QStringLiteral("LinkWindow/Top"), linksStored.y());
        std::optional<QPoint> mainExpected = kept ? std::optional(mainStored) : std::nullopt;
        std::optional<QPoint> linksExpected = kept ? std::optional(linksStored) : std::nullopt;
        for (int start = 1; start <= 2; ++start) {
            QRect frame;
            const QScreen* screen = nullptr;
            QVERIFY(MainFrameOfAStart(frame, screen));
            CheckPlace(QStringLiteral("MainWindow"), start, frame, screen, mainStored, mainExpected);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(LinksFrameShown(frame, screen));
            CheckPlace(QStringLiteral("LinkWindow"), start, frame, screen, linksStored, linksExpected);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // "Adjust Window" on a screen below the first one: the window fits the
    // panels, as far as that screen reaches below it.
    void adjustFitsTheScreenTheWindowIsOn()
    {
        const QScreen* below = ScreenBelow();
        if (!below)
            QSKIP("no screen below another");
        static const test::TUnhostablePort port;
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl(port.Port()));
        TApplInfo appl;
        for (const uint8_t number : {0, 1, 2})
            appl.AddModule(MakeModuleId(mtGJA, number));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("three.idt"));
        appl.SaveToFile(path.toStdString());
        TMainWindow window;
        window.OpenSimulationFile(path, false);
        QCOMPARE(window.PanelCount(), 3);
        window.resize(300, 200);
        FramePlace(&window).Restore(below->geometry().topLeft() + QPoint(40, 30));
        window.show();
        QVERIFY(test::Settled(window));
        QCOMPARE(window.screen(), below);
        const int chrome = window.menuBar()->height() + 40 + window.StatusBar()->height();
        window.miAdjust->trigger();
        QCOMPARE(window.height(), chrome + 3 * ExpandedHeight);
        QVERIFY(below->geometry().contains(test::FrameOf(window)));
    }

private:
    // Starts the program and ends it once its window has settled: the main
    // window's frame and screen then.
    static bool MainFrameOfAStart(QRect& frame, const QScreen*& screen)
    {
        CloseDebugLog();
        bool settled = false;
        {
            TSimProgram program({});
            if (program.Start()) {
                TMainWindow* window = program.MainWindow();
                settled = test::Settled(*window);
                frame = test::FrameOf(*window);
                screen = window->screen();
            }
            program.Finish();
        }
        return test::OpenTestDebugLog() && settled;
    }

    // Shows the links window and closes it once it has settled: its frame and
    // screen then.
    static bool LinksFrameShown(QRect& frame, const QScreen*& screen)
    {
        auto links = std::make_unique<TLinkWindow>([](TChannelId) { return QStringLiteral("Channel"); });
        links->show();
        const bool settled = test::Settled(*links);
        frame = test::FrameOf(*links);
        screen = links->screen();
        return settled;
    }

    // The frame whole on the screen of its window, at the expected corner
    // where one is known (and then on the screen that holds that corner), and
    // its corner stored; the corner is expected from then on.
    static void CheckPlace(const QString& section, int start, const QRect& frame, const QScreen* screen,
                           const QPoint& stored, std::optional<QPoint>& expected)
    {
        const QString shown = section + QLatin1Char(' ') + Describe(start, frame, stored);
        QVERIFY2(screen && screen->availableGeometry().contains(frame), qPrintable(shown));
        if (expected) {
            QVERIFY2(frame.topLeft() == *expected, qPrintable(shown));
            QCOMPARE(screen, QGuiApplication::screenAt(*expected));
        }
        QCOMPARE(StoredCorner(section), frame.topLeft());
        expected = frame.topLeft();
    }

    // A screen that lies beyond another one (below it, or to its right), or none.
    static const QScreen* ScreenBeyondAnother(bool (*beyond)(const QRect& screen, const QRect& other))
    {
        const QList<QScreen*> screens = QGuiApplication::screens();
        for (const QScreen* screen : screens)
            for (const QScreen* other : screens)
                if (beyond(screen->geometry(), other->geometry()))
                    return screen;
        return nullptr;
    }
    static const QScreen* ScreenBelow()
    {
        return ScreenBeyondAnother([](const QRect& screen, const QRect& other) { return screen.top() > other.bottom(); });
    }
    static const QScreen* SecondScreen()
    {
        return ScreenBeyondAnother([](const QRect& screen, const QRect& other) { return screen.left() > other.right(); });
    }

    std::unique_ptr<ScriptedUserInteraction> interaction_;
};

VEXA_SIM_WINDOW_TEST_MAIN(SimWindowPlacesTest)

#include "SimWindowPlacesTest.moc"
