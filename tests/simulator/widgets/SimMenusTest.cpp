// The simulator's menus, keys, recent files, dropped files and window layout,
// with a master on the virtual bus.
#include "CanMaster.h"
#include "J1939Signal.h"
#include "ModalDialogDriver.h"
#include "ScriptedUserInteraction.h"
#include "SpecialFile.h"
#include "desktop/AboutBox.h"
#include "desktop/HelpFile.h"
#include "desktop/HistorySettings.h"
#include "desktop/SettingsStore.h"
#include "desktop/TextShortening.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "model/NameDisplay.h"
#include "model/Version.h"
#include "simulator/CanBinding.h"
#include "simulator/CanStart.h"
#include "simulator/MainWindow.h"
#include "simulator/SimStatusBar.h"
#include "simulator/ThreadCAN.h"
#include "simulator/controls/DoubleLedPanel.h"
#include "simulator/controls/Led.h"
#include "simulator/controls/LedButton.h"
#include "simulator/controls/LedPanel.h"
#include "simulator/controls/SnapTrackBar.h"
#include "simulator/panels/AnalogOutputGroup.h"
#include "simulator/panels/CurrentOutputGroup.h"
#include "simulator/panels/DigitalInputGroup.h"
#include "simulator/panels/DigitalOutputGroup.h"
#include "simulator/panels/EgasOutputGroup.h"
#include "simulator/panels/GJF2Panel.h"
#include "simulator/panels/J1939Panel.h"
#include "simulator/panels/ModulePanel.h"
#include "simulator/panels/PwmOutputGroup.h"
#include "simulator/panels/SliderInputGroup.h"

#include "SimWindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace vexa;
using namespace vexa::sim;

namespace {

// The identity answer the master awaits after RequestIdentity(0) from the GJA numbered 0; the
// two-GJA test awaits Gja0Identity + 1 from the GJA numbered 1, and both waits start from a mark
// taken before the request.
constexpr uint32_t Gja0Identity = 11;

// Builds one channel of the given kind for a module type and channel number, with its two names
// (Name1 shows under language 1, Name2 under language 2, as the language test checks with "Horn"
// and "Hupe"). ModuleNumber keeps its default; callers that need another number set it on the
// pointer AddChannel returns.
std::unique_ptr<TChannel> Channel(TChannelType kind, uint8_t moduleType, uint8_t number, const char* name1 = "",
                                  const char* name2 = "")
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = moduleType;
    channel->Number = number;
    channel->Name1 = name1;
    channel->Name2 = name2;
    return channel;
}

// The menus on the screen now.
QList<QMenu*> ShownMenus()
{
    // Open popup menus are top-level widgets, so they are looked for there rather than among the
    // window's children; a menu that exists but is hidden is left out.
    QList<QMenu*> menus;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
            menus << menu;
    return menus;
}

