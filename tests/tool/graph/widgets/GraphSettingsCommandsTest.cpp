// The graph's settings commands in the main window: graph properties, channel
// properties (the Measure menu and a right click on a channel's check box),
// the log's comment, and opening and saving measure settings (.idm).

#include "ToolTestEnvironment.h"

#include "../../../desktop/MessageBoxDriver.h"

#include "ChannelSamples.h"
#include "SpecialFile.h"

#include "desktop/FileTextFilter.h"
#include "desktop/VX.h"
#include "editors/GraphChanDlg.h"
#include "editors/GraphCommentDlg.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/MeasureSettingsFile.h"
#include "model/Module.h"
#include "tool/MainWindow.h"
#include "tool/controls/HorzTabSet.h"
#include "tool/documents/DocumentController.h"
#include "tool/graph/GraphPage.h"
#include "tool/graph/GraphPropDlg.h"
#include "tool/graph/TriggerPage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::testing;

namespace {

// The one module of both applications built here; Fp1 and Fp2 are two FP channels on it, differing
// only in the last argument, and only Fp1 is made measured when a test starts.
constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);
const TChannelId Fp1 = MakeChannelId(ctFP, mtHVQ, 0, 1);
const TChannelId Fp2 = MakeChannelId(ctFP, mtHVQ, 0, 2);

} // namespace

// Each test gets a new main window opened on a saved application with Fp1 measured and the
// document marked saved and sent. Dialogs are not run modally: the tests set the window's
// ExecGraphDialog and Choose... hooks, which fill the dialog and return its result. Questions and
// messages are answered and recorded through user_.
class GraphSettingsCommandsTest : public QObject {
    Q_OBJECT

private:
    // Shared by every test of the object, so Graph.idt and the .idm files are written again into
    // the same directory by each test that needs them.
    QTemporaryDir dir_;
    std::unique_ptr<ScriptedInteraction> user_;
    // Held by pointer so that cleanup can destroy the window before the scripted interaction is
    // removed.
    std::unique_ptr<TMainWindow> window_;

    // Both references come from window_ and are valid only while it exists, that is, between init
    // and cleanup.
    TApplInfo& Appl() { return window_->ApplInfo(); }
    TGraphInfo& Log() { return window_->GraphLog(); }

    // An application of two FP channels, Fp1 measured, on the graph page.
    void OpenApplication()
    {
        // A local application is saved to Graph.idt and then opened, so the window's application
        // comes from a file like a user's. From here on, only Appl() is the window's copy.
        TApplInfo appl;
        appl.AddModule(HvqId);
        int n = 0;
        // The two channels are named "Channel 1" and "Channel 2" in the order Fp1, Fp2.
        for (TChannelId id : {Fp1, Fp2}) {
            auto channel = std::make_unique<TChannel>(ChannelIdKind(id));
            FillSampleChannel(*channel, ChannelIdKind(id), ChannelIdNumber(id));
            channel->Name1 = "Channel " + std::to_string(++n);
            appl.AddChannel(std::move(channel));
        }
        appl.Description = "Kran Nord";
        const QString path = dir_.filePath(QStringLiteral("Graph.idt"));
        appl.SaveToFile(path.toStdString());
        window_->OpenFile(path);
        // Fp1 is made measured on the window's application, not on the local one that was saved,
        // so the file itself holds no measured channel.
        Appl().AddMeasuredChannel(Appl().FindChannel(Fp1));
        window_->SelectPage(1);
        // Set last, after opening and selecting the page, so that each test starts unchanged and
        // can see whether a command clears these marks.
        Appl().Saved = true;
        Appl().Sent = true;
    }
    // The log holds a finished measurement of 30 samples.
    void FillLog()
    {
        // Slot 0 gets the values 0 to 29 at indices 0 to 29; FinishLog takes the last index, 29.
        // The comment keeps CRLF, which the comment dialog is expected to show as a plain line
        // break.
        for (int32_t i = 0; i < 30; ++i)
            Log().Samples[0].Put(i, float(i));
        Log().FinishLog(29);
        Log().Title = "Lift";
        Log().Comment = "First\r\nSecond";
    }

private slots:
    void init()
    {
        // Run before the window is made, so the window's first start and every question it asks go
        // through the prepared setting and the scripted user.
        PrepareOfflineFirstStart();
        user_ = InstallScriptedInteraction();
        window_ = std::make_unique<TMainWindow>();
        window_->show();
        OpenApplication();
    }
    void cleanup()
    {
        // Reversed order of init: the window goes first, while its questions can still reach the
        // scripted interaction.
        window_.reset();
        RemoveScriptedInteraction(user_);
    }

