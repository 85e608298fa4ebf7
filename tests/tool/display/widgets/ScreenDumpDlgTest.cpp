// The System menu's "Display control..." and its dialog, in-process without a
// display over the fake port with the master-module emulator: the item, the
// pictures while running, keys by click and keyboard after the next picture,
// Esc stopped and running, a master that is no HVQ, closing while a request
// is out, saving and copying the picture.

#include "ToolTestEnvironment.h"

#include "FakeToolLine.h"
#include "VirtualClockTimer.h"

#include "link/ComInterface.h"
#include "model/IDPCommands.h"
#include "model/ModuleTypes.h"
#include "tool/MainWindow.h"
#include "tool/ProgramBody.h"
#include "tool/display/DisplayUnitView.h"
#include "tool/display/ScreenDumpDlg.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace vexa;
using namespace vexa::test;

class ScreenDumpDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Before each test the fake line is prepared and a scripted interaction installed; it records
    // every message box in shown, which is how the tests assert that no box appeared.
    void init()
    {
        PrepareFakeLineStart();
        interaction_ = InstallScriptedInteraction();
    }

    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void itemIsOnTheSystemMenu()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        // The item is found by its object name and must sit among the System menu's own actions.
        QAction* item = window->findChild<QAction*>("miScreendump");
        QVERIFY(item);
        QVERIFY(window->SystemMenu()->actions().contains(item));
        QCOMPARE(item->text(), QStringLiteral("Display control..."));
        QCOMPARE(item->statusTip(), QStringLiteral("Get a screen dump from the VEXA display"));
        // Every test detaches the fake line before it finishes the program.
        line.Detach();
        program.Finish();
    }

    void picturesRunFromTheStartAndKeysFollowThem()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        {
            TScreenDumpDlg dialog(*program.MainWindow()->Link(), program.MainWindow(), QString(),
                                  VirtualClockTimers(line.clock));
            dialog.show();
            QVERIFY(dialog.Running());
            QCOMPARE(dialog.btnStart->text(), QStringLiteral("S&top"));
            line.clock.RunFor(1'000'000);
            // On show the dialog is already running and fetching, with no Start press needed.
            QVERIFY(line.whole.Screen.Pictures >= 2);
            // The framed menu: its top-left corner is dark, the first line chosen.
            QCOMPARE(dialog.Screen().pixel(0, 0), qRgb(0, 0, 0));
            // Each display pixel is 2 by 3 image pixels, so x 20 is display column 10, and y 3*3
            // and 11*3 are display rows 3 and 11.
            QCOMPARE(dialog.Screen().pixel(20, 3 * 3), qRgb(0, 0, 0));
            QCOMPARE(dialog.Screen().pixel(20, 11 * 3), qRgb(255, 255, 255));

            // Stopped, F1 starts again and goes out after the first picture.
            QTest::keyClick(&dialog, Qt::Key_F4);
            QVERIFY(!dialog.Running());
            QCOMPARE(dialog.btnStart->text(), QStringLiteral("S&tart"));
            line.clock.RunFor(1'000'000);
            const int pictures = line.whole.Screen.Pictures;
            line.clock.RunFor(1'000'000);
            // While stopped, a second run fetches no further pictures, which shows that polling
            // really halted.
            QCOMPARE(line.whole.Screen.Pictures, pictures);
            QTest::mouseClick(dialog.imF1, Qt::LeftButton);
            QVERIFY(dialog.Running());
            // The click restarts polling and holds F1 as the pending key; it is not sent until a
            // picture has arrived.
            QCOMPARE(dialog.PendingKey(), dspF1);
            line.clock.RunFor(1'000'000);
            QCOMPARE(line.whole.Screen.Keys, std::vector<uint16_t>{dspF1});
            const auto& requests = line.master->Emulator().Requests();
            auto key = std::find_if(requests.begin(), requests.end(),
                                    [](const TIDPMsg& r) { return r.GetCommand() == cmdDisplayKey; });
            // The key request must have a request before it, and that request is a get-screen, so
            // the key followed a picture.
            QVERIFY(key != requests.end() && key != requests.begin());
            QCOMPARE((key - 1)->GetCommand(), uint16_t(cmdGetScreen));
            QCOMPARE(key->GetWord(0), uint16_t(6));
            // The F1 mark shows in the next pictures.
            QCOMPARE(dialog.Screen().pixel(30 * 2, 27 * 3), qRgb(0, 0, 0));

            // Page Down chooses the next menu line.
            QTest::keyClick(dialog.btnSave, Qt::Key_PageDown);
            line.clock.RunFor(1'000'000);
            QCOMPARE(line.whole.Screen.Keys, (std::vector<uint16_t>{dspF1, dspDN}));
            QCOMPARE(dialog.Screen().pixel(20, 11 * 3), qRgb(0, 0, 0));
            QVERIFY(interaction_->shown.empty());
        }
        // The clock runs on after the dialog is destroyed, so any reply still outstanding arrives
        // with no dialog left.
        line.clock.RunFor(1'000'000);
        line.Detach();
        program.Finish();
    }

    void escapeSendsWhileRunningAndClosesWhileStopped()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        {
            TScreenDumpDlg dialog(*program.MainWindow()->Link(), program.MainWindow(), QString(),
                                  VirtualClockTimers(line.clock));
            dialog.show();
            // While running, Esc is sent to the display as dspESC and the dialog stays open.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QVERIFY(dialog.isVisible());
            line.clock.RunFor(1'000'000);
            QCOMPARE(line.whole.Screen.Keys, std::vector<uint16_t>{dspESC});

            dialog.btnStart->click();
            QVERIFY(!dialog.Running());
            // Once stopped, Esc rejects and closes the dialog; the key list afterwards shows that
            // no second dspESC went out.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            line.clock.RunFor(1'000'000);
            QCOMPARE(line.whole.Screen.Keys, std::vector<uint16_t>{dspESC});
        }
        line.Detach();
        program.Finish();
    }

    void closingWhileARequestIsOutEndsCleanly()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        {
            auto dialog = std::make_unique<TScreenDumpDlg>(*program.MainWindow()->Link(), program.MainWindow(),
                                                           QString(), VirtualClockTimers(line.clock));
            dialog->show();
            QVERIFY(dialog->Running());
            // Close both stops polling and hides the dialog; only the first picture, requested on
            // show, is ever fetched.
            dialog->btnClose->click();
            QVERIFY(!dialog->Running());
            QVERIFY(!dialog->isVisible());
            dialog.reset();
            line.clock.RunFor(2'000'000);
            QCOMPARE(line.whole.Screen.Pictures, 1);
            // Freed while running, with the request out.
            dialog = std::make_unique<TScreenDumpDlg>(*program.MainWindow()->Link(), program.MainWindow(),
                                                      QString(), VirtualClockTimers(line.clock));
            dialog->show();
            // This second dialog is destroyed right after show, while its first request is still
            // out; that request still completes, for two pictures in all and no message box.
            dialog.reset();
            line.clock.RunFor(2'000'000);
        }
        QCOMPARE(line.whole.Screen.Pictures, 2);
        QVERIFY(interaction_->shown.empty());
        line.Detach();
        program.Finish();
    }

    void masterOtherThanHvqIsRefusedOnShow()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        // The master is reported as WYK8 before the dialog exists, so the check happens on show.
        line.whole.Report = MasterOfType(mtWYK8);
        {
            TScreenDumpDlg dialog(*program.MainWindow()->Link(), program.MainWindow(), QString(),
                                  VirtualClockTimers(line.clock));
            dialog.show();
            QCOMPARE(interaction_->shown.size(), size_t(1));
            QCOMPARE(interaction_->shown[0].text, std::string("Screen dump is not supported by remote VEXA system."));
            QVERIFY(!dialog.Running());
            // QTRY_VERIFY waits, since the dialog may hide only after the message box, once the
            // event loop turns.
            QTRY_VERIFY(!dialog.isVisible());
        }
        QCOMPARE(line.whole.Screen.Pictures, 0);
        line.Detach();
        program.Finish();
    }

    void offlineNothingStartsAndKeysDoNothing()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        // With the link closed, Start is disabled and key clicks neither start polling nor queue a
        // key.
        program.MainWindow()->Link()->SetOpen(false);
        {
            TScreenDumpDlg dialog(*program.MainWindow()->Link(), program.MainWindow(), QString(),
                                  VirtualClockTimers(line.clock));
            dialog.show();
            QVERIFY(!dialog.btnStart->isEnabled());
            QTest::mouseClick(dialog.imF2, Qt::LeftButton);
            QVERIFY(!dialog.Running());
            QCOMPARE(dialog.PendingKey(), dspNone);
            // Offline the Esc key area closes.
            QTest::mouseClick(dialog.imESC, Qt::LeftButton);
            // Offline, the Esc area closes the dialog instead of sending a key.
            QVERIFY(!dialog.isVisible());
        }
        QCOMPARE(line.whole.Screen.Pictures, 0);
        QVERIFY(interaction_->shown.empty());
        line.Detach();
        program.Finish();
    }

    void pictureIsSavedAsBitmapAndCopiedBlackOnWhite()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        QTemporaryDir folder;
        const QString fileName = folder.filePath(QStringLiteral("display.bmp"));
        {
            TScreenDumpDlg dialog(*program.MainWindow()->Link(), program.MainWindow(), folder.path(),
                                  VirtualClockTimers(line.clock));
            dialog.show();
            // This run is long enough for one picture to arrive; StopScreen then freezes it before
            // it is saved.
            line.clock.RunFor(500'000);
            dialog.StopScreen();
            // Replacing ChooseSaveFile skips the file dialog, and the name it returns is written
            // directly.
            dialog.ChooseSaveFile = [&fileName] { return fileName; };
            dialog.btnSave->click();
            QImage saved;
            QVERIFY(saved.load(fileName, "BMP"));
            QCOMPARE(saved.size(), QSize(404, 96));
            // The saved bitmap matches the screen once converted to RGB32, black at 0,0 and white
            // at 100,40.
            QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), dialog.Screen());
            QCOMPARE(saved.pixel(0, 0), qRgb(0, 0, 0));
            QCOMPARE(saved.pixel(100, 40), qRgb(255, 255, 255));

            dialog.btnCopy->click();
            // Copy puts the same picture on the clipboard.
            QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), dialog.Screen());

            // Cancelled, nothing is written.
            QFile::remove(fileName);
            // An empty name from the chooser counts as cancelled, so nothing is written.
            dialog.ChooseSaveFile = [] { return QString(); };
            dialog.btnSave->click();
            QVERIFY(!QFile::exists(fileName));
        }
        line.Detach();
        program.Finish();
    }

private:
    // Owned from init to cleanup, where it is handed back for removal.
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(ScreenDumpDlgTest)
#include "ScreenDumpDlgTest.moc"
