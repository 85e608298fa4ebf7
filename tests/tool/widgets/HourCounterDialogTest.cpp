// The change of an hour counter's value from the main window (the channel
// editor's "Change value..." calls it), in-process without a display over the
// fake port with the master-module emulator holding the application: the value
// read into the dialog, the entry check, a failure that keeps the dialog open,
// and the new value sent.

#include "ToolTestEnvironment.h"

#include "FakeToolLine.h"

#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "link/HourCounter.h"
#include "link/SendGetCommands.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/MessageBoxTypes.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/ProgramBody.h"
#include "tool/hourcounter/HCNTValueDlg.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace vexa;
using namespace vexa::test;

namespace {

// Runs fn with the hour counter dialog once it shows modally.
void WhenValueDialogShows(QWidget* owner, std::function<void(THCNTValueDlg&)> fn)
{
    // A zero timer re-posts itself until the hour counter dialog exists as a child of owner and is
    // visible. Because ChangeHourCounterValue blocks in the dialog's modal loop, these retries run
    // inside that loop. If the dialog never appears, fn never runs.
    QTimer::singleShot(0, [owner, fn] {
        auto* dialog = owner->findChild<THCNTValueDlg*>();
        if (!dialog || !dialog->isVisible()) {
            WhenValueDialogShows(owner, fn);
            return;
        }
        fn(*dialog);
        // A failed check leaves the dialog open: it goes anyway.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Saves an application with one HVQ module 0 named Crane and a single hour counter channel with
// the given id. It returns the file path, which lives only as long as dir.
QString WriteApplication(const QTemporaryDir& dir, TChannelId counter)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Crane";
    auto channel = std::make_unique<TChannel>(ctHCNT);
    channel->SetId(counter);
    channel->Name1 = "Engine hours";
    appl.AddChannel(std::move(channel));
    appl.Description = "Crane north";
    const QString name = dir.filePath(QStringLiteral("app.idt"));
    appl.SaveToFile(name.toStdString());
    return name;
}

// Closes the next modal box that is not owner, with its text in *text.
void CloseNextBox(QWidget* owner, QString* text)
{
    // Polls the same way until a modal widget other than owner is active, then appends the text of
    // all its labels to *text and closes it.
    QTimer::singleShot(0, [owner, text] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box == owner) {
            CloseNextBox(owner, text);
            return;
        }
        for (QLabel* label : box->findChildren<QLabel*>())
            *text += label->text();
        box->close();
    });
}

} // namespace

// Each test builds its own fake line, program and application file, and ends by detaching the line
// before finishing the program.
class HourCounterDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareFakeLineStart();
        interaction_ = InstallScriptedInteraction();
    }

    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void valueIsReadCheckedAndSent()
    {
        // The hour counter is channel 1 on HVQ module 0, the module that WriteApplication adds.
        const TChannelId counter = MakeChannelId(ctHCNT, mtHVQ, 0, 1);
        QTemporaryDir dir;
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        window->OpenFile(WriteApplication(dir, counter));
        THeadlessCommProgress progress;
        // Sends the opened application to the emulator first, so that the master holds the channel
        // whose value is read.
        SendApplicationCommand(*window->Link(), window->ApplInfo(), progress, SendOptionsFromMessage(1, 0), {});
        // The raw value 1000 * 256 + 64 = 256064 must show as 1000.25, so the last 8 bits count
        // 1/256 of an hour: 64 / 256 = 0.25.
        line.whole.Application.Values[counter] = 1000 * 256 + 64;
        // Boxes shown during the send are cleared, so the counts below cover only the dialog.
        interaction_->shown.clear();

        bool checked = false;
        WhenValueDialogShows(window, [&](THCNTValueDlg& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Engine hours"));
            QCOMPARE(dialog.edValue->text(), QStringLiteral("1000.25"));
            QCOMPARE(dialog.btnSend->text(), QStringLiteral("&Send"));
            QCOMPARE(dialog.btnClose->text(), QStringLiteral("&Close"));

            // Beyond 32000.00 hours: refused by the entry check, nothing sent.
            dialog.edValue->setText(QStringLiteral("32000.01"));
            QString refusal;
            CloseNextBox(&dialog, &refusal);
            dialog.btnSend->click();
            QVERIFY2(refusal.contains(QStringLiteral("0.00 - 32000.00")), qPrintable(refusal));
            QVERIFY(interaction_->shown.empty());
            QCOMPARE(line.whole.Application.Values[counter], 1000 * 256 + 64);
            QVERIFY(dialog.isVisible());

            // The master no longer knows the channel: shown, the dialog stays.
            line.whole.Application.Statuses[counter] = UndefinedChannelStatus;
            dialog.edValue->setText(QStringLiteral("12.5"));
            dialog.btnSend->click();
            QCOMPARE(interaction_->shown.size(), size_t(1));
            QCOMPARE(interaction_->shown[0].text, std::string("Undefined channel"));
            QCOMPARE(interaction_->shown[0].kind, mkError);
            QVERIFY(dialog.isVisible());

            // With the status cleared, the same text 12.5 is sent again and confirmed with an
            // information box.
            line.whole.Application.Statuses.clear();
            dialog.btnSend->click();
            QCOMPARE(interaction_->shown.size(), size_t(2));
            QCOMPARE(interaction_->shown[1].text,
                     std::string("OK. Value for \"Engine hours\" is changed to 12.50."));
            QCOMPARE(interaction_->shown[1].kind, mkInformation);
            checked = true;
        });
        // Returns true once the dialog has closed. The stored raw value 3200 is 12.5 * 256. The
        // override cursor must be gone afterwards.
        QVERIFY(window->ChangeHourCounterValue(counter));
        QVERIFY(checked);
        QCOMPARE(line.whole.Application.Values[counter], 3200);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        line.Detach();
        program.Finish();
    }

    // The raw value 256 would read as 1.00 hours, but the undefined status must end the read with
    // one box and no dialog.
    void undefinedChannelEndsTheReadWithoutTheDialog()
    {
        const TChannelId counter = MakeChannelId(ctHCNT, mtHVQ, 0, 1);
        QTemporaryDir dir;
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        window->OpenFile(WriteApplication(dir, counter));
        THeadlessCommProgress progress;
        SendApplicationCommand(*window->Link(), window->ApplInfo(), progress, SendOptionsFromMessage(1, 0), {});
        line.whole.Application.Values[counter] = 256;
        line.whole.Application.Statuses[counter] = UndefinedChannelStatus;
        interaction_->shown.clear();
        QVERIFY(!window->ChangeHourCounterValue(counter));
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].text, std::string("Undefined channel"));
        QVERIFY(QApplication::overrideCursor() == nullptr);
        line.Detach();
        program.Finish();
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(HourCounterDialogTest)
#include "HourCounterDialogTest.moc"