    void theCommandsSitInTheMeasureMenuAndThePopup()
    {
        QMenu* menu = window_->MeasureMenu();
        QStringList captions;
        for (QAction* item : menu->actions())
            if (!item->isSeparator())
                captions << item->text();
        // The last seven non-separator captions, with their accelerators, must be exactly these
        // and in this order; earlier items of the menu are not checked.
        const QStringList tail{"Graph propert&ies...", "C&hannel properties...", "Comm&ent...",
                               "&Create print tags", "Remove &print tags", "&Open settings...", "&Save settings..."};
        QCOMPARE(captions.mid(captions.size() - tail.size()), tail);
        QVERIFY(window_->GraphView()->PopupMenu()->findChild<QAction*>("pmiGraphProp") ||
                window_->findChild<QAction*>("pmiGraphProp"));
        QVERIFY(window_->GraphView()->PopupMenu()->actions().contains(window_->findChild<QAction*>("pmiGraphProp")));
        QCOMPARE(window_->findChild<QAction*>("pmiGraphProp")->text(), QString("Graph &properties..."));

        // Emitting the signal runs the menu's enabling logic without opening it. With a measured
        // channel and no log data, channel properties are on and the comment is off; after FillLog
        // with no measured channel it is the other way round.
        emit menu->aboutToShow();
        QVERIFY(window_->findChild<QAction*>("miChanProp")->isEnabled());
        QVERIFY(!window_->findChild<QAction*>("miGraphComm")->isEnabled());
        QVERIFY(window_->findChild<QAction*>("miOpenSettings")->isEnabled());
        FillLog();
        Appl().ClearMeasuredChannels();
        emit menu->aboutToShow();
        QVERIFY(!window_->findChild<QAction*>("miChanProp")->isEnabled());
        QVERIFY(window_->findChild<QAction*>("miGraphComm")->isEnabled());
        // Paired with the aboutToShow emits so the menu is left as after a normal close.
        emit menu->aboutToHide();
    }

    void theTrigPageCannotBeLeftWhileAFieldIsInvalid()
    {
        THorzTabSet* tabs = window_->GraphView()->NotebookTabs();
        // Index 2 of the notebook tabs shows the trigger page, checked on the next lines.
        tabs->SetTabIndex(2);
        TTriggerPage* page = window_->TriggerPage();
        QCOMPARE(window_->GraphView()->NotebookPage(), static_cast<QWidget*>(page));
        // Shown with a measured channel, the check box can be used.
        QVERIFY(page->cbTrigChan->isEnabled());
        // The stop time takes part with "Stop after" ticked.
        page->cbTrigChan->click();
        page->cbStopTime->click();
        QVERIFY(!page->edStopTime->isReadOnly());
        page->edStopTime->setText("32001");
        QString message;
        // Installed before the tab switch, because leaving the page with 32001 raises the range
        // message; the switch is refused and the trigger page stays. With 90 the switch succeeds
        // and the log's StopTime takes the value.
        CaptureNextMessageBox(&message);
        tabs->SetTabIndex(0);
        QCOMPARE(message, QString("Stop after is out of range. Must be within the range 0.00 - 32000.00."));
        QCOMPARE(window_->GraphView()->NotebookPage(), static_cast<QWidget*>(page));
        page->edStopTime->setText("90");
        tabs->SetTabIndex(0);
        QVERIFY(window_->GraphView()->NotebookPage() != page);
        QCOMPARE(Log().StopTime, 90.0f);
    }