// Plays a drag and drop of the given local files onto the target by sending the enter and the drop
// event straight to it, in the order a real drag delivers them. A failed QVERIFY here returns from
// Drop only, but the calling test is still marked failed.
void Drop(QWidget& target, const QStringList& files)
{
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    // The mime data lives on the stack for both events, which are handled synchronously by
    // sendEvent.
    QMimeData data;
    data.setUrls(urls);
    // The drag is refused unless the window accepts the enter event, so the drop below would then
    // test nothing.
    QDragEnterEvent enter(QPoint(20, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    QVERIFY(enter.isAccepted());
    // The drop goes to the same point as the enter event, with the same copy action and urls.
    QDropEvent drop(QPointF(20, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    QVERIFY(drop.isAccepted());
    // The file opens once the drop has been released.
    QCoreApplication::processEvents();
}

} // namespace

// Qt Test calls initTestCase once, init before and cleanup after each test function, and
// cleanupTestCase at the end; master_ and folder_ live across all test functions, while
// interaction_ and window_ are made again for each one. Message boxes the window would show are
// recorded in interaction_->boxes instead, so tests count and read them.
class SimMenusTest : public QObject {
    Q_OBJECT

private slots:
    // The master that hosts the test bus is made once and answers for every window the tests
    // build.
    void initTestCase()
    {
        QVERIFY(test::HostTestBus(master_));
    }

    // The bus address is set before the window is made and its CAN thread started, so the
    // simulated modules reach the master hosted in initTestCase.
    void init()
    {
        QVERIFY(test::OpenCase(interaction_));
        test::UseBus(test::TestBusUrl());
        window_ = std::make_unique<TMainWindow>();
        window_->StartCanThread();
    }

    // The window goes first, and its destruction writes the history and hint settings (as the
    // history test shows); the global NameDisplay is set back to 0 so a change in one test does
    // not carry into the next.
    void cleanup()
    {
        window_.reset();
        NameDisplay = 0;
        test::CloseCase(interaction_);
    }

    void cleanupTestCase()
    {
        test::EndCases(master_);
    }

    // Each row names an action by its object name, with its caption (the & marks the mnemonic),
    // its shortcut in QKeySequence's text form and its status tip; an empty shortcut means none is
    // set and an empty hint means no status tip.
    void theMenusHoldTheirItems_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("hint");
        const struct {
            const char* item;
            const char* caption;
            const char* shortcut;
            const char* hint;
        } rows[] = {
            {"miOpen", "&Open...", "Ctrl+O", "Open an VEXA compatible file"},
            {"miSave", "&Save", "Ctrl+S", "Save application with settings"},
            {"miSaveAs", "Save &As...", "", "Save application with settings in new file"},
            {"miImport", "&Import settings...", "Ctrl+I", "Open a settings data file"},
            {"miExport", "&Export settings...", "Ctrl+E", "Save a settings data file"},
            {"miExit", "E&xit", "Alt+F4", "Exit VEXAsimulate"},
            {"miRestart", "&Restart master", "", "Restart the master module"},
            {"miWYK", "Reacquire &WYK8", "", "Put the WYK8 in simulate mode"},
            {"miLang1", "Language &1", "", "Change to language 1"},
            {"miLang2", "Language &2", "", "Change to language 2"},
            {"miPopupHints", "Popup hints", "", ""},
            {"miAdjust", "&Adjust Window", "Ctrl+A", "Fit the window to the modules"},
            {"miMinimize", "Minimize Window", "Ctrl+M", ""},
            {"miSlim", "&Slim fit", "Ctrl+Alt+S", "Slim fit the window"},
            {"miReset", "&Reset All Errors", "Ctrl+R", "Remove all injected errors on the modules"},
            {"miContents", "&Contents", "F1", "Launch the manual"},
            {"miAbout", "&About...", "", "About VEXAsimulate"},
        };
        // The action's object name is the row's tag, so a failure names the action.
        for (const auto& row : rows)
            QTest::newRow(row.item) << row.item << row.caption << row.shortcut << row.hint;
    }

    // findChild searches the window's children recursively, so an action is found by object name
    // whatever menu holds it; a shortcut left unset compares as the empty string.
    void theMenusHoldTheirItems()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(QString, hint);
        const auto* action = window_->findChild<QAction*>(item);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut().toString(), shortcut);
        QCOMPARE(action->statusTip(), hint);
    }

    // Checks the four menu titles in order with their tips, then the start state of a fresh
    // window: language 1 checked, popup hints on, slim fit hidden and disabled, the history
    // separator hidden.
    void theMenuTitlesAndTheirOrder()
    {
        const QList<QAction*> titles = window_->menuBar()->actions();
        QCOMPARE(titles.size(), 4);
        const QStringList captions = {"&File", "&System", "&View", "&Help"};
        const QStringList hints = {"File", "System", "View", "Help"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(titles[i]->text(), captions[i]);
            QCOMPARE(titles[i]->statusTip(), hints[i]);
        }
        QVERIFY(window_->miLang1->isChecked());
        QVERIFY(!window_->miLang2->isChecked());
        QVERIFY(window_->miPopupHints->isChecked());
        QVERIFY(!window_->miSlim->isVisible());
        QVERIFY(!window_->miSlim->isEnabled());
        QVERIFY(!window_->miHistoryLine->isVisible());
        // The hidden keys of the File menu.
        QCOMPARE(window_->NextModul->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Tab));
        // NextModul carries Ctrl+Tab yet is not among the File menu's actions, so the key works
        // without an item showing in the menu.
        QVERIFY(!window_->FileMenu()->actions().contains(window_->NextModul));
        // A hint goes to the status bar's first panel.
        QStatusTipEvent tip(QStringLiteral("Save a settings data file"));
        // sendEvent is synchronous, so the panel text can be read at once.
        QApplication::sendEvent(window_.get(), &tip);
        QCOMPARE(window_->StatusBar()->PanelText(HintPanel), QStringLiteral("Save a settings data file"));
    }

    // Five distinct application files (Application numbers each name) are opened one after the
    // other. After the fifth, files[4] is open and the history lists files[3], files[2], files[1],
    // files[0]. Clicking entry 2 opens files[1]; files[4] then goes to the top and files[1] leaves
    // the list, giving 4, 3, 2, 0.
    void fiveOpensKeepFourNewestFirst()
    {
        QStringList files;
        for (int i = 0; i < 5; ++i)
            files << Application({{mtGJA, 0}});
        for (const QString& file : files)
            window_->OpenSimulationFile(file, false);
        // The open file is not in the history; the four before it are.
        QCOMPARE(window_->History(), (QStringList{files[3], files[2], files[1], files[0]}));
        QVERIFY(window_->miHistoryLine->isVisible());
        // The menu caption is the 1-based number with its mnemonic followed by the path shortened
        // to 25 characters, while the status tip keeps the full path.
        QCOMPARE(window_->miHistory[0]->text(), QStringLiteral("&1 ") + ShortenFileName(files[3], 25));
        QCOMPARE(window_->miHistory[0]->statusTip(), files[3]);
        QVERIFY(window_->miHistory[3]->isVisible());
        // Reopening one moves it to the top without a duplicate.
        window_->miHistoryClick(2);
        QCOMPARE(window_->CurrentFile(), files[1]);
        QCOMPARE(window_->History(), (QStringList{files[4], files[3], files[2], files[0]}));
        // None of the opens or the click showed a message box.
        QVERIFY(interaction_->boxes.empty());
    }

    // Opening gone and then kept leaves only gone in the history. Once gone is deleted on disk,
    // clicking its entry must show one error box with the path and leave kept open with its one
    // panel and title.
    void aVanishedEntryIsDropped()
    {
        const QString gone = Application({{mtGJA, 0}});
        const QString kept = Application({{mtGJE, 0}});
        window_->OpenSimulationFile(gone, false);
        window_->OpenSimulationFile(kept, false);
        QCOMPARE(window_->History(), QStringList{gone});
        QVERIFY(QFile::remove(gone));
        window_->miHistoryClick(0);
        QCOMPARE(interaction_->boxes.size(), size_t(1));
        QCOMPARE(interaction_->boxes[0].Kind, mkError);
        // The box names the file; the open simulation stays as it was.
        QCOMPARE(interaction_->boxes[0].Text,
                 QStringLiteral("Could not open file %1, error code: 2").arg(gone).toStdString());
        QCOMPARE(window_->CurrentFile(), kept);
        QCOMPARE(window_->PanelCount(), 1);
        QCOMPARE(window_->windowTitle(), QStringLiteral("VEXAsimulate - ") + kept);
        // The open file is not in the history, as ever; the gone one has left it.
        QVERIFY(window_->History().isEmpty());
    }

    // The exported settings file is put in the history by hand, so clicking entry 0 imports it
    // into the open application instead of opening a new one: the application file and panel count
    // stay, and SettingsFile reports the imported path.
    void aSettingsEntryIsImported()
    {
        const QString file = Application({{mtGJA, 0}});
        window_->OpenSimulationFile(file, false);
        const QString settings = folder_.filePath(QStringLiteral("crane.iss"));
        QVERIFY(window_->ExportSettingsFile(settings));
        window_->AddToHistory(settings);
        window_->miHistoryClick(0);
        QCOMPARE(window_->SettingsFile(), settings);
        QCOMPARE(window_->CurrentFile(), file);
        QCOMPARE(window_->PanelCount(), 1);
        // After the import the history is empty again.
        QVERIFY(window_->History().isEmpty());
    }

    // A stale key File7 is planted first to show that the history section is rewritten whole when
    // the window is destroyed. Two files are opened and popup hints are switched off; after the
    // reset the stored list leads with second (open at the end) and holds only File0 and File1. A
    // new window then reads both back.
    void theHistoryAndHintsAreWrittenAtTheEndAndReadAtTheStart()
    {
        const QString first = Application({{mtGJA, 0}});
        const QString second = Application({{mtGJE, 0}});
        SettingsStore().setValue(QStringLiteral("HistoryList/File7"), QStringLiteral("/stale.idt"));
        window_->OpenSimulationFile(first, false);
        window_->OpenSimulationFile(second, false);
        window_->miPopupHints->trigger();
        QVERIFY(!window_->PopupHints());
        // Destroying the window is what writes the history and the hints to the settings store.
        window_.reset();
        // The file open at the end leads; the section holds nothing else.
        QCOMPARE(ReadHistory(), (QStringList{second, first}));
        SettingsStore().beginGroup(QStringLiteral("HistoryList"));
        QCOMPARE(SettingsStore().childKeys(), (QStringList{"File0", "File1"}));
        SettingsStore().endGroup();
        QCOMPARE(SettingsStore().value(QStringLiteral("MainWindow/PopupHints")).toBool(), false);

        window_ = std::make_unique<TMainWindow>();
        QCOMPARE(window_->History(), (QStringList{second, first}));
        // With two entries, only the first two history items are visible.
        QVERIFY(window_->miHistory[1]->isVisible());
        QVERIFY(!window_->miHistory[2]->isVisible());
        QVERIFY(!window_->PopupHints());
        // Hints are switched on again so the window destroyed in cleanup stores them on for the
        // tests that follow.
        window_->SetPopupHints(true);
    }

    // A tooltip request on the status lamp reaches the counting filter only while popup hints are
    // on. Hints start on, so the first request counts 1; after the first trigger turns them off a
    // request counts nothing; after the second trigger turns them on the count reaches 2.
    void popupHintsHideTheControlsHints()
    {
        window_->OpenSimulationFile(Application({{mtGJA, 0}}), false);
        window_->show();
        QWidget* lamp = window_->GetPanel(0)->StatusLed();
        int shown = 0;
        // An event filter installed later sees the events the hint filter lets through.
        struct TCounter : QObject {
            // Points at the test's counter, so the count outlives the filter's calls.
            int* count;
            explicit TCounter(int* c) : count(c) {}
            // Counts ToolTip events and returns false, so it never consumes an event or hides it
            // from the lamp.
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::ToolTip)
                    ++*count;
                return false;
            }
        } counter(&shown);
        lamp->installEventFilter(&counter);
        // The help event carries the local point and its matching global point, as a real hover
        // would; it is sent synchronously.
        const auto askHint = [lamp] {
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), lamp->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(lamp, &help);
        };
        askHint();
        QCOMPARE(shown, 1);
        // Hints show at once and stay five seconds.
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
        QCOMPARE(lamp->toolTipDuration(), 5000);
        window_->miPopupHints->trigger();
        askHint();
        QCOMPARE(shown, 1);
        window_->miPopupHints->trigger();
        askHint();
        QCOMPARE(shown, 2);
    }

    // Of three dropped application files only the first opens: one panel, of type GJA, with first
    // as the current file. A settings file dropped next is imported into that application, and
    // neither drop shows a box.
    void threeDroppedFilesOpenOnlyTheFirst()
    {
        const QString first = Application({{mtGJA, 0}});
        const QString second = Application({{mtGJE, 0}});
        const QString third = Application({{mtNuv, 0}});
        Drop(*window_, {first, second, third});
        QCOMPARE(window_->CurrentFile(), first);
        QCOMPARE(window_->PanelCount(), 1);
        QCOMPARE(window_->GetPanel(0)->ModuleType(), uint8_t(mtGJA));
        // A dropped settings file is imported into the open application.
        const QString settings = folder_.filePath(QStringLiteral("dropped.iss"));
        QVERIFY(window_->ExportSettingsFile(settings));
        Drop(*window_, {settings});
        QCOMPARE(window_->SettingsFile(), settings);
        QCOMPARE(window_->CurrentFile(), first);
        QVERIFY(interaction_->boxes.empty());
    }

    // A name that is no regular file is refused at once in every way a file
    // comes into the window, naming it, and the running simulation stays: a
    // named pipe is never opened (its open would hold the window until some
    // process writes into it). The second start and the tool's update:
    // ToolLinkTest.
    void aNameThatIsNoRegularFileIsRefusedInEveryWay_data()
    {
        // One row for each way a name can come in times each kind in HandedSpecialFileKinds,
        // tagged "way, kind name"; the kind is carried as an int and cast back in the test.
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("kind");
        for (const char* way : {"open dialog", "recent files", "drop", "command line", "import dialog",
                                "recent settings", "dropped settings"})
            for (const test::TSpecialFileKind kind : test::HandedSpecialFileKinds)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(way),
                                                                      QLatin1String(test::SpecialFileKindName(kind)))))
                    << QString::fromLatin1(way) << int(kind);
    }

    // A GJA application runs first, and its panel pointer and title are noted so the end can show
    // nothing was rebuilt. The special file gets the .iss suffix for the settings ways and .idt
    // for the others. The name is then handed in by the chosen way, and exactly one error box must
    // carry the file's refusal text, with no reader left waiting on it.
    void aNameThatIsNoRegularFileIsRefusedInEveryWay()
    {
        QFETCH(QString, way);
        QFETCH(int, kind);
        const QString running = Application({{mtGJA, 0}});
        QVERIFY(window_->OpenSimulationFile(running, false));
        TModulePanel* panel = window_->GetPanel(0);
        const QString title = window_->windowTitle();
        // "recent settings" and "dropped settings" contain "settings" and "import dialog" starts
        // with "import", so those three take handed.iss; "open dialog", "recent files", "drop" and
        // "command line" take handed.idt.
        const bool settings = way.contains(QLatin1String("settings")) || way.startsWith(QLatin1String("import"));
        const test::TSpecialFile special(test::TSpecialFileKind(kind),
                                         folder_.filePath(settings ? QStringLiteral("handed.iss")
                                                                   : QStringLiteral("handed.idt"))
                                             .toStdString());
        QVERIFY(special.Made());
        const QString path = QString::fromStdString(special.Path());
        // Arms the next QFileDialog to select the special path and accept; it must be armed before
        // OpenCommand or ImportCommand, which open the modal dialog and wait on it.
        const auto choose = [&path] {
            testing::ActOnNextDialog<QFileDialog>([&path](QFileDialog* dialog) {
                dialog->selectFile(path);
                static_cast<QDialog*>(dialog)->accept();
            });
        };

        if (way == QLatin1String("open dialog")) {
            choose();
            window_->OpenCommand();
        } else if (way == QLatin1String("import dialog")) {
            choose();
            window_->ImportCommand();
        } else if (way.startsWith(QLatin1String("recent"))) {
            window_->AddToHistory(path);
            window_->miHistoryClick(0);
        } else if (way.startsWith(QLatin1String("drop"))) {
            Drop(*window_, {path});
        } else {
            window_->OpenNamedFile(path);
        }
        QCOMPARE(interaction_->boxes.size(), size_t(1));
        QCOMPARE(interaction_->boxes[0].Kind, mkError);
        QCOMPARE(QString::fromStdString(interaction_->boxes[0].Text), QString::fromStdString(special.Refusal()));
        QVERIFY(!special.ReaderWaited());
        QCOMPARE(window_->CurrentFile(), running);
        QCOMPARE(window_->windowTitle(), title);
        QCOMPARE(window_->PanelCount(), 1);
        // The same panel pointer shows the running module's panel was kept, not rebuilt.
        QCOMPARE(window_->GetPanel(0), panel);
        QVERIFY(window_->SettingsFile().isEmpty());
        // The GJA still answers the master.
        const size_t from = master_->Mark();
        master_->RequestIdentity(0);
        QVERIFY(master_->AwaitAnswer(Gja0Identity, 1000, from));
    }

    // A GJA with three voltage inputs and a Nuv with three direction inputs. Ctrl+Shift+letter
    // moves the focus to the slider of that letter among the focused panel's channels of the same
    // kind: on the GJA A, B, C are sliders 0, 1, 2, so C from slider 0 lands on slider 2.
    void ctrlShiftLetterFocusesThatChannelOfTheKind()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJA, 0));
        appl.AddModule(MakeModuleId(mtNuv, 0));
        for (uint8_t number = 0; number < 3; ++number) {
            appl.AddChannel(Channel(ctVIN, mtGJA, number));
            appl.AddChannel(Channel(ctDAC, mtNuv, number));
        }
        const QString path = folder_.filePath(QStringLiteral("keys.idt"));
        appl.SaveToFile(path.toStdString());
        window_->OpenSimulationFile(path, false);
        QCOMPARE(window_->PanelCount(), 2);
        window_->show();
        // The window must be active for focus changes and key clicks to reach its widgets.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        TModulePanel* gja = window_->GetPanel(0);
        TModulePanel* nuv = window_->GetPanel(1);

        gja->VoltageInputs()->Slider(0)->setFocus();
        // Polls until the panel reports itself active after the focus change.
        QTRY_VERIFY(gja->Active());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), gja->VoltageInputs()->Slider(2));
        // From the value box of a row as well.
        gja->VoltageInputs()->Edit(2)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), gja->VoltageInputs()->Slider(1));

        nuv->DirectionInputs()->Slider(0)->setFocus();
        QTRY_VERIFY(nuv->Active());
        // Direction inputs are lettered from X, so Y names slider 1.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), nuv->DirectionInputs()->Slider(1));
        // A letter before X names no direction input.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), nuv->DirectionInputs()->Slider(1));
    }

    // Each row gives the channel kind, the starting channel number, whether the focus starts in
    // its value box, the key and the channel number that should get the focus. Q is 16 letters
    // after A, so it names channel 16, which sits in the second analog box.
    void ctrlShiftLetterOnTheJ1939DevicePanel_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("fromValueBox");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("JAIN A, C") << int(ctJAIN) << 0 << false << int(Qt::Key_C) << 2;
        QTest::newRow("JAIN A's value box, C") << int(ctJAIN) << 0 << true << int(Qt::Key_C) << 2;
        QTest::newRow("JAIN C, Q (the second box)") << int(ctJAIN) << 2 << false << int(Qt::Key_Q) << 16;
        QTest::newRow("JAIN Q's value box, A") << int(ctJAIN) << 16 << true << int(Qt::Key_A) << 0;
        QTest::newRow("JDIN A, B") << int(ctJDIN) << 0 << false << int(Qt::Key_B) << 1;
    }

    // On the J1939 device panel the letter names the channel of the same kind
    // as well: Ctrl+Shift+C on analog in A moves to analog in C.
    void ctrlShiftLetterOnTheJ1939DevicePanel()
    {
        QFETCH(int, kind);
        QFETCH(int, from);
        QFETCH(bool, fromValueBox);
        QFETCH(int, key);
        QFETCH(int, to);
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJF2, 0));
        // Four analog inputs numbered 0, 1, 2 and 16, each with the same J1939 signal, and two
        // digital inputs numbered 0 and 1.
        for (const uint8_t number : {0, 1, 2, 16}) {
            auto channel = Channel(ctJAIN, mtGJF2, number, "Input");
            test::J1939Signal(*channel, 61444, 6, 4, 2, 64255);
            appl.AddChannel(std::move(channel));
        }
        for (const uint8_t number : {0, 1})
            appl.AddChannel(Channel(ctJDIN, mtGJF2, number, "Switch"));
        const QString path = folder_.filePath(QStringLiteral("gateway.idt"));
        appl.SaveToFile(path.toStdString());
        window_->OpenSimulationFile(path, false);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // The J1939 device panel is found at the GJF2 module number plus J1939PanelNumberOffset.
        auto* device = qobject_cast<TJ1939Panel*>(window_->FindPanel(MakeModuleId(mtGJF2, J1939PanelNumberOffset)));
        QVERIFY(device);
        // The device panel is expanded, since a collapsed panel offers no channel control to the
        // keys (see thePanelKeysActOnThePanelTheUserChose).
        device->SetCollapsed(false);
        // Maps a kind and channel number to its control: digital inputs are buttons, and analog
        // inputs split into boxes at 15, so channel 16 is slider 1 of box 1 while channel 2 is
        // slider 2 of box 0.
        const auto control = [device](int channelKind, int number) -> QWidget* {
            if (channelKind == ctJDIN)
                return device->DigitalInputs()->Button(number);
            TSliderInputGroup* box = device->AnalogInputs(number < 15 ? 0 : 1);
            return box->Slider(number < 15 ? number : number - 15);
        };
        QWidget* start = control(kind, from);
        // Only the analog rows start from a value box; the edit uses the same box and row split as
        // the slider.
        if (fromValueBox)
            start = device->AnalogInputs(from < 15 ? 0 : 1)->Edit(from < 15 ? from : from - 15);
        start->setFocus();
        QTRY_VERIFY(device->Active());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), control(kind, to));
    }

    // Three panels: Ctrl+Tab moves the active panel from 0 to 1, and Ctrl+Shift+Tab, delivered as
    // Backtab, moves it back. From panel 0 the previous one is the last (2), and from 2 the next
    // one is 0. Ctrl+Space then collapses panel 0 to CollapsedHeight and a second Ctrl+Space opens
    // it again.
    void ctrlTabMovesBetweenPanelsAndCtrlSpaceCollapses()
    {
        window_->OpenSimulationFile(Application({{mtGJA, 0}, {mtGJE, 0}, {mtGJA2, 0}}), false);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        window_->GetPanel(0)->setFocus();
        QTRY_COMPARE(window_->GetActivePanelIndex(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QTRY_COMPARE(window_->GetActivePanelIndex(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(window_->GetActivePanelIndex(), 0);
        // Backwards from the first wraps to the last, and on from the last to the first.
        window_->PrevModulClick();
        QTRY_COMPARE(window_->GetActivePanelIndex(), 2);
        window_->NextModulClick();
        QTRY_COMPARE(window_->GetActivePanelIndex(), 0);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(window_->GetPanel(0)->Collapsed());
        QCOMPARE(window_->GetPanel(0)->height(), CollapsedHeight);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(!window_->GetPanel(0)->Collapsed());
    }

    // Ctrl+N on the active panel switches its module off and on again, as the master sees it: an
    // answer within 5000 ms while powered, none within 200 ms while off. The wait for a missing
    // answer is short because it always runs to its full timeout.
    void ctrlNSwitchesTheModuleOffAndOn()
    {
        window_->OpenSimulationFile(Application({{mtGJA, 0}}), false);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        TModulePanel* panel = window_->GetPanel(0);
        panel->setFocus();
        QTRY_VERIFY(panel->Active());
        size_t from = master_->Mark();
        master_->RequestIdentity(0);
        QVERIFY(master_->AwaitAnswer(Gja0Identity, 5000, from));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(!panel->Powered());
        from = master_->Mark();
        master_->RequestIdentity(0);
        QVERIFY(!master_->AwaitAnswer(Gja0Identity, 200, from));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(panel->Powered());
        from = master_->Mark();
        master_->RequestIdentity(0);
        QVERIFY(master_->AwaitAnswer(Gja0Identity, 5000, from));
    }

    // Ctrl+Space collapses the panel that holds the focus through one of its
    // controls, and opens it again; Ctrl+N and Ctrl+Shift+letter then act on
    // that panel too, and on no panel while none holds the focus.
    void thePanelKeysActOnThePanelTheUserChose()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJA, 0));
        appl.AddModule(MakeModuleId(mtGJA, 1));
        for (const uint8_t number : {0, 1, 2}) {
            // The channel's module number is set through the pointer AddChannel returns, since
            // Channel leaves it at its default.
            TChannel* first = appl.AddChannel(Channel(ctVIN, mtGJA, number));
            first->ModuleNumber = 0;
            TChannel* second = appl.AddChannel(Channel(ctVIN, mtGJA, number));
            second->ModuleNumber = 1;
        }
        const QString path = folder_.filePath(QStringLiteral("two.idt"));
        appl.SaveToFile(path.toStdString());
        window_->OpenSimulationFile(path, false);
        QCOMPARE(window_->PanelCount(), 2);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        TModulePanel* first = window_->GetPanel(0);
        TModulePanel* second = window_->GetPanel(1);
        // True when both panels are in the given collapsed states.
        const auto panelsAre = [&](bool firstCollapsed, bool secondCollapsed) {
            return first->Collapsed() == firstCollapsed && second->Collapsed() == secondCollapsed;
        };

        second->VoltageInputs()->Slider(1)->setFocus();
        QTRY_VERIFY(second->Active());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(panelsAre(false, true));
        // The collapsed panel stays the active one.
        QCOMPARE(window_->GetActivePanelIndex(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::ControlModifier);
        QVERIFY2(panelsAre(false, false), "the second Ctrl+Space opens the collapsed panel again");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(panelsAre(false, true));

        // Ctrl+N switches the collapsed second module off: the first answers
        // the master, the second no longer does.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(first->Powered());
        QVERIFY(!second->Powered());
        size_t from = master_->Mark();
        master_->RequestIdentity(0);
        // One identity request is awaited from the same mark for both modules: the first answers
        // Gja0Identity, the second must not answer Gja0Identity + 1 within 200 ms.
        QVERIFY(master_->AwaitAnswer(Gja0Identity, 5000, from));
        QVERIFY(!master_->AwaitAnswer(Gja0Identity + 1, 200, from));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(first->Powered());
        QVERIFY(second->Powered());
        from = master_->Mark();
        master_->RequestIdentity(0);
        QVERIFY(master_->AwaitAnswer(Gja0Identity + 1, 5000, from));

        // Ctrl+Shift+letter finds no channel control on the collapsed panel:
        // the focus stays on it, and the first panel's channels keep theirs.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(second->Active());
        QVERIFY(!first->Active());
        QVERIFY(panelsAre(false, true));

        // With no panel holding the focus the keys do nothing.
        QApplication::focusWidget()->clearFocus();
        QTRY_VERIFY(!first->Active() && !second->Active());
        // Each key in turn must leave the collapsed states, the power and the active flags as they
        // are; the QVERIFY2 message names the key combination that failed.
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Space, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                             std::pair{Qt::Key_N, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                             std::pair{Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier}}) {
            QTest::keyClick(window_.get(), key, modifiers);
            QVERIFY2(panelsAre(false, true), qPrintable(QKeySequence(QKeyCombination(modifiers, key)).toString()));
            QVERIFY(first->Powered() && second->Powered());
            QVERIFY(!first->Active() && !second->Active());
        }
    }

    // One digital input named "Horn" under language 1 and "Hupe" under language 2. Language 2 is
    // DisplayLanguage 1, as the values are counted from 0. The settings exported under language 2
    // switch the language back to 2 when imported after a change to language 1.
    void theLanguageRefreshesThePanels()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJE, 0));
        appl.AddChannel(Channel(ctDIN, mtGJE, 2, "Horn", "Hupe"));
        const QString path = folder_.filePath(QStringLiteral("language.idt"));
        appl.SaveToFile(path.toStdString());
        window_->OpenSimulationFile(path, false);
        TLedButton* horn = window_->GetPanel(0)->DigitalInputs()->Button(2);
        QVERIFY(horn->toolTip().startsWith(QStringLiteral("Horn")));
        window_->miLang2->trigger();
        QCOMPARE(window_->DisplayLanguage(), uint8_t(1));
        QVERIFY(window_->miLang2->isChecked());
        QVERIFY(!window_->miLang1->isChecked());
        QVERIFY(horn->toolTip().startsWith(QStringLiteral("Hupe")));
        // A settings block carries the language and checks its item.
        const QString settings = folder_.filePath(QStringLiteral("language2.iss"));
        QVERIFY(window_->ExportSettingsFile(settings));
        window_->miLang1->trigger();
        QCOMPARE(window_->DisplayLanguage(), uint8_t(0));
        QVERIFY(horn->toolTip().startsWith(QStringLiteral("Horn")));
        QVERIFY(window_->ImportSettingsFile(settings));
        QCOMPARE(window_->DisplayLanguage(), uint8_t(1));
        QVERIFY(window_->miLang2->isChecked());
        // The button is looked up again here rather than through horn.
        QVERIFY(window_->GetPanel(0)->DigitalInputs()->Button(2)->toolTip().startsWith(QStringLiteral("Hupe")));
    }

    // Starts from a 300 by 200 window so the fit has to change it. chrome adds the menu bar, the
    // status bar and a fixed 40 pixels; Adjust must make the height chrome plus two expanded
    // panels and the frame width the widest panel's layout width plus 10.
    void adjustFitsTheWindowToThePanelsAndMinimizeCollapsesThemAll()
    {
        window_->OpenSimulationFile(Application({{mtGJA, 0}, {mtGJE, 0}}), false);
        window_->show();
        window_->resize(300, 200);
        int widest = 0;
        for (int i = 0; i < window_->PanelCount(); ++i)
            widest = std::max(widest, window_->GetPanel(i)->LayoutWidth());
        const int chrome = window_->menuBar()->height() + 40 + window_->StatusBar()->height();
        window_->miAdjust->trigger();
        // The whole window, frame included, is ten pixels wider than the widest panel.
        QCOMPARE(window_->frameGeometry().width(), widest + 10);
        QCOMPARE(window_->height(), chrome + 2 * ExpandedHeight);
        // Kept at a height where the panels scroll, the window leaves room for the scroll bar.
        window_->resize(window_->width(), chrome + ExpandedHeight);
        window_->miAdjustClick(false);
        QCOMPARE(window_->height(), chrome + ExpandedHeight);
        QCOMPARE(window_->frameGeometry().width(),
                 widest + 10 + window_->findChild<QScrollArea*>(QStringLiteral("ScrollBox"))->verticalScrollBar()->sizeHint().width());
        // Fits the window fully again before the minimize check.
        window_->miAdjust->trigger();

        // Minimize collapses every panel and shrinks the window to chrome plus two collapsed
        // heights; a second trigger expands them and gives the full height back.
        window_->miMinimize->trigger();
        QVERIFY(window_->miMinimize->isChecked());
        for (int i = 0; i < window_->PanelCount(); ++i)
            QVERIFY(window_->GetPanel(i)->Collapsed());
        QCOMPARE(window_->height(), chrome + 2 * CollapsedHeight);
        window_->miMinimize->trigger();
        QVERIFY(!window_->GetPanel(0)->Collapsed());
        QCOMPARE(window_->height(), chrome + 2 * ExpandedHeight);
    }

    // Five panels at a known geometry, panels 1 and 3 collapsed. Ctrl+Alt+S removes the frame,
    // menu bar and status bar and shows only the three expanded panels, so the height is 3 *
    // ExpandedHeight with nothing added. The frame is placed at the left and bottom of the
    // screen's available area. A second Ctrl+Alt+S restores all of it, the old geometry exactly,
    // and keeps panel 1 collapsed.
    void slimFitShowsOnlyTheExpandedPanelsAtTheBottomLeft()
    {
        window_->OpenSimulationFile(
            Application({{mtGJA, 0}, {mtGJE, 0}, {mtGJA, 1}, {mtGJE, 1}, {mtGJA2, 0}}), false);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->setGeometry(50, 40, 640, 480);
        window_->GetPanel(1)->SetCollapsed(true);
        window_->GetPanel(3)->SetCollapsed(true);
        window_->GetPanel(0)->setFocus();
        QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(window_->SlimFit());
        QVERIFY(window_->isVisible());
        QVERIFY(window_->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!window_->menuBar()->isVisible());
        QVERIFY(!window_->StatusBar()->isVisible());
        int shown = 0;
        for (int i = 0; i < window_->PanelCount(); ++i)
            shown += window_->GetPanel(i)->isVisible() ? 1 : 0;
        QCOMPARE(shown, 3);
        QVERIFY(!window_->GetPanel(1)->isVisible());
        QCOMPARE(window_->height(), 3 * ExpandedHeight);
        const QRect area = window_->screen()->availableGeometry();
        QCOMPARE(window_->frameGeometry().left(), area.left());
        QCOMPARE(window_->frameGeometry().bottom(), area.bottom());
        // The last panel shown takes the focus (once the window is active).
        QCOMPARE(window_->focusWidget(), window_->GetPanel(4));

        // The second key goes to the focused panel, which the first key left on panel 4.
        QTest::keyClick(window_->focusWidget(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!window_->SlimFit());
        QVERIFY(!(window_->windowFlags() & Qt::FramelessWindowHint));
        QVERIFY(window_->menuBar()->isVisible());
        QVERIFY(window_->StatusBar()->isVisible());
        QCOMPARE(window_->geometry(), QRect(50, 40, 640, 480));
        for (int i = 0; i < window_->PanelCount(); ++i)
            QVERIFY(window_->GetPanel(i)->isVisible());
        QVERIFY(window_->GetPanel(1)->Collapsed());
    }

    // Four GJA2 panels of TallExpandedHeight and one GJE, together taller than the work area
    // (checked first, so the test stays meaningful on the screen at hand). Slim fit must keep the
    // whole frame inside the area with its bottom on the area's bottom.
    void slimFitKeepsPanelsTallerThanTheWorkAreaOnIt()
    {
        window_->OpenSimulationFile(Application({{mtGJA2, 0}, {mtGJA2, 1}, {mtGJA2, 2}, {mtGJA2, 3}, {mtGJE, 0}}),
                                    false);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        const QRect area = window_->screen()->availableGeometry();
        QVERIFY(4 * TallExpandedHeight + ExpandedHeight > area.height());
        window_->miSlimClick();
        QVERIFY(window_->SlimFit());
        QVERIFY(area.contains(window_->frameGeometry()));
        QCOMPARE(window_->frameGeometry().bottom(), area.bottom());
        window_->miSlimClick();
        QVERIFY(!window_->SlimFit());
    }

    // Bit 5 of ErrorFlags is the one the temperature error item sets, as checked after each
    // trigger; Reset All Errors must zero TemperatureError and clear that bit on both panels.
    void resetAllErrorsClearsTheInjectedOnes()
    {
        window_->OpenSimulationFile(Application({{mtGJA, 0}, {mtGJE, 0}}), false);
        for (int i = 0; i < 2; ++i) {
            window_->GetPanel(i)->miTemperatureError->trigger();
            QVERIFY(window_->GetPanel(i)->ErrorFlags() & (1u << 5));
        }
        window_->miReset->trigger();
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(window_->GetPanel(i)->TemperatureError, uint8_t(0));
            QVERIFY(!(window_->GetPanel(i)->ErrorFlags() & (1u << 5)));
        }
    }

    // A right-click on a panel opens one menu: a channel's control its own
    // popup, the panel's title bar, caption and lamps the module menu, and
    // anything else in a group nothing. The clicks go through the window as
    // the mouse sends them: the press, then the context-menu event.
    void aRightClickOpensOneMenu_data()
    {
        // The place names are matched in Place: most by its table, "group background" by its own
        // branch, and "title bar" and "J1939 title bar" by its last lines.
        QTest::addColumn<QString>("place");
        for (const char* place :
             {"voltage slider", "voltage edit", "frequency slider", "frequency edit", "direction slider",
              "digital input", "current output", "digital output", "PWM output", "EGAS output", "J1939 analog input",
              "J1939 digital input", "J1939 digital output", "J1939 analog output", "J1939 gas output", "title bar",
              "caption", "power lamp", "status lamp", "J1939 title bar", "row without channel", "group background",
              "row label"})
            QTest::newRow(place) << QString::fromLatin1(place);
    }

    // The control is scrolled into view, and childAt confirms the click point hits it rather than
    // a widget on top. The menus on screen are collected right after the press, then hidden before
    // the release so none stays open for the next row; exactly the expected menu, or none, must
    // have shown.
    void aRightClickOpensOneMenu()
    {
        QFETCH(QString, place);
        OpenEveryControlsApplication();
        QWidget* where = nullptr;
        QPoint at;
        QMenu* expected = nullptr;
        Place(place, where, at, expected);
        QVERIFY(where);
        window_->ScrollBox()->ensureWidgetVisible(where);
        const QPoint inWindow = where->mapTo(window_.get(), at);
        QCOMPARE(window_->childAt(inWindow), where);
        QTest::mousePress(window_->windowHandle(), Qt::RightButton, Qt::NoModifier, inWindow);
        const QList<QMenu*> shown = ShownMenus();
        for (QMenu* menu : shown)
            menu->hide();
        QTest::mouseRelease(window_->windowHandle(), Qt::RightButton, Qt::NoModifier, inWindow);
        QCOMPARE(shown, expected ? QList<QMenu*>{expected} : QList<QMenu*>{});
    }

    // The channels without items of their own still have a popup: the
    // spreadsheet link and the tool's channel.
    void thePlainPopupsOfferTheLinkItems()
    {
        // Two of the six menus belong to the GJA2 panel and four to the J1939 device panel
        // numbered 4; each must start with the spreadsheet link item and then the tool's update
        // item.
        OpenEveryControlsApplication();
        TModulePanel* gja2 = window_->FindPanel(MakeModuleId(mtGJA2, 0));
        auto* device = qobject_cast<TJ1939Panel*>(window_->FindPanel(MakeModuleId(mtGJF2, 4)));
        for (QMenu* menu : {gja2->FrequencyInputs()->Menu(), gja2->DigitalOutputs()->Menu(), gja2->PwmOutputs()->Menu(),
                            device->DigitalOutputs()->Menu(), device->AnalogOutputs()->Menu(),
                            device->EgasOutputs()->Menu()}) {
            QVERIFY(menu);
            const QList<QAction*> items = menu->actions();
            QVERIFY(items.size() >= 2);
            QCOMPARE(items[0]->text(), QStringLiteral("Link to &Excel..."));
            QCOMPARE(items[1]->text(), QStringLiteral("Update &VEXAdevelop"));
        }
    }

    // The about box runs modally, so trigger blocks until it closes. The zero-delay timer fires
    // inside that modal loop, reads the box's title and product line, and accepts it to end the
    // loop. The product line is "VEXAsimulate version", the program version text, "build" and the
    // build number.
    void aboutNamesTheSimulator()
    {
        QString title;
        QString product;
        QTimer::singleShot(0, this, [&] {
            auto* about = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
            QVERIFY(about);
            title = about->windowTitle();
            product = about->ProductName()->text();
            about->accept();
        });
        window_->miAbout->trigger();
        QCOMPARE(title, QStringLiteral("About VEXAsimulate"));
        QCOMPARE(product, QStringLiteral("VEXAsimulate version ") + QString::fromStdString(ProgramVersion.GetText()) +
                              QStringLiteral(" build ") + QString::number(ProgramBuild));
    }

    // In the test run the Contents item shows one error box whose text holds the manual name
    // ManualName derives from the executable's path.
    void contentsSaysWhichManualIsMissing()
    {
        window_->miContents->trigger();
        QCOMPARE(interaction_->boxes.size(), size_t(1));
        QCOMPARE(interaction_->boxes[0].Kind, mkError);
        QVERIFY(QString::fromStdString(interaction_->boxes[0].Text)
                    .contains(ManualName(QCoreApplication::applicationFilePath())));
    }

    // The window must be exposed first so the hide after Exit is a real change.
    void exitClosesTheWindow()
    {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->miExit->trigger();
        QVERIFY(!window_->isVisible());
    }

