// A graph log file as the document, then measuring elsewhere: the start takes
// the log as "Clear log" does, so the document is that file no more. A change
// made afterwards is saved under a name the user gives, never counted as
// saved without a file that holds it, and asked for when the tool closes.

#include "MeasuringRig.h"
#include "ToolTestEnvironment.h"

#include "model/ApplInfo.h"
#include "model/GraphInfo.h"
#include "model/IDPCommands.h"
#include "tool/documents/DocumentController.h"
#include "tool/documents/DocumentState.h"
#include "tool/MainWindow.h"

#include <QAction>
#include <QFile>
#include <QtTest>

#include <string>
#include <vector>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::measuringtest;

namespace {

QAction* Action(const TMainWindow& window, const char* name)
{
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class MeasuredGraphDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    // F4, F4 on a module page, a change, then every save: the save dialog asks
    // for a name; the file saved under it holds the change.
    void aChangeAfterMeasuringIsSavedUnderANewName()
    {
        Rig rig;
        const QString run = OpenMeasuredGraphFile(rig);
        QVERIFY(!run.isEmpty());
        const QByteArray runBytes = FileBytes(run);
        MeasureOnAModulePage(rig);
        QCOMPARE(rig.window->DocumentKind(), int(dkNoFile));
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("VEXAdevelop - NoName.idt"));
        QVERIFY(!rig.window->GraphLog().HasData);

        rig.window->ApplInfo().SetComment("Pumpe neu");
        rig.window->UpdateSaveButton(false);
        std::vector<TSaveDialogState> offers;
        std::optional<std::string> choice;
        rig.window->Documents().Hooks.chooseFileToSave =
            [&](TSaveDialogState& state) -> std::optional<std::string> {
            offers.push_back(state);
            return choice;
        };

        // Ctrl+S, the dialog cancelled: nothing is saved and nothing counts as saved.
        Action(*rig.window, "miSave")->trigger();
        QCOMPARE(offers.size(), size_t(1));
        QCOMPARE(offers[0].fileName, std::string("NoName.idt"));
        QVERIFY(!rig.window->ApplInfo().Saved);
        QVERIFY(Action(*rig.window, "sbSave")->isEnabled());
        QCOMPARE(FileBytes(run), runBytes);

        // Yes to the question of Open goes to the same dialog; cancelled, nothing opens.
        int opens = 0;
        rig.window->Documents().Hooks.chooseFileToOpen = [&](const std::string&) -> std::optional<std::string> {
            ++opens;
            return std::nullopt;
        };
        interaction_->answers = {mrYes};
        Action(*rig.window, "miOpen")->trigger();
        QCOMPARE(interaction_->shown.back().text,
                 std::string(NotSavedQuestion) + "\"NoName.idt\"?");
        QCOMPARE(offers.size(), size_t(2));
        QCOMPARE(opens, 0);
        QVERIFY(!rig.window->ApplInfo().Saved);

        // The same from Get and from the log download (which gets the application first).
        const int gets = rig.Master().RequestCount(cmdGetApplInfo);
        interaction_->answers = {mrYes};
        rig.window->miGetClick();
        interaction_->answers = {mrYes, mrYes};
        rig.window->miGetErrorEventLogClick();
        QCOMPARE(offers.size(), size_t(4));
        QCOMPARE(rig.Master().RequestCount(cmdGetApplInfo), gets);
        QVERIFY(!rig.window->ApplInfo().Saved);
        QCOMPARE(rig.window->ApplInfo().Comment, std::string("Pumpe neu"));

        // A name given: the file holds the change, and opened again it shows it.
        const QString plant = rig.dir.filePath(QStringLiteral("plant.idt"));
        choice = plant.toStdString();
        Action(*rig.window, "miSave")->trigger();
        QVERIFY(rig.window->ApplInfo().Saved);
        QCOMPARE(FileBytes(run), runBytes);
        rig.window->OpenFile(run);
        QCOMPARE(rig.window->ApplInfo().Comment, std::string());
        rig.window->OpenFile(plant);
        QCOMPARE(rig.window->ApplInfo().Comment, std::string("Pumpe neu"));
        QCOMPARE(rig.window->DocumentKind(), int(dkApplicationFile));
    }

    // The graph log file read-only: the first save says so; after measuring
    // the save asks for a name and closing asks to save.
    void aReadOnlyGraphFileIsNeverSavedSilently()
    {
        Rig rig;
        const QString run = OpenMeasuredGraphFile(rig);
        QVERIFY(!run.isEmpty());
        QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        const QByteArray runBytes = FileBytes(run);
        rig.window->ApplInfo().SetComment("Pumpe neu");
        rig.window->UpdateSaveButton(false);
        int offers = 0;
        rig.window->Documents().Hooks.chooseFileToSave = [&](TSaveDialogState&) -> std::optional<std::string> {
            ++offers;
            return std::nullopt;
        };

        Action(*rig.window, "miSave")->trigger();
        QCOMPARE(interaction_->shown.back().text,
                 "Cannot save file \"" + run.toStdString() + "\". File is read-only.");
        QVERIFY(!rig.window->ApplInfo().Saved);

        // The change is not sent: No to the question of the start.
        interaction_->answers = {mrNo};
        MeasureOnAModulePage(rig);
        const size_t shown = interaction_->shown.size();
        Action(*rig.window, "miSave")->trigger();
        QCOMPARE(offers, 1);
        QCOMPARE(interaction_->shown.size(), shown);
        QVERIFY(!rig.window->ApplInfo().Saved);
        QCOMPARE(FileBytes(run), runBytes);

        // Closing asks; Cancel keeps the tool open with the change.
        interaction_->answers = {mrCancel};
        QVERIFY(!rig.window->close());
        QCOMPARE(interaction_->shown.back().text, std::string(NotSavedQuestion) + "\"NoName.idt\"?");
        QVERIFY(rig.window->isVisible());
        QCOMPARE(rig.window->ApplInfo().Comment, std::string("Pumpe neu"));
        QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

private:
    // A log measured on the graph page, saved as a graph log file and opened
    // again: the document is that file, saved.
    QString OpenMeasuredGraphFile(Rig& rig)
    {
        rig.OpenAndLoad(50);
        const TGraphInfo& log = rig.LogOnTheGraph(Fp1);
        rig.window->SelectPage(1);
        rig.window->StartMeasuring();
        rig.Run(25 * 20 + 10);
        rig.window->StopMeasuring();
        if (!log.HasData)
            return {};
        const QString run = rig.dir.filePath(QStringLiteral("run.idl"));
        rig.window->Documents().Hooks.chooseFileToSave = [&](TSaveDialogState&) -> std::optional<std::string> {
            return run.toStdString();
        };
        rig.window->Documents().SaveAsCommand();
        rig.window->Documents().Hooks.chooseFileToSave = nullptr;
        rig.window->OpenFile(run);
        if (rig.window->DocumentKind() != dkGraphFile || !rig.window->ApplInfo().Saved)
            return {};
        return run;
    }

    // F4 on a module page, the stream, F4 again.
    void MeasureOnAModulePage(Rig& rig)
    {
        rig.window->SelectPage(ModulePage);
        QAction* measure = Action(*rig.window, "miMeasure");
        measure->trigger();
        QVERIFY(rig.window->Measuring());
        rig.Run(200);
        measure->trigger();
        QVERIFY(!rig.window->Measuring());
    }

    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(MeasuredGraphDocumentTest)
#include "MeasuredGraphDocumentTest.moc"