    void lineWidthsStayWithinOneToFour()
    {
        // SetValues is given the widths 0 and 9; GetValues reports 1 and 4, so both widths are
        // held to 1..4. The spin boxes then cannot step below 1 or above 4, while a step up from 1
        // gives 2. Grid flag and colours pass through unchanged.
        TGraphPropDlg dialog(true);
        dialog.SetValues(false, 0x00332211, 0x00665544, 0, 9);
        bool grid = true;
        int32_t background = 0;
        int32_t gridColour = 0;
        uint8_t width = 0;
        uint8_t active = 0;
        dialog.GetValues(grid, background, gridColour, width, active);
        QVERIFY(!grid);
        QCOMPARE(background, 0x00332211);
        QCOMPARE(gridColour, 0x00665544);
        QCOMPARE(int(width), 1);
        QCOMPARE(int(active), 4);
        dialog.udLineWidth->stepDown();
        dialog.udActiveWidth->stepUp();
        dialog.GetValues(grid, background, gridColour, width, active);
        QCOMPARE(int(width), 1);
        QCOMPARE(int(active), 4);
        dialog.udLineWidth->stepUp();
        dialog.GetValues(grid, background, gridColour, width, active);
        QCOMPARE(int(width), 2);

        // The face explains the page shown.
        dialog.show();
        // The tooltip of VX1 follows the page shown: the graph hint on the first page, the lines
        // hint once tsLine is current.
        QCOMPARE(dialog.VX1->toolTip(), QString::fromLatin1(TGraphPropDlg::GraphHint));
        dialog.PageControl->setCurrentWidget(dialog.tsLine);
        QCOMPARE(dialog.VX1->toolTip(), QString::fromLatin1(TGraphPropDlg::LinesHint));
    }

    void graphPropertiesOkWritesTheLog()
    {
        Log().ShowGrid = true;
        Log().BackgroundColor = 0;
        Log().LineWidth = 1;
        // The hook stands in for the modal run: it edits the dialog and returns Accepted. The
        // chosen colour with red 0x11, green 0x22 and blue 0x33 is stored as 0x00332211, red in
        // the lowest byte.
        window_->ExecGraphDialog = [](QDialog& shown) {
            auto& dialog = dynamic_cast<TGraphPropDlg&>(shown);
            dialog.chbGridOn->setChecked(false);
            dialog.udLineWidth->setValue(3);
            dialog.udActiveWidth->setValue(4);
            dialog.ChooseColor = [](const QColor&) { return std::optional<QColor>(QColor(0x11, 0x22, 0x33)); };
            dialog.btnGraphColorClick();
            return int(QDialog::Accepted);
        };
        window_->findChild<QAction*>("miGraphProp")->trigger();
        QVERIFY(!Log().ShowGrid);
        QCOMPARE(Log().BackgroundColor, 0x00332211);
        QCOMPARE(int(Log().LineWidth), 3);
        QCOMPARE(int(Log().ActiveLineWidth), 4);

        // Opened from the popup action and rejected: the width set to 2 in the dialog does not
        // reach the log, which keeps 3.
        window_->ExecGraphDialog = [](QDialog& shown) {
            dynamic_cast<TGraphPropDlg&>(shown).udLineWidth->setValue(2);
            return int(QDialog::Rejected);
        };
        window_->findChild<QAction*>("pmiGraphProp")->trigger();
        QCOMPARE(int(Log().LineWidth), 3);
    }

    void channelPropertiesRefuseAnEmptyRangeAndStoreBothOrNeither()
    {
        TChannel* channel = Appl().FindChannel(Fp1);
        channel->GraphMin = 0;
        channel->GraphMax = 100;
        // Rebuilds the graph page's channel slots after the scale is set, so the dialog and the
        // view start from 0..100.
        window_->GraphView()->FillGraphChannels();
        QStringList messages;
        window_->ExecGraphDialog = [&](QDialog& shown) {
            auto& dialog = dynamic_cast<TGraphChanDlg&>(shown);
            // Types both edits, captures the next message box and presses OK; a message is
            // recorded only when the press leaves the dialog not accepted. 5/5 (empty range) and
            // 7/40000 are refused, and 5/50 is accepted.
            const auto press = [&](const char* min, const char* max) {
                dialog.edMin->setText(QString::fromLatin1(min));
                dialog.edMax->setText(QString::fromLatin1(max));
                QString message = QStringLiteral("<no box>");
                CaptureNextMessageBox(&message);
                dialog.btnOKClick();
                if (dialog.result() != QDialog::Accepted)
                    messages << message;
            };
            press("5", "5");
            press("7", "40000");
            press("5", "50");
            return dialog.result();
        };
        window_->findChild<QAction*>("miChanProp")->trigger();
        QCOMPARE(messages, QStringList({"Max is out of range. Must be within the range 5.00 - 32000.00.",
                                        "Max is out of range. Must be within the range 7.00 - 32000.00."}));
        // Both bounds are stored together, the view's slot 0 follows them, and the application is
        // marked neither saved nor sent.
        QCOMPARE(channel->GraphMin, 5.0f);
        QCOMPARE(channel->GraphMax, 50.0f);
        QCOMPARE(window_->GraphView()->ViewMin[0], 5.0f);
        QCOMPARE(window_->GraphView()->ViewMax[0], 50.0f);
        QVERIFY(!Appl().Saved);
        QVERIFY(!Appl().Sent);
    }

