// The places of the tool's windows as a user meets them: a stored place comes
// back exactly, start after start, as the frame's place (the main window, the
// channel editor shown for a channel, the navigator, the multimeter, the log
// dialog); the channel editor is whole on the screen, its Apply and Close
// within reach, under each default font; and a first place holds however late
// the window manager frames the window. Runs offscreen and, through
// tests/support/under-window-manager.sh, under a real window manager on
// screens of several sizes (tests/tool/CMakeLists.txt).

#include "FontRows.h"
#include "SettledWindow.h"
#include "TestScreenSize.h"
#include "ToolTestEnvironment.h"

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
#include "tool/measuring/Multimeter.h"

#include <QAction>
#include <QFontDatabase>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <csignal>
#include <optional>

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
    // there again when the tool ends.
    void storedPlacesHoldFromStartToStart_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QPoint>("stored");
        QTest::newRow("main window") << QStringLiteral("MainWindow") << QPoint(90, 40);
        QTest::newRow("channel editor") << QStringLiteral("ChannelDlg") << QPoint(20, 30);
        QTest::newRow("navigator") << QStringLiteral("NavForm") << QPoint(30, 150);
        QTest::newRow("multimeter") << QStringLiteral("MeasForm") << QPoint(40, 60);
        QTest::newRow("log dialog") << QStringLiteral("LogDlg") << QPoint(50, 70);
    }
    void storedPlacesHoldFromStartToStart()
    {
        QFETCH(QString, section);
        QFETCH(QPoint, stored);
        if (section == QLatin1String("MainWindow")) {
            SettingsStore().setValue(QStringLiteral("MainWindow/Width"), 600);
            SettingsStore().setValue(QStringLiteral("MainWindow/Height"), 450);
        }
        SettingsStore().setValue(section + QStringLiteral("/Left"), stored.x());
        SettingsStore().setValue(section + QStringLiteral("/Top"), stored.y());
        QPoint expected = stored;
        for (int start = 1; start <= Starts; ++start) {
            TProgramBody program{TStartOptions{{file_}, {}}};
            program.Start();
            TMainWindow* main = program.MainWindow();
            QVERIFY(Settled(*main));
            QWidget* window = ShowWindow(section, *main);
            QVERIFY2(Settled(*window), qPrintable(QStringLiteral("start %1: not at rest").arg(start)));
            const QRect frame = FrameOf(*window);
            // The channel editor comes back whole on a screen too small for
            // it at its stored place; from then on it keeps that place.
            const QRect screen = window->screen()->availableGeometry();
            if (start == 1 && section == QLatin1String("ChannelDlg") && !screen.contains(QRect(stored, frame.size()))) {
                QVERIFY2(screen.contains(frame), qPrintable(Describe(frame)));
                expected = frame.topLeft();
            }
            QVERIFY2(frame.topLeft() == expected, qPrintable(QStringLiteral("start %1: the frame at %2, stored %3,%4")
                                                                   .arg(start)
                                                                   .arg(Describe(frame))
                                                                   .arg(expected.x())
                                                                   .arg(expected.y())));
            QVERIFY(main->close());
            program.Finish();
            QCOMPARE(StoredCorner(section), expected);
        }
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