private:
    // An HVQ with a GJA2, a GJE, a Nuv and a GJF2, each with the first channel
    // of every kind its panel shows, the GJF2 with J1939 channels; opened in
    // the shown window with the J1939 device panel expanded.
    void OpenEveryControlsApplication()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        for (const uint8_t type : {mtGJA2, mtGJE, mtNuv, mtGJF2})
            appl.AddModule(MakeModuleId(type, 0));
        const std::pair<TChannelType, uint8_t> channels[] = {
            {ctVIN, mtGJA2}, {ctFIN, mtGJA2},  {ctCOUT, mtGJA2}, {ctPWM, mtGJA2},  {ctDOUT, mtGJA2},
            {ctDIN, mtGJE},  {ctDAC, mtNuv},   {ctEGAS, mtGJF2}, {ctJAIN, mtGJF2}, {ctJDIN, mtGJF2},
            {ctJDOUT, mtGJF2}, {ctJAOUT, mtGJF2}, {ctJGAS, mtGJF2}};
        for (const auto& [kind, type] : channels) {
            TChannel* channel = appl.AddChannel(Channel(kind, type, 0, ChannelKindAbbrevs[kind]));
            channel->Min = 500;
            channel->Max = 4500;
            channel->MaxBits = 1000;
            channel->ScaledMax = 100 * 256;
        }
        const QString path = folder_.filePath(QStringLiteral("controls.idt"));
        appl.SaveToFile(path.toStdString());
        window_->OpenSimulationFile(path, false);
        QCOMPARE(window_->PanelCount(), 5);
        window_->FindPanel(MakeModuleId(mtGJF2, 4))->SetCollapsed(false);
        window_->resize(1500, 900);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    // The widget of a place, the point on it and the menu it opens (null: none).
    void Place(const QString& place, QWidget*& where, QPoint& at, QMenu*& expected) const
    {
        TModulePanel* gja2 = window_->FindPanel(MakeModuleId(mtGJA2, 0));
        TModulePanel* gje = window_->FindPanel(MakeModuleId(mtGJE, 0));
        TModulePanel* nuv = window_->FindPanel(MakeModuleId(mtNuv, 0));
        auto* gjf2 = qobject_cast<TGJF2Panel*>(window_->FindPanel(MakeModuleId(mtGJF2, 0)));
        auto* device = qobject_cast<TJ1939Panel*>(window_->FindPanel(MakeModuleId(mtGJF2, 4)));
        const struct {
            const char* place;
            QWidget* control;
            QMenu* menu;
        } controls[] = {
            {"voltage slider", gja2->VoltageInputs()->Slider(0), gja2->VoltageInputs()->Menu()},
            {"voltage edit", gja2->VoltageInputs()->Edit(0), gja2->VoltageInputs()->Menu()},
            {"frequency slider", gja2->FrequencyInputs()->Slider(0), gja2->FrequencyInputs()->Menu()},
            {"frequency edit", gja2->FrequencyInputs()->Edit(0), gja2->FrequencyInputs()->Menu()},
            {"direction slider", nuv->DirectionInputs()->Slider(0), nuv->DirectionInputs()->Menu()},
            {"digital input", gje->DigitalInputs()->Button(0), gje->DigitalInputs()->Menu()},
            {"current output", gja2->CurrentOutputs()->Bar(0), gja2->CurrentOutputs()->Menu()},
            {"digital output", gja2->DigitalOutputs()->Lamp(0), gja2->DigitalOutputs()->Menu()},
            {"PWM output", gja2->PwmOutputs()->Bar(0), gja2->PwmOutputs()->Menu()},
            {"EGAS output", gjf2->EgasOutputs()->Bar(0), gjf2->EgasMenu()},
            {"J1939 analog input", device->AnalogInputs(0)->Slider(0), device->AnalogInputs(0)->Menu()},
            {"J1939 digital input", device->DigitalInputs()->Button(0), device->DigitalInputs()->Menu()},
            {"J1939 digital output", device->DigitalOutputs()->Lamp(0), device->DigitalOutputs()->Menu()},
            {"J1939 analog output", device->AnalogOutputs()->Bar(0), device->AnalogOutputs()->Menu()},
            {"J1939 gas output", device->EgasOutputs()->Bar(0), device->EgasOutputs()->Menu()},
            {"caption", gja2->CaptionLabel(), gja2->ModuleMenu()},
            {"power lamp", gja2->PowerLed(), gja2->ModuleMenu()},
            {"status lamp", gja2->StatusLed(), gja2->ModuleMenu()},
            {"row without channel", gja2->VoltageInputs()->Slider(1), nullptr},
            {"row label", gja2->VoltageInputs()->Label(0), nullptr},
        };
        for (const auto& control : controls)
            if (place == QLatin1String(control.place)) {
                where = control.control;
                at = where->rect().center();
                expected = control.menu;
                return;
            }
        if (place == QLatin1String("group background")) {
            // Beside the first voltage-input row's slider, below its letter.
            where = gja2->VoltageInputs();
            // The group itself is the target: 2 pixels right of the first slider's right edge, 20
            // pixels down, below the row's letter.
            at = QPoint(gja2->VoltageInputs()->Slider(0)->geometry().right() + 2, 20);
            return;
        }
        // The title bar to the right of the caption.
        TModulePanel* panel = place == QLatin1String("J1939 title bar") ? static_cast<TModulePanel*>(device) : gja2;
        where = panel;
        // 12 pixels from the panel's right edge and 11 down lies in the title bar, right of the
        // caption.
        at = QPoint(panel->width() - 12, 11);
        expected = panel->ModuleMenu();
    }

    // An application file of the given modules (type, number).
    QString Application(std::initializer_list<std::pair<uint8_t, uint8_t>> modules)
    {
        TApplInfo appl;
        for (const auto& [type, number] : modules)
            appl.AddModule(MakeModuleId(type, number));
        const QString path = folder_.filePath(QStringLiteral("appl%1.idt").arg(++files_));
        appl.SaveToFile(path.toStdString());
        return path;
    }

    // Made by HostTestBus in initTestCase and passed to EndCases in cleanupTestCase.
    std::unique_ptr<test::TCanMaster> master_;
    // Filled by OpenCase and handed to CloseCase for each test; its boxes list the messages the
    // window asked to show.
    std::unique_ptr<ScriptedUserInteraction> interaction_;
    // A new window for each test; some tests reset and rebuild it mid-test.
    std::unique_ptr<TMainWindow> window_;
    // Holds every application and settings file the tests write; it lives as long as the test
    // object.
    QTemporaryDir folder_;
    // Counts the files Application has named.
    int files_ = 0;
};

VEXA_SIM_WINDOW_TEST_MAIN(SimMenusTest)

#include "SimMenusTest.moc"
