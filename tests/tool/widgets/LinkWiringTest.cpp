// Start-up wires the link to its windows: the known codes and the code table,
// the code dialog, the link trace panel, the progress dialog and the status
// bar; shutdown undoes it in order. The link runs on the fake port with the
// master-module emulator on its other end.

#include "FakeToolLine.h"
#include "ToolTestEnvironment.h"

#include "FakeMasterConnection.h"

#include "link/ComInterface.h"
#include "link/FakeLinkPort.h"
#include "link/IdentifyMaster.h"
#include "link/VirtualClock.h"
#include "linkui/CommInfoDlg.h"
#include "linkui/CommProgressDlg.h"
#include "linkui/EnterAppCodeDlg.h"
#include "model/AppCodeEntry.h"
#include "model/AppCodeList.h"
#include "model/AppCodeStore.h"
#include "model/AppCodeTable.h"
#include "model/CodeTransform.h"
#include "desktop/VX.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/ProgramBody.h"
#include "tool/StatusPanels.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

// The link on a fake port with the emulator behind it, made when the program asks for its port.
struct FakeLine {
    TVirtualClock clock;
    TFakeLinkPort* port = nullptr;
    std::unique_ptr<TFakeMasterConnection> master;

    TStartOptions Options()
    {
        TStartOptions options;
        options.makeLinkPort = [this] {
            auto made = std::make_unique<TFakeLinkPort>(clock);
            port = made.get();
            master = std::make_unique<TFakeMasterConnection>(*made);
            return made;
        };
        return options;
    }
    // The emulator goes before its port, which the program frees.
    void Detach() { master.reset(); }
};

QString CodeFile() { return QString::fromStdString(AppCodesFileName(SettingsFolder().toStdString())); }

void RightClick(QWidget* widget, int x, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(widget, Qt::RightButton, modifiers, QPoint(x, widget->height() / 2));
}

} // namespace

class LinkWiringTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareFakeLineStart();
        QFile::remove(CodeFile());
        interaction_ = InstallScriptedInteraction();
    }

    void cleanup()
    {
        QFile::remove(CodeFile());
        RemoveScriptedInteraction(interaction_);
    }

    // The codes are read under the pass text the settings give; the table takes
    // the first nineteen that fit, the long one stays known only.
    void knownCodesAreReadUnderThePassTextAndFillTheTable()
    {
        const std::string passText = "our own pass text";
        SettingsStore().setValue("AppCodes/PassText", QString::fromStdString(passText));
        TAppCodeList codes;
        codes.Add("sixteen-chars-xx");
        for (int i = 0; i < 25; ++i)
            codes.Add("code-" + std::to_string(i));
        SaveAppCodes(codes, SettingsFolder().toStdString(), passText);

        FakeLine line;
        TProgramBody program(line.Options());
        program.Start();
        QVERIFY(interaction_->shown.empty());
        QCOMPARE(KnownAppCodes.Count(), size_t(26));
        QVERIFY(KnownAppCodes.Contains("sixteen-chars-xx"));
        QVERIFY(KnownAppCodes.Contains("code-24"));
        QCOMPARE(AppCodeTable.AppCodeCount(), 20);
        QCOMPARE(AppCodeTable.CurrentAppCode(), 0);
        QVERIFY(AppCodeTable.Slot(1) == MakeCodeTransform("code-0"));
        QVERIFY(AppCodeTable.Slot(19) == MakeCodeTransform("code-18"));
        QVERIFY(!AppCodeTable.HoldsTransform(MakeCodeTransform("sixteen-chars-xx")));
        line.Detach();
        program.Finish();
    }

    // A file written under another pass text cannot be deciphered: the user is
    // told of the file and its entries once, and start-up goes on.
    void codesUnderAnotherPassTextAreReportedAndStartGoesOn()
    {
        TAppCodeList codes;
        codes.Add("secret");
        SaveAppCodes(codes, SettingsFolder().toStdString(), "the writer's text");
        SettingsStore().setValue("AppCodes/PassText", "the reader's text");

        FakeLine line;
        TProgramBody program(line.Options());
        program.Start();
        QCOMPARE(interaction_->shown.size(), size_t(1));
        const QString text = QString::fromStdString(interaction_->shown[0].text);
        QVERIFY2(text.startsWith(QStringLiteral("The application code file \"%1\" holds entries that cannot be "
                                                "deciphered (key A);")
                                     .arg(QString::fromStdString(AppCodesFileName(SettingsFolder().toStdString())))),
                 qPrintable(text));
        QCOMPARE(interaction_->shown[0].kind, mkWarning);
        QVERIFY(program.MainWindow()->isVisible());
        QVERIFY(!KnownAppCodes.Contains("secret"));
        QCOMPARE(AppCodeTable.AppCodeCount(), 1);
        line.Detach();
        program.Finish();
    }

    void codeDialogIsTheProgramsCodeEntry_data()
    {
        QTest::addColumn<QVariant>("vxHints");
        QTest::addColumn<bool>("hintShown");
        QTest::newRow("default") << QVariant() << true;
        QTest::newRow("on") << QVariant(true) << true;
        QTest::newRow("off") << QVariant(false) << false;
    }

    void codeDialogIsTheProgramsCodeEntry()
    {
        QFETCH(QVariant, vxHints);
        QFETCH(bool, hintShown);
        if (vxHints.isValid())
            SettingsStore().setValue("Properties/VXHints", vxHints);

        FakeLine line;
        TProgramBody program(line.Options());
        program.Start();
        TEnterAppCodeDlg* dialog = program.MainWindow()->EnterAppCodeDlg();
        QVERIFY(dialog);
        QCOMPARE(&CurrentAppCodeEntry(), static_cast<AppCodeEntry*>(dialog));
        QVERIFY(!dialog->isVisible());
        dialog->show();
        QCOMPARE(!dialog->VX1->toolTip().isEmpty(), hintShown);
        dialog->hide();

        QPointer<TEnterAppCodeDlg> watched(dialog);
        line.Detach();
        program.Finish();
        QVERIFY(!watched);
        // Nobody left to ask: questions are cancelled.
        QCOMPARE(CurrentAppCodeEntry().ExecuteForCode("x"), int(mrCancel));
    }

    // The trace panel exists from start-up, hidden; it shows the link's rate,
    // counts its retries and frames, and slides in and out on a right click on
    // the link's status panels.
    void tracePanelFollowsTheLink()
    {
        FakeLine line;
        TProgramBody program(line.Options());
        program.Start();
        TCommInfoDlg* panel = program.CommInfoDlg();
        QVERIFY(panel);
        QVERIFY(!panel->Shown());
        QCOMPARE(panel->height(), 0);
        QCOMPARE(panel->BaudRatePnl->text(), QStringLiteral("57600 "));

        // Until the panel has been slid in, received frames do not reach it.
        panel->Wait();
        line.master->Emulator().InjectFault({TFaultKind::BadChecksum});
        QVERIFY(ComInterface->SendAndWait(IdentifyMessage, ReplyTimeout, true));
        QCOMPARE(panel->ErrCnt->text(), QStringLiteral("1 "));
        QVERIFY(!panel->Timer1->isActive());

        TStatusPanels* status = program.MainWindow()->StatusPanels();
        RightClick(status, status->LinkPanelsLeft() + 30);
        QTRY_VERIFY(panel->Shown());
        QCOMPARE(panel->height(), TCommInfoDlg::PanelHeight);
        // Shown, a frame while waiting starts counting anew.
        QVERIFY(ComInterface->SendAndWait(IdentifyMessage, ReplyTimeout, true));
        QVERIFY(panel->Timer1->isActive());
        RightClick(status, status->LinkPanelsLeft() + 30);
        QTRY_VERIFY(!panel->Shown());
        // Put away again, the frames no longer reach it.
        QVERIFY(!panel->FramesFollowed());
        panel->Wait();
        QVERIFY(ComInterface->SendAndWait(IdentifyMessage, ReplyTimeout, true));
        QVERIFY(!panel->Timer1->isActive());
        line.Detach();
        program.Finish();
    }

    void onlyAPlainRightClickOnTheLinkPanelsSlidesThePanel_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("slides");
        QTest::newRow("link lamp") << 1 << true << int(Qt::NoModifier) << true;
        QTest::newRow("link status") << 60 << true << int(Qt::NoModifier) << true;
        QTest::newRow("simulator panel") << -1 << true << int(Qt::NoModifier) << false;
        QTest::newRow("left button") << 60 << false << int(Qt::NoModifier) << false;
        QTest::newRow("with shift") << 60 << true << int(Qt::ShiftModifier) << false;
    }

    void onlyAPlainRightClickOnTheLinkPanelsSlidesThePanel()
    {
        QFETCH(int, offset);
        QFETCH(bool, right);
        QFETCH(int, modifiers);
        QFETCH(bool, slides);
        FakeLine line;
        TProgramBody program(line.Options());
        program.Start();
        TStatusPanels* status = program.MainWindow()->StatusPanels();
        const QPoint at(status->LinkPanelsLeft() + offset, status->height() / 2);
        QTest::mouseClick(status, right ? Qt::RightButton : Qt::LeftButton, Qt::KeyboardModifiers(modifiers), at);
        if (slides) {
            QTRY_VERIFY(program.CommInfoDlg()->Shown());
        } else {
            QTest::qWait(400);
            QVERIFY(!program.CommInfoDlg()->Shown());
        }
        line.Detach();
        program.Finish();
    }

    // At shutdown the window stops the panel's counting when automatic control is
    // on, and lets the panel go of the link before the link is freed.
    void shutdownStopsCountingUnderAutomaticControl_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::newRow("automatic control") << true;
        QTest::newRow("by hand") << false;
    }

    void shutdownStopsCountingUnderAutomaticControl()
    {
        QFETCH(bool, automatic);
        TVirtualClock clock;
        auto link = std::make_unique<TComInterface>(std::make_unique<TFakeLinkPort>(clock), SettingsStore(), false);
        TCommInfoDlg panel;
        panel.SetLink(link.get());
        auto window = std::make_unique<TMainWindow>(std::move(link), &panel);
        QCOMPARE(panel.BaudRatePnl->text(), QStringLiteral("57600 "));
        panel.cbAuto->setChecked(automatic);
        panel.Start();
        window.reset();
        QVERIFY(!ComInterface);
        QCOMPARE(panel.Timer1->isActive(), !automatic);
        // Without a link the panel has no rate to show.
        panel.BaudRatePnl->setText(QStringLiteral("x"));
        panel.ShowBaudRate();
        QCOMPARE(panel.BaudRatePnl->text(), QStringLiteral("x"));
    }

    // Every status line of the progress dialog, and the link's own status, goes to
    // the link-status panel after the name of the port.
    void statusLinesReachTheLinkStatusPanel()
    {
        FakeLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        TStatusPanels* status = window->StatusPanels();
        QCOMPARE(status->LinkStatus(), QStringLiteral("COM3: Online"));

        TCommProgressDlg* progress = window->CommProgressDlg();
        QVERIFY(progress);
        QVERIFY(!progress->isVisible());
        progress->SetMessage("Sending channels...");
        QCOMPARE(progress->lblMsg->text(), QStringLiteral("Sending channels..."));
        QCOMPARE(status->LinkStatus(), QStringLiteral("COM3: Sending channels..."));
        progress->ShowLinkStatus(QStringLiteral("Send OK"));
        QCOMPARE(status->LinkStatus(), QStringLiteral("COM3: Send OK"));

        // A failed write is the link's own status.
        line.port->FailWrites(true);
        ComInterface->SendAndWait(IdentifyMessage, ReplyTimeout, false);
        QVERIFY(status->LinkStatus().startsWith(QStringLiteral("COM3: ")));
        QVERIFY(status->LinkStatus() != QStringLiteral("COM3: Send OK"));
        line.port->FailWrites(false);

        line.port->Close();
        QCOMPARE(status->LinkStatus(), QStringLiteral("COM3: Offline"));
        line.Detach();
        program.Finish();
    }

    // Closing the window and finishing frees every satellite and the link and
    // writes the settings.
    void cleanShutdown()
    {
        FakeLine line;
        TProgramBody program(line.Options());
        program.Start();
        QPointer<TCommInfoDlg> panel(program.CommInfoDlg());
        QPointer<TCommProgressDlg> progress(program.MainWindow()->CommProgressDlg());
        QPointer<TEnterAppCodeDlg> codeDialog(program.MainWindow()->EnterAppCodeDlg());
        QVERIFY(panel && progress && codeDialog);
        QTimer::singleShot(0, program.MainWindow(), [&program] { program.MainWindow()->close(); });
        QCOMPARE(program.RunEventLoop(), 0);
        line.Detach();
        program.Finish();
        QVERIFY(!program.MainWindow());
        QVERIFY(!panel);
        QVERIFY(!progress);
        QVERIFY(!codeDialog);
        QVERIFY(!ComInterface);
        QVERIFY(!LinkOnline);
        QVERIFY(SettingsOnDisk()->contains("MainWindow/Width"));
        QVERIFY(interaction_->shown.empty());
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(LinkWiringTest)

#include "LinkWiringTest.moc"