    void aRefusedMaximumLeavesTheMinimumAndNothingChangedIsNoChange()
    {
        TChannel* channel = Appl().FindChannel(Fp1);
        channel->GraphMin = 0;
        channel->GraphMax = 100;
        window_->GraphView()->FillGraphChannels();
        // Max 10 below min 20 is refused and the dialog rejected; min stays 0, so a refused OK
        // stores neither bound.
        window_->ExecGraphDialog = [](QDialog& shown) {
            auto& dialog = dynamic_cast<TGraphChanDlg&>(shown);
            dialog.edMin->setText("20");
            dialog.edMax->setText("10");
            QString message;
            CaptureNextMessageBox(&message);
            dialog.btnOKClick();
            return int(QDialog::Rejected);
        };
        window_->EditGraphChannel(0);
        QCOMPARE(channel->GraphMin, 0.0f);
        QCOMPARE(channel->GraphMax, 100.0f);

        // The same scale and colour again: OK changes nothing.
        bool shown = false;
        // OK with the scale and colour as they came: the dialog returns its own result and Saved
        // stays true.
        window_->ExecGraphDialog = [&shown](QDialog& dialog) {
            shown = true;
            dynamic_cast<TGraphChanDlg&>(dialog).btnOKClick();
            return dialog.result();
        };
        // A right click on the channel's check box opens the dialog too.
        QCheckBox* box = window_->GraphView()->ChannelCheckBox(0);
        // A right button press and release inside the channel's check box, at (5, 5), is enough to
        // open the same dialog.
        QTest::mousePress(box, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(box, Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(shown);
        QVERIFY(Appl().Saved);
    }

    // The edits show one decimal: a scale with more, left as shown, keeps its
    // stored value and OK changes nothing; a value typed over it is taken.
    void aScaleLeftAsShownKeepsItsStoredDecimals()
    {
        TChannel* channel = Appl().FindChannel(Fp1);
        channel->GraphMin = -12.34f;
        channel->GraphMax = 87.66f;
        window_->GraphView()->FillGraphChannels();
        QString shownMin;
        QString shownMax;
        window_->ExecGraphDialog = [&](QDialog& shown) {
            auto& dialog = dynamic_cast<TGraphChanDlg&>(shown);
            shownMin = dialog.edMin->text();
            shownMax = dialog.edMax->text();
            dialog.btnOKClick();
            return dialog.result();
        };
        window_->EditGraphChannel(0);
        // The stored -12.34 and 87.66 show as -12.3 and 87.7. Pressed OK untouched, the stored
        // values and the saved mark are kept.
        QCOMPARE(shownMin, QStringLiteral("-12.3"));
        QCOMPARE(shownMax, QStringLiteral("87.7"));
        QCOMPARE(channel->GraphMin, -12.34f);
        QCOMPARE(channel->GraphMax, 87.66f);
        QVERIFY(Appl().Saved);

        window_->ExecGraphDialog = [](QDialog& shown) {
            auto& dialog = dynamic_cast<TGraphChanDlg&>(shown);
            // Max retyped as the same 87.7 that was shown keeps 87.66, while the new min -12.5 is
            // taken; one changed bound is enough to clear Saved.
            dialog.edMax->setText(QStringLiteral("87.7"));
            dialog.edMin->setText(QStringLiteral("-12.5"));
            dialog.btnOKClick();
            return dialog.result();
        };
        window_->EditGraphChannel(0);
        QCOMPARE(channel->GraphMin, -12.5f);
        QCOMPARE(channel->GraphMax, 87.66f);
        QVERIFY(!Appl().Saved);
    }

    void aColourChangeReachesTheSlot()
    {
        window_->GraphView()->FillGraphChannels();
        // Red in the 0x00BBGGRR form; the chooser returns pure green, so slot 0 ends up 0x0000FF00
        // and the document is marked changed.
        Log().ChannelColors[0] = 0x000000FF;
        window_->ExecGraphDialog = [](QDialog& shown) {
            auto& dialog = dynamic_cast<TGraphChanDlg&>(shown);
            dialog.ChooseColor = [](const QColor&) { return std::optional<QColor>(QColor(0, 0xFF, 0)); };
            dialog.btnSelectClick();
            dialog.btnOKClick();
            return dialog.result();
        };
        window_->EditGraphChannel(0);
        QCOMPARE(Log().ChannelColors[0], 0x0000FF00);
        QVERIFY(!Appl().Saved);
    }

    void ctrlAndTheValueBarMarkTheDocumentAsTheDialogDoes()
    {
        FillLog();
        TGraphPage* page = window_->GraphView();
        page->FillGraphChannels();
        // Layout is needed for the value scroll bar to be enabled; the log is filled and the
        // channels set up first.
        page->LayoutGraph();
        QVERIFY(Appl().Saved && Appl().Sent);
        QVERIFY(page->ValueScrollBar()->isEnabled());
        // Without Ctrl the view moves and the channels keep their scales.
        QTest::keyRelease(page, Qt::Key_Control);
        page->ValueScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QVERIFY(Appl().Saved);
        // With Ctrl the active channel keeps its moved scale: the document changed.
        const float max = Appl().FindChannel(Fp1)->GraphMax;
        // With Ctrl held during the step, Fp1's GraphMax itself changes. That clears Saved and
        // Sent and enables the save button, as a change made in the channel dialog does.
        QTest::keyPress(page, Qt::Key_Control, Qt::ControlModifier);
        page->ValueScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QTest::keyRelease(page, Qt::Key_Control, Qt::ControlModifier);
        QVERIFY(Appl().FindChannel(Fp1)->GraphMax != max);
        QVERIFY(!Appl().Saved);
        QVERIFY(!Appl().Sent);
        QVERIFY(window_->Documents().SaveButtonEnabled());
    }

    void aCommentChangeMarksTheDocument()
    {
        FillLog();
        // Accepted only when the dialog shows the log's title, the comment with a plain line
        // break, the application's description and a header limit of 30. The accept changes
        // nothing, so Saved stays true and the log keeps its CRLF comment.
        window_->ExecGraphDialog = [](QDialog& shown) {
            auto& dialog = dynamic_cast<TGraphCommentDlg&>(shown);
            if (dialog.edHeader->text() != "Lift" || dialog.meComment->toPlainText() != "First\nSecond" ||
                dialog.lblDescription->text() != "Kran Nord" || FileTextMaxLength(dialog.edHeader) != 30)
                return int(QDialog::Rejected);
            return int(QDialog::Accepted);
        };
        window_->findChild<QAction*>("miGraphComm")->trigger();
        QVERIFY(Appl().Saved);
        QCOMPARE(Log().Comment, std::string("First\r\nSecond"));

        window_->ExecGraphDialog = [](QDialog& shown) {
            auto& dialog = dynamic_cast<TGraphCommentDlg&>(shown);
            // Of what the user pastes, the comment takes 250 characters.
            dialog.meComment->selectAll();
            // 300 characters are pasted over the selected comment; the log stores 250 of them and
            // keeps its title, and Saved is cleared.
            QApplication::clipboard()->setText(QString(300, QLatin1Char('c')));
            dialog.meComment->paste();
            return int(QDialog::Accepted);
        };
        window_->miGraphCommClick();
        QVERIFY(!Appl().Saved);
        QCOMPARE(Log().Comment, std::string(250, 'c'));
        QCOMPARE(Log().Title, std::string("Lift"));

        // Reset so that the rejected edit of the header can be seen to leave both the mark and the
        // title as they were.
        Appl().Saved = true;
        window_->ExecGraphDialog = [](QDialog& shown) {
            dynamic_cast<TGraphCommentDlg&>(shown).edHeader->setText("Lift 2");
            return int(QDialog::Rejected);
        };
        window_->miGraphCommClick();
        QVERIFY(Appl().Saved);
        QCOMPARE(Log().Title, std::string("Lift"));
    }

    void openingSettingsAsksAboutTheLogOnlyForAChosenFile()
    {
        // A settings file that measures Fp2 with its trigger on slot 0.
        TGraphInfo saved;
        // The settings come from another application whose only measured channel is its Fp2, with
        // scale -5..5, trigger on slot 0, falling slope and level 2.5.
        TApplInfo other;
        other.AddModule(HvqId);
        auto channel = std::make_unique<TChannel>(ctFP);
        FillSampleChannel(*channel, ctFP, 2);
        channel->GraphMin = -5;
        channel->GraphMax = 5;
        other.AddMeasuredChannel(other.AddChannel(std::move(channel)));
        saved.ApplInfo = &other;
        saved.Title = "From file";
        saved.TriggerSlot = 0;
        saved.StartSlope = tslFalling;
        saved.StartLevel = 2.5f;
        const QString path = dir_.filePath(QStringLiteral("run.idm"));
        WriteMeasureSettingsFile(saved, path.toStdString());

        FillLog();
        // Cancelled file dialog: no question, the log stays.
        window_->ChooseSettingsToOpen = [](const QString&) { return std::optional<QString>(); };
        window_->findChild<QAction*>("miOpenSettings")->trigger();
        QVERIFY(user_->shown.empty());
        QVERIFY(Log().HasData);

        // Chosen, then answered No: nothing changes.
        window_->ChooseSettingsToOpen = [&](const QString&) { return std::optional<QString>(path); };
        // Assigning replaces any earlier answers. With No, the one question is the clearing
        // warning, and the log, its title and the measured Fp1 all stay.
        user_->answers = {mrNo};
        window_->miOpenSettingsClick();
        QCOMPARE(user_->shown.size(), size_t(1));
        QCOMPARE(user_->shown[0].text,
                 std::string("The log will be cleared. This cannot be undone. Do you want to continue?"));
        QVERIFY(Log().HasData);
        QCOMPARE(Log().Title, std::string("Lift"));
        QCOMPARE(Appl().MeasuredChannels().size(), size_t(1));
        QCOMPARE(Appl().MeasuredChannels()[0]->GetId(), Fp1);

        // Yes: the log goes and the file's settings come, with the trigger page shown.
        window_->GraphView()->NotebookTabs()->SetTabIndex(2);
        QCOMPARE(window_->GraphView()->NotebookPage(), static_cast<QWidget*>(window_->TriggerPage()));
        user_->answers = {mrYes};
        window_->miOpenSettingsClick();
        QVERIFY(!Log().HasData);
        QCOMPARE(Log().Title, std::string("From file"));
        QCOMPARE(Appl().MeasuredChannels().size(), size_t(1));
        QCOMPARE(Appl().MeasuredChannels()[0]->GetId(), Fp2);
        QCOMPARE(Log().ChannelCount, 1);
        // Channels[0] is compared by pointer with the window's own Fp2, not the channel of the
        // other application. The view range is -5 from the file, and the document path becomes the
        // settings file's directory with a trailing slash.
        QCOMPARE(Log().Channels[0], Appl().FindChannel(Fp2));
        QCOMPARE(window_->GraphView()->ViewMin[0], -5.0f);
        QCOMPARE(window_->TriggerPage()->cbStartSlope->currentIndex(), int(tslFalling));
        QVERIFY(window_->TriggerPage()->cbTrigChan->isChecked());
        QCOMPARE(QString::fromStdString(window_->Documents().FilePath()), dir_.path() + QLatin1Char('/'));
    }

    void aDamagedSettingsFileChangesNothing()
    {
        TGraphInfo saved;
        TApplInfo other;
        other.AddModule(HvqId);
        auto channel = std::make_unique<TChannel>(ctFP);
        FillSampleChannel(*channel, ctFP, 2);
        other.AddMeasuredChannel(other.AddChannel(std::move(channel)));
        saved.ApplInfo = &other;
        saved.Title = "From file";
        const QString path = dir_.filePath(QStringLiteral("cut.idm"));
        WriteMeasureSettingsFile(saved, path.toStdString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Cutting the last 3 bytes leaves a file that fails to read. The only message is the read
        // error, and the title and the measured Fp1 stay.
        file.resize(file.size() - 3);
        file.close();

        Log().Title = "Kept";
        window_->ChooseSettingsToOpen = [&](const QString&) { return std::optional<QString>(path); };
        window_->miOpenSettingsClick();
        QCOMPARE(user_->shown.size(), size_t(1));
        QCOMPARE(user_->shown[0].kind, mkError);
        QCOMPARE(user_->shown[0].text, std::string("Cannot read from file"));
        QCOMPARE(Log().Title, std::string("Kept"));
        QCOMPARE(Appl().MeasuredChannels().size(), size_t(1));
        QCOMPARE(Appl().MeasuredChannels()[0]->GetId(), Fp1);
    }

    // A measure-settings name that is no regular file is refused at once with
    // its name, and the log stays; a named pipe is never opened.
    void aSettingsNameThatIsNoRegularFileChangesNothing_data()
    {
        // One row per kind in HandedSpecialFileKinds, named by SpecialFileKindName; the kind is
        // carried as an int and cast back in the test.
        QTest::addColumn<int>("kind");
        for (const test::TSpecialFileKind kind : test::HandedSpecialFileKinds)
            QTest::newRow(test::SpecialFileKindName(kind)) << int(kind);
    }

    void aSettingsNameThatIsNoRegularFileChangesNothing()
    {
        QFETCH(int, kind);
        const test::TSpecialFile special(test::TSpecialFileKind(kind),
                                         dir_.filePath(QStringLiteral("handed.idm")).toStdString());
        QVERIFY(special.Made());
        Log().Title = "Kept";
        window_->ChooseSettingsToOpen = [&](const QString&) {
            return std::optional<QString>(QString::fromStdString(special.Path()));
        };
        window_->miOpenSettingsClick();
        QCOMPARE(user_->shown.size(), size_t(1));
        QCOMPARE(user_->shown[0].kind, mkError);
        // The error text must equal the refusal that the special file gives for itself.
        // ReaderWaited stays false when nothing opened the file for reading.
        QCOMPARE(QString::fromStdString(user_->shown[0].text), QString::fromStdString(special.Refusal()));
        QVERIFY(!special.ReaderWaited());
        QCOMPARE(Log().Title, std::string("Kept"));
        QCOMPARE(Appl().MeasuredChannels().size(), size_t(1));
        QCOMPARE(Appl().MeasuredChannels()[0]->GetId(), Fp1);
    }

    void savingRefusesAReadOnlyFile()
    {
        const QString path = dir_.filePath(QStringLiteral("locked.idm"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        // Mode 0444 makes the file read-only; saving onto it shows one error naming read-only and
        // leaves "old" in the file.
        chmod(path.toLocal8Bit().constData(), 0444);
        window_->ChooseSettingsToSave = [&](const QString&) { return std::optional<QString>(path); };
        window_->findChild<QAction*>("miSaveSettings")->trigger();
        QCOMPARE(user_->shown.size(), size_t(1));
        QCOMPARE(user_->shown[0].kind, mkError);
        QVERIFY(QString::fromStdString(user_->shown[0].text).contains("read-only"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
        file.close();

        // A writable name gets the settings.
        const QString good = dir_.filePath(QStringLiteral("good.idm"));
        window_->ChooseSettingsToSave = [&](const QString&) { return std::optional<QString>(good); };
        Log().Title = "Saved";
        window_->miSaveSettingsClick();
        // Still one message: the save to the writable name adds none. The file is read back into a
        // fresh log with its own application to check the title.
        QCOMPARE(user_->shown.size(), size_t(1));
        TGraphInfo back;
        TApplInfo appl;
        back.ApplInfo = &appl;
        ReadMeasureSettingsFile(back, good.toStdString());
        QCOMPARE(back.Title, std::string("Saved"));
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so the moc include after this line
// supplies its meta-object.
VEXA_TOOL_TEST_MAIN(GraphSettingsCommandsTest)
#include "GraphSettingsCommandsTest.moc"
