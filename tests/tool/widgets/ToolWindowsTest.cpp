// The main window's private messages, the splash window, the about box and the
// last-chance handler.

#include "ToolTestEnvironment.h"

#include "desktop/VX.h"
#include "model/Exceptions.h"
#include "model/Version.h"
#include "desktop/AboutBox.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "desktop/SettingsStore.h"
#include "desktop/SplashForm.h"
#include "desktop/VersionLine.h"
#include "tool/ProgramTitle.h"
#include "tool/StatusPanels.h"
#include "tool/ToolMessages.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

#include <functional>
#include <stdexcept>

using namespace vexa;
using namespace vexa::test;

namespace {

// A window whose handling of a private message fails the given way.
class FailingWindow : public QObject {
public:
    // Keeps the callable that every private message delivered to this object will run.
    explicit FailingWindow(std::function<void()> fail) : fail_(std::move(fail)) {}

protected:
    // Runs fail_ for any custom event, whatever its type, so an exception thrown there leaves
    // event delivery and reaches the last-chance handler.
    void customEvent(QEvent*) override { fail_(); }

private:
    std::function<void()> fail_;
};

// A top-level window that notes the private messages it receives.
class MessageRecorder : public QWidget {
public:
    // Each tool message that arrives, as its message number and WParam, in the order the messages
    // were delivered.
    QList<QPair<int, qintptr>> received;

protected:
    void customEvent(QEvent* event) override
    {
        // Only tool messages are recorded; any other custom event is ignored, so the list holds
        // broadcast messages alone.
        if (event->type() == TToolMessageEvent::EventType()) {
            const auto* message = static_cast<TToolMessageEvent*>(event);
            received.append({message->Message(), message->WParam()});
        }
    }
};

} // namespace

class ToolWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Each test starts with no stored settings and with a fresh scripted interaction, whose shown
    // list records every message the code under test displays.
    void init()
    {
        EraseAllSettings();
        interaction_ = InstallScriptedInteraction();
    }

    void cleanup()
    {
        // Removes the interaction installed by init, so no test sees another test's shown
        // messages.
        RemoveScriptedInteraction(interaction_);
    }

    // Both states of the box are tried, so the stored choice must follow the box and not a fixed
    // value.
    void splashClosesOnItsMessageAndStoresTheChoice_data()
    {
        QTest::addColumn<bool>("dontShow");
        QTest::newRow("checked") << true;
        QTest::newRow("unchecked") << false;
    }

    void splashClosesOnItsMessageAndStoresTheChoice()
    {
        QFETCH(bool, dontShow);
        TMainWindow window;
        auto* splash = new TSplashForm(QString::fromLatin1(ApplicationTitle), VersionLine(), SettingsStore());
        splash->show();
        // The main window takes charge of the splash; window.Splash() reports it until the close
        // message is handled.
        window.AdoptSplash(splash);
        QCOMPARE(splash->TitleLabel()->text(), QStringLiteral("VEXAdevelop"));
        QCOMPARE(splash->VersionLabel()->text(), QStringLiteral("version ") +
                                                     QString::fromStdString(ProgramVersion.GetText()) +
                                                     QStringLiteral(" build ") + QString::number(ProgramBuild));
        QVERIFY(!splash->DontShowBox()->isChecked());
        // Settings were erased in init, so the stored choice starts as false.
        QVERIFY(!SplashDontShow(SettingsStore()));

        splash->DontShowBox()->setChecked(dontShow);
        // A click on the picture, twice in quick succession: the second finds no splash.
        QTest::mouseClick(splash->findChild<QWidget*>(QStringLiteral("Image1")), Qt::LeftButton, {},
                          QPoint(300, 100));
        splash->Image1Click();
        // Closing goes through a posted message, so the splash is still held here; only
        // sendPostedEvents hands the message over, and then the box's state is stored (true for
        // the "checked" row, false for "unchecked").
        QVERIFY(window.Splash());
        QCoreApplication::sendPostedEvents();
        QVERIFY(!window.Splash());
        QCOMPARE(SplashDontShow(SettingsStore()), dontShow);
    }

    void splashTimerPostsTheCloseMessage()
    {
        TMainWindow window;
        auto* splash = new TSplashForm(QString::fromLatin1(ApplicationTitle), VersionLine(), SettingsStore());
        splash->show();
        window.AdoptSplash(splash);
        // QTRY runs the event loop, so the splash's timer can fire and its posted message can be
        // handled; the extra 3000 ms leaves room for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!window.Splash(), TSplashForm::TimerInterval + 3000);
    }

    void aboutBoxShowsNameVersionAndBuild()
    {
        TMainWindow window;
        TAboutBox about(&window, QString::fromLatin1(ApplicationTitle), VersionLine(),
                        QString::fromLatin1(ApplicationPurpose));
        // The title is "About " followed by the application title.
        QCOMPARE(about.windowTitle(), QStringLiteral("About VEXAdevelop"));
        // A close button only: no minimise, maximise or help button.
        QVERIFY(about.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(about.windowFlags() &
                  (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint)));
        // Exactly one push button, so OK is the only way the dialog offers to accept it.
        QCOMPARE(about.findChildren<QPushButton*>().size(), 1);
        QCOMPARE(about.ProductName()->text(), QStringLiteral("VEXAdevelop version ") +
                                                  QString::fromStdString(ProgramVersion.GetText()) +
                                                  QStringLiteral(" build ") + QString::number(ProgramBuild));
        QVERIFY(about.ProductName()->font().bold());
        QVERIFY(about.findChild<TVX*>());
        QVERIFY(about.OKButton()->isDefault());
        about.show();
        QTest::mouseClick(about.OKButton(), Qt::LeftButton);
        // The click accepts the dialog, so the result is Accepted.
        QCOMPARE(about.result(), int(QDialog::Accepted));
        about.show();
        // Escape on the shown dialog rejects it, which hides it.
        QTest::keyClick(&about, Qt::Key_Escape);
        QVERIFY(!about.isVisible());
    }

    // WParam 1 moves to the next page and 0 to the previous one. Traced: 0 goes to 1 (forward),
    // then back to 0 (forward again, wrapping), then to 1 (backward from 0, wrapping), then to 0.
    void nextPageMessageWrapsAround()
    {
        TMainWindow window;
        QTabWidget* pages = window.PageControl();
        QCOMPARE(pages->currentIndex(), 0);
        PostToolMessage(&window, WM_NEXTPAGE, 1);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(pages->currentIndex(), 1);
        PostToolMessage(&window, WM_NEXTPAGE, 1);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(pages->currentIndex(), 0);
        PostToolMessage(&window, WM_NEXTPAGE, 0);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(pages->currentIndex(), 1);
        // Queued: nothing happens before the event loop hands the message over.
        PostToolMessage(&window, WM_NEXTPAGE, 0);
        QCOMPARE(pages->currentIndex(), 1);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(pages->currentIndex(), 0);
    }

    void messagesKeepTheirNumbers()
    {
        // Pins the numeric value of each message, so renumbering any of them fails here.
        QCOMPARE(int(WM_SENDAPPLICATION), 0x401);
        QCOMPARE(int(WM_NEXTPAGE), 0x406);
        QCOMPARE(int(WM_RESTARTMASTER), 0x409);
        QCOMPARE(int(WM_CLOSESPLASH), 0x411);
        QCOMPARE(int(WM_ONLINECHANGED), 0x412);
        QCOMPARE(int(WM_REPAINTSCREEN), 0x413);
    }

    void onlineStateReachesStatusBarAndEveryWindow()
    {
        TMainWindow window;
        window.show();
        MessageRecorder otherWindow;
        // The status panel changes at once. The notice to the other top-level windows is posted,
        // so the recorder stays empty until sendPostedEvents runs; then it holds both notices in
        // order, WParam 1 and then 0.
        window.OnlineChanged(true);
        QVERIFY(window.StatusPanels()->Online());
        window.OnlineChanged(false);
        QVERIFY(!window.StatusPanels()->Online());
        QVERIFY(otherWindow.received.isEmpty());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(otherWindow.received, (QList<QPair<int, qintptr>>{{WM_ONLINECHANGED, 1}, {WM_ONLINECHANGED, 0}}));
    }

    void shellShowsOnlyWorkingCommands()
    {
        TMainWindow window;
        window.show();
        QVERIFY(window.ToolBar()->isVisible());
        QStringList commands;
        // Only named actions are collected, and sorting makes the comparison independent of the
        // order in which the window created them.
        for (QAction* action : window.findChildren<QAction*>())
            if (!action->objectName().isEmpty())
                commands << action->objectName();
        commands.sort();
        QCOMPARE(commands, (QStringList{"miAbout", "miAddModule", "miAppCode", "miAppCodes", "miAutoStart",
                                        "miChanDlg", "miChanProp", "miChat", "miCheck", "miClearErrorLog",
                                        "miClearEventLog", "miClearLog", "miConnect", "miContents", "miCopy",
                                        "miCopyAdjToDef", "miCopyDefToAdj", "miCreatePrintTags", "miCut", "miDelete",
                                        "miDisconnect", "miExit", "miGet", "miGetErrorEventLog", "miGraphComm",
                                        "miGraphProp", "miHistory1", "miHistory2", "miHistory3", "miHistory4",
                                        "miHistoryLine", "miInfo", "miMeasure", "miModProp", "miMultimeter",
                                        "miNavigator", "miNew", "miNextWindow", "miOpen", "miOpenSettings", "miPaste",
                                        "miPredefEdit", "miPrefs", "miPrevWindow", "miPrint", "miRemModule",
                                        "miRemPrintTags", "miReset", "miRestart", "miSave", "miSaveAs",
                                        "miSaveSettings", "miScreendump", "miSend", "miSetClock", "miUndo",
                                        "miUpdateomKT", "miZoomOut", "pmiAddChannel", "pmiCopyChannel",
                                        "pmiCreatePrintTags", "pmiCutChannel", "pmiDelChannel", "pmiEditChannel",
                                        "pmiGlitchDetect", "pmiGraphProp", "pmiLockLeft", "pmiLockRight",
                                        "pmiNextChannel", "pmiPasteChannel", "pmiPrevChannel", "pmiProperties",
                                        "pmiRemPrintTags", "pmiRemoveMod", "pmiSelChannel", "pmiViewCursorRange",
                                        "sbChannel", "sbGet", "sbHelp", "sbInfo", "sbMeas", "sbNavigator", "sbOpen",
                                        "sbPrint", "sbSave", "sbSend", "sbStart", "sbStop"}));

        // A hint goes to the message panel.
        QStatusTipEvent tip(QStringLiteral("Exit VEXAdevelop"));
        // sendEvent delivers the tip synchronously, so the message panel holds the text without
        // running the event loop.
        QCoreApplication::sendEvent(&window, &tip);
        QCOMPARE(window.StatusPanels()->Message(), QStringLiteral("Exit VEXAdevelop"));
    }

    void statusPanelsFollowTheWindowWidth()
    {
        TMainWindow window;
        // Shown first: the frame of an 800-wide window is wider than the test screen, and
        // a window is shown whole on its screen.
        window.show();
        window.resize(800, 500);
        // Worked widths: at 800 the panels are 296 and 192, and at 600 they are 96 and 192. The
        // first panel shrinks by the same 200 as the window, while the second stays at 192.
        QCOMPARE(window.StatusPanels()->Widths(), (TStatusPanelWidths{296, 192}));
        window.resize(600, 500);
        QCOMPARE(window.StatusPanels()->Widths(), (TStatusPanelWidths{96, 192}));
    }

    void exitClosesTheWindow()
    {
        TMainWindow window;
        window.show();
        window.findChild<QAction*>(QStringLiteral("miExit"))->trigger();
        QVERIFY(!window.isVisible());
        // Exit both hides the window and leaves it marked as closing.
        QVERIFY(window.Closing());
    }

    void lastChanceHandlerShowsFailuresAndGoesOn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("helpContext");
        // An EFileError shows its own text and its help context (12 here). A stream read error and
        // any other exception both show the same general text with help context 0.
        QTest::newRow("own failure") << 0 << "Cannot find file: x.idt" << 12;
        QTest::newRow("stream read error") << 1 << "An unexpected problem occured. Please try again." << 0;
        QTest::newRow("anything else") << 2 << "An unexpected problem occured. Please try again." << 0;
    }

    void lastChanceHandlerShowsFailuresAndGoesOn()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, helpContext);
        // The lambda captures kind by value and chooses which exception the window's message
        // handling throws.
        FailingWindow window([kind] {
            if (kind == 0)
                throw EFileError("Cannot find file: x.idt", 12);
            if (kind == 1)
                throw EStreamReadError("Stream read error");
            throw std::runtime_error("boom");
        });
        // The posted message reaches FailingWindow::customEvent only inside sendPostedEvents. The
        // exception thrown there must be turned into one shown message, and execution must
        // continue past this point.
        PostToolMessage(&window, WM_GOTOCHANNEL);
        QCoreApplication::sendPostedEvents();
        // Exactly one message is shown for one failure, whatever the kind of exception.
        QCOMPARE(interaction_->shown.size(), size_t(1));
        const ShownMessage& shown = interaction_->shown[0];
        QCOMPARE(QString::fromStdString(shown.text), text);
        QCOMPARE(shown.kind, mkError);
        QCOMPARE(shown.buttons, unsigned(mbOK));
        QCOMPARE(shown.helpContext, helpContext);
        QCOMPARE(shown.defaultButton, 2);
    }

private:
    // Owned by the test object, set by each init and handed back by each cleanup.
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(ToolWindowsTest)

#include "ToolWindowsTest.moc"
