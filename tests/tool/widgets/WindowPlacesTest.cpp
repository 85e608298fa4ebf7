// The places of the tool's windows as a user meets them: a stored place comes
// back exactly, start after start, as the frame's place (the main window, the
// channel editor shown for a channel, the navigator, the multimeter, the log
// dialog); a place stored on a larger screen comes whole onto this one and is
// stored so; the navigator's place holds when the window manager takes its
// frame away before its hiding is handled; the channel editor is whole on the
// screen, its Apply and Close within reach, under each default font; and a
// first place holds however late the window manager frames the window. Runs
// offscreen and, through
// tests/support/under-window-manager.sh, under a real window manager on
// screens of several sizes (tests/tool/CMakeLists.txt).

#include "FontRows.h"
#include "SettledWindow.h"
#include "TestScreenSize.h"
#include "ToolTestEnvironment.h"
#include "WaitUntil.h"
#include "X11Window.h"

#include "desktop/SettingsStore.h"
#include "editors/ChannelDlg.h"
#include "editors/NavigatorForm.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/LogDlg.h"
#include "tool/MainWindow.h"
#include "tool/ProgramBody.h"
#include "tool/SatelliteWindows.h"
#include "tool/measuring/Multimeter.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <xcb/xcb.h>

using namespace vexa;
using namespace vexa::test;

namespace {

constexpr int Starts = 3;
const QString MissingPort = QStringLiteral("/nonexistent/ttyVEXA%1").arg(QCoreApplication::applicationPid());
const TChannelId Shown = MakeChannelId(ctFP, mtHVQ, 0, 1);

// An application with a module of function parameters: the largest
// properties page of the channel editor.
QString WriteApplication(const QTemporaryDir& folder)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Crane";
    for (uint8_t number = 1; number <= 4; ++number) {
        auto channel = std::make_unique<TChannel>(ctFP);
        channel->SetId(MakeChannelId(ctFP, mtHVQ, 0, number));
        channel->Name1 = "Value " + std::to_string(number);
        channel->Name2 = channel->Name1;
        appl.AddChannel(std::move(channel));
    }
    const QString file = folder.filePath(QStringLiteral("places.idt"));
    appl.SaveToFile(file.toStdString());
    return file;
}

// The window of a row, shown as the user shows it.
QWidget* ShowWindow(const QString& name, TMainWindow& main)
{
    if (name == QLatin1String("MainWindow"))
        return &main;
    if (name == QLatin1String("ChannelDlg")) {
        main.SelectChannel(Shown);
        main.findChild<QAction*>(QStringLiteral("miChanDlg"))->trigger();
        return main.ChannelDlg();
    }
    if (name == QLatin1String("NavForm")) {
        main.findChild<QAction*>(QStringLiteral("miNavigator"))->trigger();
        return main.Navigator();
    }
    if (name == QLatin1String("MeasForm")) {
        main.findChild<QAction*>(QStringLiteral("miMultimeter"))->trigger();
        return main.MeasureForm();
    }
    QWidget* log = main.LogDialog();
    log->show();
    return log;
}

// Starts the program and shows the row's window: the window at rest, or none.
QWidget* StartAndShow(TProgramBody& program, const QString& section)
{
    program.Start();
    TMainWindow* main = program.MainWindow();
    if (!Settled(*main))
        return nullptr;
    QWidget* window = ShowWindow(section, *main);
    return Settled(*window) ? window : nullptr;
}

QPoint StoredCorner(const QString& section)
{
    return {SettingsStore().value(section + QStringLiteral("/Left")).toInt(),
            SettingsStore().value(section + QStringLiteral("/Top")).toInt()};
}

QString Describe(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.left()).arg(rect.top()).arg(rect.width()).arg(rect.height());
}

// Holds the window manager up (it frames no window meanwhile) until the end of
// the scope.
class HeldWindowManager {
public:
    explicit HeldWindowManager(qint64 pid) : pid_(pid) { ::kill(pid_, SIGSTOP); }
    ~HeldWindowManager() { ::kill(pid_, SIGCONT); }
    HeldWindowManager(const HeldWindowManager&) = delete;
    HeldWindowManager& operator=(const HeldWindowManager&) = delete;

private:
    qint64 pid_;
};

