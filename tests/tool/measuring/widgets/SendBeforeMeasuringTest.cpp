// The send offered when measuring starts with unsent changes, run to its end
// on the fake port, with input delivered as the platform delivers it:
// - a send that does not end with success (its Abort, its progress window
//   closed, a refusal of the master, its dialog cancelled) ends the start: no
//   pause, no check, no measuring, as the master may hold part of the
//   application;
// - after a sent application the tool pauses before the check; a close of the
//   main window in that pause ends the program after its question, and the
//   start does not go on;
// - a file dropped on the main window in that pause opens once the start has
//   ended, never inside it.

#include "MeasuringRig.h"
#include "ModalDialogDriver.h"
#include "PlatformInput.h"
#include "ToolTestEnvironment.h"

#include "desktop/PendingRequests.h"
#include "linkui/CommProgressDlg.h"
#include "model/ApplInfo.h"
#include "model/IDPCommands.h"
#include "tool/documents/DocumentController.h"
#include "tool/MainWindow.h"
#include "tool/send/SendAppDlg.h"
#include "tool/StatusPanels.h"

#include <QApplication>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <QtTest>
#include <qpa/qplatformdrag.h>

#include <vector>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::measuringtest;

namespace {

constexpr const char* SendQuestion =
    "Your changes have not been sent to your VEXA system. Do you want to send your changes now?";
constexpr const char* SaveQuestionStart = "Your changes are not saved.";

// How the send offered at the start ends.
enum TSendEnd { AbortKey, ProgressWindowClosed, Refused, DialogCancelled };

// A channel sent to the master (its older masters' forms included).
bool IsChannelMessage(uint16_t command)
{
    return command == cmdChannel || (command >= cmdFirstChannelForm && command <= cmdLastChannelForm);
}

// The application of the rig measured on its module page, changed since it
// was sent: the start offers the send.
void ReadyToStartWithUnsentChanges(Rig& rig)
{
    rig.OpenAndLoad();
    rig.window->ApplInfo().AddMeasuredChannel(rig.Channel(Fp1));
    QVERIFY(rig.window->SelectPage(ModulePage));
    rig.window->ApplInfo().Sent = false;
}

// Runs fn once, as soon as the send offered at the start has ended and the
// program waits outside a modal window: in the pause before the check.
class TInThePause : public QObject {
public:
    TInThePause(TCommProgressDlg* progress, std::function<void()> fn) : fn_(std::move(fn))
    {
        connect(progress, &QDialog::finished, this, [this] { sendEnded_ = true; });
        poll_.setInterval(0);
        connect(&poll_, &QTimer::timeout, this, [this] {
            if (!sendEnded_ || !BusyScopeHeld() || QApplication::activeModalWidget())
                return;
            poll_.stop();
            ran = true;
            fn_();
        });
        poll_.start();
    }
    bool ran = false;

private:
    std::function<void()> fn_;
    QTimer poll_;
    bool sendEnded_ = false;
};

} // namespace

class SendBeforeMeasuringTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void aSendThatDoesNotSucceedEndsTheStart_data()
    {
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("boxes");
        QTest::newRow("Esc in the progress window") << int(AbortKey) << 1;
        QTest::newRow("progress window closed") << int(ProgressWindowClosed) << 1;
        // The refusal is shown in the error box.
        QTest::newRow("refused by the master") << int(Refused) << 2;
        QTest::newRow("send dialog cancelled") << int(DialogCancelled) << 1;
    }

    void aSendThatDoesNotSucceedEndsTheStart()
    {
        QFETCH(int, end);
        QFETCH(int, boxes);
        Rig rig;
        ReadyToStartWithUnsentChanges(rig);
        TCommProgressDlg* progress = rig.window->CommProgressDlg();
        QVERIFY(progress);
        interaction_->answers = {mrYes};
        if (end == Refused)
            rig.refused = {cmdControl};

        // The requests the master takes once the send is over (its progress
        // window gone: at the abort, or at the end of the refused send).
        bool sendOver = end == DialogCancelled;
        QObject::connect(progress, &QDialog::finished, rig.window.get(), [&] { sendOver = true; });
        std::vector<uint16_t> later;
        bool aborted = false;
        rig.onRequest = [&](const TIDPMsg& request) {
            if (sendOver) {
                later.push_back(request.GetCommand());
                return;
            }
            // The first channel message: the master holds the application's
            // information and modules already.
            const bool abort = end == AbortKey || end == ProgressWindowClosed;
            if (!abort || aborted || !IsChannelMessage(request.GetCommand()))
                return;
            // Pressed while the tool waits for the reply to it.
            aborted = true;
            QVERIFY(progress->isVisible());
            if (end == AbortKey)
                PostKeyClick(progress->windowHandle(), Qt::Key_Escape);
            else
                PostWindowClose(progress->windowHandle());
            HandOnAsAWaitDoes();
        };
        vexa::testing::ActOnNextDialog<TSendAppDlg>([end](TSendAppDlg* dialog) {
            if (end == DialogCancelled)
                dialog->btnCancel->click();
            else
                dialog->btnSend->click();
        });

        rig.window->StartMeasuring();
        rig.onRequest = nullptr;

        if (end == AbortKey || end == ProgressWindowClosed)
            QVERIFY(aborted);
        QVERIFY(!rig.window->Measuring());
        QVERIFY(!rig.window->ApplInfo().Sent);
        // No check, no measuring request: nothing after the send.
        QVERIFY2(later.empty(), QByteArray::number(later.size()).constData());
        QCOMPARE(interaction_->shown.size(), size_t(boxes));
        QCOMPARE(interaction_->shown[0].text, std::string(SendQuestion));
        if (end != DialogCancelled)
            QVERIFY(rig.window->StatusPanels()->LinkStatus().endsWith(QStringLiteral("Transmission aborted")));
    }

    void aCloseInThePauseAfterTheSendEndsTheProgram()
    {
        Rig rig;
        ReadyToStartWithUnsentChanges(rig);
        // The close asks to save these.
        rig.window->ApplInfo().Saved = false;
        interaction_->answers = {mrYes, mrNo};
        vexa::testing::ActOnNextDialog<TSendAppDlg>([](TSendAppDlg* dialog) { dialog->btnSend->click(); });
        size_t boxesOfTheSend = 0;
        std::vector<uint16_t> later;
        TInThePause pause(rig.window->CommProgressDlg(), [&] {
            boxesOfTheSend = interaction_->shown.size();
            // A request that still came would wait for its reply, handing on
            // the window system's events as a wait on a real port does.
            rig.onRequest = [&](const TIDPMsg& request) {
                later.push_back(request.GetCommand());
                HandOnAsAWaitDoes();
            };
            PostWindowClose(rig.window->windowHandle());
        });

        rig.window->StartMeasuring();
        rig.onRequest = nullptr;
        QVERIFY(pause.ran);
        QVERIFY(rig.window->ApplInfo().Sent);
        // The start does not go on: no check, no measuring.
        QVERIFY(!rig.window->Measuring());
        QVERIFY2(later.empty(), QByteArray::number(later.size()).constData());

        // The close asks its one question, and No ends the program.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window->isVisible(), 10000);
        QCOMPARE(interaction_->shown.size(), boxesOfTheSend + 1);
        QVERIFY(interaction_->shown.back().text.rfind(SaveQuestionStart, 0) == 0);
        QVERIFY(!rig.window->Measuring());
        QVERIFY(later.empty());
    }

    void aFileDroppedInThePauseOpensAfterTheStart()
    {
        Rig rig;
        ReadyToStartWithUnsentChanges(rig);
        TApplInfo other;
        other.AddModule(HvqId);
        other.Description = "Dropped";
        const QString dropped = rig.dir.filePath(QStringLiteral("Dropped.idt"));
        other.SaveToFile(dropped.toStdString());
        const std::string measured = rig.window->Documents().DocumentName();

        interaction_->answers = {mrYes};
        vexa::testing::ActOnNextDialog<TSendAppDlg>([](TSendAppDlg* dialog) { dialog->btnSend->click(); });
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dropped)});
        bool accepted = false;
        TInThePause pause(rig.window->CommProgressDlg(), [&] {
            // As the window system hands on a drag from a file manager: onto
            // the status bar, which leaves the drop to the window.
            QWindow* handle = rig.window->windowHandle();
            const QPoint at = rig.window->statusBar()->geometry().center();
            QWindowSystemInterface::handleDrag(handle, &data, at, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
            accepted = QWindowSystemInterface::handleDrop(handle, &data, at, Qt::CopyAction, Qt::LeftButton,
                                                          Qt::NoModifier)
                           .isAccepted();
        });

        rig.window->StartMeasuring();
        QVERIFY(pause.ran);
        QVERIFY(accepted);
        // The start went on with the application it began with.
        QCOMPARE(rig.window->Documents().DocumentName(), measured);
        QVERIFY(rig.window->Measuring());

        // Then the file opens, measuring stopped first.
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(rig.window->Documents().DocumentName()), dropped, 10000);
        QVERIFY(!rig.window->Measuring());
        QCOMPARE(rig.window->ApplInfo().Description, std::string("Dropped"));
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(SendBeforeMeasuringTest)
#include "SendBeforeMeasuringTest.moc"