// Whether the window manager has taken the window's frame away: it tells
// frame extents of none (or none at all).
bool FrameExtentsGone(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    bool gone = true;
    if (reply && reply->format == 32) {
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            gone = gone && values[i] == 0;
    }
    std::free(reply);
    return gone;
}

// Sees a configure notice for one window go by on its way to Qt.
class ConfigureNoticeSeen : public QAbstractNativeEventFilter {
public:
    explicit ConfigureNoticeSeen(xcb_window_t window) : window_(window) { qGuiApp->installNativeEventFilter(this); }
    ~ConfigureNoticeSeen() override { qGuiApp->removeNativeEventFilter(this); }
    ConfigureNoticeSeen(const ConfigureNoticeSeen&) = delete;
    ConfigureNoticeSeen& operator=(const ConfigureNoticeSeen&) = delete;
    bool Seen() const { return seen_; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY &&
            reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == window_)
            seen_ = true;
        return false;
    }

private:
    xcb_window_t window_;
    bool seen_ = false;
};

// The state in which a frame measured as the window is hidden is the
// client's: Qt's copy of the frame's margins is out of date (a configure
// notice came that moved nothing, as a raise brings one), and the window
// manager has taken the frame away before the hiding is handled (the client
// still where the frame held it). While this lives, the window's hiding by
// the program is held until the window manager has done so.
class FrameGoneBeforeHidden : public QObject {
public:
    explicit FrameGoneBeforeHidden(QWidget& window)
        : window_(window), connection_(X11Connection()), nativeWindow_(xcb_window_t(window.winId())),
          extents_(X11Atom(connection_, "_NET_FRAME_EXTENTS"))
    {
        // A notice of the window's geometry as it is: Qt is to read the frame's
        // margins anew at their next use.
        const QRect client = window_.geometry();
        xcb_configure_notify_event_t notice{};
        notice.response_type = XCB_CONFIGURE_NOTIFY;
        notice.event = nativeWindow_;
        notice.window = nativeWindow_;
        notice.above_sibling = XCB_NONE;
        notice.x = int16_t(client.x());
        notice.y = int16_t(client.y());
        notice.width = uint16_t(client.width());
        notice.height = uint16_t(client.height());
        char event[32] = {};
        std::memcpy(event, &notice, sizeof notice);
        const ConfigureNoticeSeen seen(nativeWindow_);
        xcb_send_event(connection_, 0, nativeWindow_, XCB_EVENT_MASK_STRUCTURE_NOTIFY, event);
        xcb_flush(connection_);
        noticed_ = ProcessEventsUntil([&seen] { return seen.Seen(); });
        window_.installEventFilter(this);
    }
    ~FrameGoneBeforeHidden() override { window_.removeEventFilter(this); }
    FrameGoneBeforeHidden(const FrameGoneBeforeHidden&) = delete;
    FrameGoneBeforeHidden& operator=(const FrameGoneBeforeHidden&) = delete;
    bool Held() const { return noticed_ && gone_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Held without a Qt event handled meanwhile: Qt learns nothing of it.
        if (watched == &window_ && event->type() == QEvent::Hide && !event->spontaneous())
            gone_ = WaitUntil([this] { return FrameExtentsGone(connection_, nativeWindow_, extents_); }, 10000);
        return false;
    }

private:
    QWidget& window_;
    xcb_connection_t* connection_;
    xcb_window_t nativeWindow_;
    xcb_atom_t extents_;
    bool noticed_ = false;
    bool gone_ = false;
};

} // namespace

class WindowPlacesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(PrimaryScreenSize(), ExpectedScreenSize());
        QVERIFY(folder_.isValid());
        file_ = WriteApplication(folder_);
    }

    void init()
    {
        PrepareOfflineFirstStart(MissingPort);
        SettingsStore().setValue(QStringLiteral("Splash/DontShow"), true);
        interaction_ = InstallScriptedInteraction();
    }

    void cleanup() { RemoveScriptedInteraction(interaction_); }

    // Each window with a stored place: shown there by each start, and stored
    // there again (as it hides, or as the tool ends). A place stored on a
    // larger screen (1600x1200, the windows at its lower right) comes whole
    // onto this one, no larger than it, and is stored so and kept from then on.
    void storedPlacesHoldFromStartToStart_data()
    {
        QTest::addColumn<QString>("section");
        // The main window's size is stored with its place; the others keep
        // the size they have.
        QTest::addColumn<QRect>("stored");
        QTest::newRow("main window") << QStringLiteral("MainWindow") << QRect(90, 40, 600, 450);
        QTest::newRow("channel editor") << QStringLiteral("ChannelDlg") << QRect(20, 30, 0, 0);
        QTest::newRow("navigator") << QStringLiteral("NavForm") << QRect(30, 150, 0, 0);
        QTest::newRow("multimeter") << QStringLiteral("MeasForm") << QRect(40, 60, 0, 0);
        QTest::newRow("log dialog") << QStringLiteral("LogDlg") << QRect(50, 70, 0, 0);
        QTest::newRow("main window from a larger screen") << QStringLiteral("MainWindow") << QRect(700, 300, 900, 900);
        QTest::newRow("channel editor from a larger screen") << QStringLiteral("ChannelDlg") << QRect(1000, 800, 0, 0);
        QTest::newRow("navigator from a larger screen") << QStringLiteral("NavForm") << QRect(1300, 900, 0, 0);
        QTest::newRow("multimeter from a larger screen") << QStringLiteral("MeasForm") << QRect(1100, 1000, 0, 0);
        QTest::newRow("log dialog from a larger screen") << QStringLiteral("LogDlg") << QRect(1000, 900, 0, 0);
    }
    void storedPlacesHoldFromStartToStart()
    {
        QFETCH(QString, section);
        QFETCH(QRect, stored);
        SettingsStore().setValue(section + QStringLiteral("/Left"), stored.x());
        SettingsStore().setValue(section + QStringLiteral("/Top"), stored.y());
        if (!stored.isEmpty()) {
            SettingsStore().setValue(section + QStringLiteral("/Width"), stored.width());
            SettingsStore().setValue(section + QStringLiteral("/Height"), stored.height());
        }
        QPoint expected = stored.topLeft();
        for (int start = 1; start <= Starts; ++start) {
            TProgramBody program{TStartOptions{{file_}, {}}};
            QWidget* window = StartAndShow(program, section);
            QVERIFY2(window, qPrintable(QStringLiteral("start %1: not at rest").arg(start)));
            TMainWindow* main = program.MainWindow();
            const QRect frame = FrameOf(*window);
            const QRect screen = window->screen()->availableGeometry();
            QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("start %1: the frame at %2 on %3")
                                                            .arg(start)
                                                            .arg(Describe(frame), Describe(screen))));
            // Where the screen has no room for the frame at its stored place,
            // the first start moves it; from then on it keeps that place.
            if (start == 1 && !screen.contains(QRect(expected, frame.size())))
                expected = frame.topLeft();
            QVERIFY2(frame.topLeft() == expected, qPrintable(QStringLiteral("start %1: the frame at %2, stored %3,%4")
                                                                   .arg(start)
                                                                   .arg(Describe(frame))
                                                                   .arg(expected.x())
                                                                   .arg(expected.y())));
            const QSize margins = frame.size() - window->size();
            // The satellites store their places as the user hides them.
            if (window != main)
                window->hide();
            QVERIFY(main->close());
            program.Finish();
            QCOMPARE(StoredCorner(section), expected);
            if (!stored.isEmpty()) {
                const QSize size(SettingsStore().value(section + QStringLiteral("/Width")).toInt(),
                                 SettingsStore().value(section + QStringLiteral("/Height")).toInt());
                QVERIFY2(screen.contains(QRect(expected, size + margins)),
                         qPrintable(QStringLiteral("%1x%2 stored").arg(size.width()).arg(size.height())));
            }
        }
    }

    // The navigator hidden in the state in which its frame was measured as
    // its client area (FrameGoneBeforeHidden): shown and hidden again and
    // again, start after start, its frame stays where it was stored, and that
    // place is stored each time.
    void navigatorPlaceHoldsWhenItsFrameGoesFirst()
    {
        if (!UnderWindowManager())
            QSKIP("needs a window manager (tests/support/under-window-manager.sh)");
        const QPoint stored(40, 250);
        SettingsStore().setValue(QStringLiteral("NavForm/Left"), stored.x());
        SettingsStore().setValue(QStringLiteral("NavForm/Top"), stored.y());
        // A size that fits the smallest test screen at that corner, whatever the
        // font (the default width follows the font).
        SettingsStore().setValue(QStringLiteral("NavForm/Width"), 300);
        SettingsStore().setValue(QStringLiteral("NavForm/Height"), 300);
        for (int start = 1; start <= Starts; ++start) {
            TProgramBody program{TStartOptions{{file_}, {}}};
            program.Start();
            TMainWindow* main = program.MainWindow();
            QVERIFY(Settled(*main));
            TNavigatorForm* navigator = main->Navigator();
            QAction* toggle = main->findChild<QAction*>(QStringLiteral("miNavigator"));
            for (int cycle = 1; cycle <= Starts; ++cycle) {
                toggle->trigger();
                QVERIFY(Settled(*navigator));
                const QRect frame = FrameOf(*navigator);
                QVERIFY2(frame.topLeft() == stored, qPrintable(QStringLiteral("start %1, showing %2: the frame at %3")
                                                                   .arg(start)
                                                                   .arg(cycle)
                                                                   .arg(Describe(frame))));
                const FrameGoneBeforeHidden frameGone(*navigator);
                toggle->trigger();
                QVERIFY2(frameGone.Held(), "the window manager kept the frame");
                QCOMPARE(StoredCorner(QStringLiteral("NavForm")), stored);
            }
            QVERIFY(main->close());
            program.Finish();
            QCOMPARE(StoredCorner(QStringLiteral("NavForm")), stored);
        }
    }

    // The satellites made windows of another kind ("AlwaysOnTop" changed)
    // while shown and while hidden: each keeps its frame's place, and stores it.
    void satellitePlacesHoldWhenTheirKindChanges_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QPoint>("stored");
        QTest::newRow("channel editor") << QStringLiteral("ChannelDlg") << QPoint(20, 30);
        QTest::newRow("navigator") << QStringLiteral("NavForm") << QPoint(40, 250);
        QTest::newRow("multimeter") << QStringLiteral("MeasForm") << QPoint(60, 200);
    }
    void satellitePlacesHoldWhenTheirKindChanges()
    {
        QFETCH(QString, section);
        QFETCH(QPoint, stored);
        SettingsStore().setValue(section + QStringLiteral("/Left"), stored.x());
        SettingsStore().setValue(section + QStringLiteral("/Top"), stored.y());
        TProgramBody program{TStartOptions{{file_}, {}}};
        QWidget* window = StartAndShow(program, section);
        QVERIFY(window);
        const QPoint shownAt = FrameOf(*window).topLeft();
        for (const bool onTop : {false, true, false, true}) {
            SetSatellitesOnTop(onTop);
            QVERIFY(Settled(*window));
            QCOMPARE(FrameOf(*window).topLeft(), shownAt);
        }
        window->hide();
        QCOMPARE(StoredCorner(section), shownAt);
        for (const bool onTop : {false, true}) {
            SetSatellitesOnTop(onTop);
            window->show();
            QVERIFY(Settled(*window));
            QCOMPARE(FrameOf(*window).topLeft(), shownAt);
            window->hide();
            QCOMPARE(StoredCorner(section), shownAt);
        }
        QVERIFY(program.MainWindow()->close());
        program.Finish();
    }

    // The channel editor shown for a channel at a first start and at a place
    // stored low on the screen: whole on the screen, its Apply and Close in
    // it, and its pages reachable (they scroll where the screen is smaller).
    void channelEditorFitsTheScreen_data()
    {
        QTest::addColumn<QString>("fontFamily");
        QTest::addColumn<int>("fontPoints");
        QTest::addColumn<QPoint>("stored");
        // Each default font installed (Liberation Sans at least).
        QVERIFY(QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")));
        for (const FontRowData& row : DefaultFontRowList()) {
            if (!QFontDatabase::hasFamily(row.Family))
                continue;
            QTest::addRow("%s, first place", row.Name) << row.Family << row.Points << QPoint(-1, -1);
            QTest::addRow("%s, stored low", row.Name) << row.Family << row.Points << QPoint(200, 500);
        }
    }
    void channelEditorFitsTheScreen()
    {
        QFETCH(QPoint, stored);
        const RowFont font;
        if (stored.x() >= 0) {
            SettingsStore().setValue(QStringLiteral("ChannelDlg/Left"), stored.x());
            SettingsStore().setValue(QStringLiteral("ChannelDlg/Top"), stored.y());
        }
        TProgramBody program{TStartOptions{{file_}, {}}};
        program.Start();
        TMainWindow* main = program.MainWindow();
        QVERIFY(Settled(*main));
        TChannelDlg* editor = static_cast<TChannelDlg*>(ShowWindow(QStringLiteral("ChannelDlg"), *main));
        QVERIFY(Settled(*editor));
        const QRect screen = editor->screen()->availableGeometry();
        const QRect frame = FrameOf(*editor);
        QVERIFY2(screen.contains(frame), qPrintable(Describe(frame) + QStringLiteral(" on ") + Describe(screen)));
        for (const char* name : {"btnApply", "btnClose"}) {
            const auto* button = editor->findChild<QPushButton*>(QString::fromLatin1(name));
            const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            QVERIFY2(button->isVisible() && screen.contains(onScreen),
                     qPrintable(QStringLiteral("%1 at %2").arg(QString::fromLatin1(name), Describe(onScreen))));
        }
        // The properties page lies whole in its scroll area: what the window
        // does not show, scrolling does.
        const auto* pages = editor->findChild<QStackedWidget*>(QStringLiteral("nbProp"));
        const auto* area = qobject_cast<const QScrollArea*>(pages->parentWidget()->parentWidget());
        QVERIFY(area);
        QVERIFY(pages->height() >= pages->minimumSizeHint().height());
        QCOMPARE(area->verticalScrollBar()->maximum(), std::max(0, pages->height() - area->viewport()->height()));
        // Where the screen holds the whole editor, nothing scrolls.
        if (editor->sizeHint().height() + (frame.height() - editor->height()) <= screen.height())
            QCOMPARE(area->verticalScrollBar()->maximum(), 0);
        QVERIFY(main->close());
        program.Finish();
    }

    // The channel editor without a channel shows an empty sheet: nothing to
    // scroll, so no scroll bar, also after a channel was shown in it.
    void channelEditorWithoutAChannelScrollsNothing()
    {
        TProgramBody program{TStartOptions{{file_}, {}}};
        program.Start();
        TMainWindow* main = program.MainWindow();
        QVERIFY(Settled(*main));
        main->findChild<QAction*>(QStringLiteral("miChanDlg"))->trigger();
        TChannelDlg* editor = main->ChannelDlg();
        QVERIFY(Settled(*editor));
        const auto* pages = editor->findChild<QStackedWidget*>(QStringLiteral("nbProp"));
        const auto* area = qobject_cast<const QScrollArea*>(pages->parentWidget()->parentWidget());
        QVERIFY(area);
        const auto noScrollBar = [&](const char* when) {
            QVERIFY2(!area->verticalScrollBar()->isVisible() && !area->horizontalScrollBar()->isVisible(),
                     qPrintable(QStringLiteral("%1: scroll bars shown over an empty sheet (%2 high, %3 wide)")
                                    .arg(QString::fromLatin1(when))
                                    .arg(area->verticalScrollBar()->maximum())
                                    .arg(area->horizontalScrollBar()->maximum())));
        };
        noScrollBar("first shown");
        editor->ShowChannel(main->ApplInfo().FindChannel(Shown), false);
        QVERIFY(Settled(*editor));
        editor->ShowChannel(nullptr, false);
        QVERIFY(Settled(*editor));
        noScrollBar("after a channel");
        QVERIFY(main->close());
        program.Finish();
    }

    // Stored maximised with a normal place: each start comes up maximised, a
    // restore as a user does it gives the stored place and size, and the
    // window maximised again before the end stores them unchanged, start after
    // start. The main window is made (for the windows kept above it) before it
    // shows, while its frame is not known yet.
    void maximisedStartRestoresTheStoredNormalPlace()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // Larger than the window's least size on each screen tried.
        const QPoint stored(available.left() + available.width() / 6, available.top() + 40);
        const QSize size(available.width() * 2 / 3, available.height() / 2);
        SettingsStore().setValue(QStringLiteral("MainWindow/Left"), stored.x());
        SettingsStore().setValue(QStringLiteral("MainWindow/Top"), stored.y());
        SettingsStore().setValue(QStringLiteral("MainWindow/Width"), size.width());
        SettingsStore().setValue(QStringLiteral("MainWindow/Height"), size.height());
        SettingsStore().setValue(QStringLiteral("MainWindow/WindowState"), 2);
        for (int start = 1; start <= 5; ++start) {
            const QString when = QStringLiteral("start %1").arg(start);
            TProgramBody program{TStartOptions{{file_}, {}}};
            program.Start();
            TMainWindow* main = program.MainWindow();
            QVERIFY2(Settled(*main), qPrintable(when));
            QVERIFY2(main->isMaximized(), qPrintable(when));
            QVERIFY2(ToggleMaximisedAsAUserDoes(*main), qPrintable(when));
            QVERIFY2(QTest::qWaitFor([main] { return !main->isMaximized(); }, EventWaitMs), qPrintable(when));
            QVERIFY2(Settled(*main), qPrintable(when));
            const QRect frame = FrameOf(*main);
            QVERIFY2(frame.topLeft() == stored && main->size() == size,
                     qPrintable(QStringLiteral("%1: the frame at %2, the window %3x%4")
                                    .arg(when, Describe(frame))
                                    .arg(main->width())
                                    .arg(main->height())));
            QVERIFY2(ToggleMaximisedAsAUserDoes(*main), qPrintable(when));
            QVERIFY2(QTest::qWaitFor([main] { return main->isMaximized(); }, EventWaitMs), qPrintable(when));
            QVERIFY(main->close());
            program.Finish();
            QCOMPARE(StoredCorner(QStringLiteral("MainWindow")), stored);
            QCOMPARE(SettingsStore().value(QStringLiteral("MainWindow/Width")).toInt(), size.width());
            QCOMPARE(SettingsStore().value(QStringLiteral("MainWindow/Height")).toInt(), size.height());
            QCOMPARE(SettingsStore().value(QStringLiteral("MainWindow/WindowState")).toInt(), 2);
        }
    }

    // The navigator's first place, with the window manager framing it only
    // long after it was shown: the frame lands where the first place is, off
    // the main window's menus and on the screen, and that place is stored.
    void firstPlaceHoldsWhenTheFrameComesLate()
    {
        const qint64 windowManager = qEnvironmentVariableIntValue("VEXA_TEST_WINDOW_MANAGER_PID");
        if (!UnderWindowManager() || windowManager <= 0)
            QSKIP("needs a window manager of its own (tests/support/under-window-manager.sh)");
        TProgramBody program{TStartOptions{{file_}, {}}};
        program.Start();
        TMainWindow* main = program.MainWindow();
        QVERIFY(Settled(*main));
        TNavigatorForm* navigator = main->Navigator();
        {
            const HeldWindowManager held(windowManager);
            main->findChild<QAction*>(QStringLiteral("miNavigator"))->trigger();
            // The late frame itself: longer than a window manager busy with
            // another window would take.
            QTest::qWait(4000);
        }
        QVERIFY(Settled(*navigator));
        const QRect frame = FrameOf(*navigator);
        const QSize margins = frame.size() - navigator->size();
        const QSize least = navigator->minimumSize().expandedTo(navigator->minimumSizeHint()) + margins;
        QCOMPARE(frame, main->SatelliteFirstPlace(TSatelliteKind::Navigator, frame.size(), least));
        const QToolBar* tools = main->ToolBar();
        const int menusBottom = tools->mapToGlobal(QPoint(0, tools->height())).y();
        QVERIFY2(frame.top() >= menusBottom, qPrintable(Describe(frame)));
        QVERIFY2(navigator->screen()->availableGeometry().contains(frame), qPrintable(Describe(frame)));
        navigator->hide();
        QCOMPARE(StoredCorner(QStringLiteral("NavForm")), frame.topLeft());
        QVERIFY(main->close());
        program.Finish();
    }

private:
    QTemporaryDir folder_;
    QString file_;
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(WindowPlacesTest)

#include "WindowPlacesTest.moc"
