// Every save that writes the graph's settings (Measure > Save settings, and
// the graph log file, saved by Save, Save as or the log's own question) holds
// what the "Trig" page shows: fields typed and left with Tab are read and
// checked first, as leaving the page does; an invalid field stops the save
// with the page's own message and nothing is written. Settings read from a
// file reach the page at once, so a save never writes what it showed before.

#include "ToolTestEnvironment.h"

#include "../../../desktop/MessageBoxDriver.h"

#include "ChannelSamples.h"
#include "TriggerSettingsOnDisk.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/MeasureSettingsFile.h"
#include "model/Module.h"
#include "tool/MainWindow.h"
#include "tool/controls/HorzTabSet.h"
#include "tool/documents/DocumentController.h"
#include "tool/graph/GraphPage.h"
#include "tool/graph/TriggerPage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::testing;

namespace {

constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);
const TChannelId Fp1 = MakeChannelId(ctFP, mtHVQ, 0, 1);
const TChannelId Fp2 = MakeChannelId(ctFP, mtHVQ, 0, 2);

constexpr int TrigTab = 2;
constexpr int ChannelsTab = 0;

const QString LevelRefusal = QStringLiteral("Level is out of range. Must be within the range -32000.00 - 32000.00.");

struct TStartCondition {
    float level;
    float offset;
};

TStartCondition StartOf(const TTriggerSettingsOnDisk& saved) { return {saved.StartLevel, saved.StartOffset}; }

// The start condition a measure-settings file holds.
TStartCondition SettingsFileStart(const QString& path) { return StartOf(SettingsFileTrigger(path)); }

// The start condition a graph log file holds.
TStartCondition GraphLogFileStart(const QString& path) { return StartOf(GraphLogFileTrigger(path)); }

} // namespace

class TypedTriggerSettingsSaveTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScriptedInteraction> user_;
    std::unique_ptr<TMainWindow> window_;

    TApplInfo& Appl() { return window_->ApplInfo(); }
    TGraphInfo& Log() { return window_->GraphLog(); }
    TTriggerPage* Page() { return window_->TriggerPage(); }
    QAction* Action(const char* name) { return window_->findChild<QAction*>(QString::fromLatin1(name)); }
    QString File(const char* name) { return dir_.filePath(QString::fromLatin1(name)); }

    // An application of two FP channels, Fp1 and Fp2 measured, on the graph page.
    void OpenApplication()
    {
        TApplInfo appl;
        appl.AddModule(HvqId);
        int n = 0;
        for (TChannelId id : {Fp1, Fp2}) {
            auto channel = std::make_unique<TChannel>(ChannelIdKind(id));
            FillSampleChannel(*channel, ChannelIdKind(id), ChannelIdNumber(id));
            channel->Name1 = "Channel " + std::to_string(++n);
            appl.AddChannel(std::move(channel));
        }
        const QString path = File("Graph.idt");
        appl.SaveToFile(path.toStdString());
        window_->OpenFile(path);
        Appl().AddMeasuredChannel(Appl().FindChannel(Fp1));
        Appl().AddMeasuredChannel(Appl().FindChannel(Fp2));
        window_->SelectPage(1);
        Appl().Saved = true;
        Appl().Sent = true;
    }

    // The log holds a finished measurement of 30 samples.
    void FillLog()
    {
        for (int slot = 0; slot < 2; ++slot)
            for (int32_t i = 0; i < 30; ++i)
                Log().Samples[size_t(slot)].Put(i, float(i + slot));
        Log().FinishLog(29);
    }

    void ShowNotebookPage(int tab) { window_->GraphView()->NotebookTabs()->SetTabIndex(tab); }

    // The Trig page shown, "Trigger on this channel" ticked and a start slope
    // chosen with the arrow key: the start fields take input.
    void OpenStartFields()
    {
        ShowNotebookPage(TrigTab);
        QCOMPARE(window_->GraphView()->NotebookPage(), static_cast<QWidget*>(Page()));
        Page()->cbTrigChan->click();
        QVERIFY(Page()->cbStartSlope->isEnabled());
        QTest::keyClick(Page()->cbStartSlope, Qt::Key_Down);
        QCOMPARE(Page()->cbStartSlope->currentIndex(), int(tslRising));
        QVERIFY(!Page()->edStartLevel->isReadOnly());
        QVERIFY(!Page()->edStartDelay->isReadOnly());
    }

    // Typed over what the field shows, then left with Tab.
    static void TypeAndTab(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->text(), text);
    }

    void TypeStart(const QString& level, const QString& offset)
    {
        TypeAndTab(Page()->edStartLevel, level);
        TypeAndTab(Page()->edStartDelay, offset);
    }

    void ChooseSettingsFile(const QString& path)
    {
        window_->ChooseSettingsToSave = [path](const QString&) { return std::optional<QString>(path); };
    }

    void ChooseGraphLogFile(const QString& path)
    {
        window_->Documents().Hooks.chooseFileToSave = [path](TSaveDialogState&) {
            return std::optional<std::string>(path.toStdString());
        };
    }

private slots:
    void init()
    {
        PrepareOfflineFirstStart();
        user_ = InstallScriptedInteraction();
        window_ = std::make_unique<TMainWindow>();
        window_->show();
        OpenApplication();
    }
    void cleanup()
    {
        window_.reset();
        RemoveScriptedInteraction(user_);
    }

    void saveSettingsHoldsTheTypedLevelAndOffset()
    {
        OpenStartFields();
        const QString path = File("typed.idm");
        ChooseSettingsFile(path);
        // Twice: each save holds what the page shows then, not what it showed before.
        const struct {
            const char* level;
            const char* offset;
            TStartCondition saved;
        } rounds[] = {{"50", "1", {50, 1}}, {"77", "2", {77, 2}}};
        for (const auto& round : rounds) {
            TypeStart(QString::fromLatin1(round.level), QString::fromLatin1(round.offset));
            Action("miSaveSettings")->trigger();
            QVERIFY(user_->shown.empty());
            const TStartCondition saved = SettingsFileStart(path);
            QCOMPARE(saved.level, round.saved.level);
            QCOMPARE(saved.offset, round.saved.offset);
        }
        QCOMPARE(int(Log().StartSlope), int(tslRising));
    }

    // File > Save as, then File > Save of the same log, then the log's own
    // question (before File > New) each write the log with the typed fields.
    void aSavedGraphLogHoldsTheTypedLevelAndOffset()
    {
        FillLog();
        OpenStartFields();
        const QString path = File("run.idl");
        ChooseGraphLogFile(path);

        TypeStart(QStringLiteral("50"), QStringLiteral("1"));
        Action("miSaveAs")->trigger();
        QCOMPARE(window_->DocumentKind(), int(dkGraphFile));
        TStartCondition saved = GraphLogFileStart(path);
        QCOMPARE(saved.level, 50.0f);
        QCOMPARE(saved.offset, 1.0f);

        TypeStart(QStringLiteral("77"), QStringLiteral("2"));
        Action("miSave")->trigger();
        saved = GraphLogFileStart(path);
        QCOMPARE(saved.level, 77.0f);
        QCOMPARE(saved.offset, 2.0f);
        QVERIFY(user_->shown.empty());
    }

    void theLogsQuestionSavesTheTypedLevelAndOffset()
    {
        FillLog();
        OpenStartFields();
        const QString path = File("asked.idl");
        ChooseGraphLogFile(path);
        TypeStart(QStringLiteral("33"), QStringLiteral("3"));
        user_->answers = {mrYes};
        Action("miNew")->trigger();
        QCOMPARE(user_->shown.size(), size_t(1));
        QCOMPARE(user_->shown[0].text, std::string(LogNotSavedQuestion));
        const TStartCondition saved = GraphLogFileStart(path);
        QCOMPARE(saved.level, 33.0f);
        QCOMPARE(saved.offset, 3.0f);
    }

    // The field that cannot leave the page cannot be saved either: the same
    // message, no file, nothing counted as saved.
    void anInvalidFieldStopsEverySaveWithItsMessage()
    {
        FillLog();
        OpenStartFields();
        TypeStart(QStringLiteral("40000"), QStringLiteral("1"));
        QString message = QStringLiteral("<no box>");
        CaptureNextMessageBox(&message);
        ShowNotebookPage(ChannelsTab);
        QCOMPARE(message, LevelRefusal);
        QCOMPARE(window_->GraphView()->NotebookPage(), static_cast<QWidget*>(Page()));

        const QString settings = File("refused.idm");
        bool settingsChosen = false;
        window_->ChooseSettingsToSave = [&](const QString&) {
            settingsChosen = true;
            return std::optional<QString>(settings);
        };
        message = QStringLiteral("<no box>");
        CaptureNextMessageBox(&message);
        Action("miSaveSettings")->trigger();
        QCOMPARE(message, LevelRefusal);
        QVERIFY(!settingsChosen);
        QVERIFY(!QFile::exists(settings));

        const QString log = File("refused.idl");
        ChooseGraphLogFile(log);
        message = QStringLiteral("<no box>");
        CaptureNextMessageBox(&message);
        Action("miSaveAs")->trigger();
        QCOMPARE(message, LevelRefusal);
        QVERIFY(!QFile::exists(log));
        QVERIFY(window_->DocumentKind() != int(dkGraphFile));
        QVERIFY(!Log().Saved);
        QVERIFY(user_->shown.empty());
        QCOMPARE(Log().StartLevel, 0.0f);
    }

    // Settings read from a file while another page shows reach the page at
    // once: a save reads its fields, and they hold what was opened, not what
    // the page showed before.
    void settingsOpenedAwayFromThePageAreSaved_data()
    {
        QTest::addColumn<bool>("graphLogFile");
        QTest::newRow("Measure > Open settings") << false;
        QTest::newRow("File > Open of a graph log") << true;
    }
    void settingsOpenedAwayFromThePageAreSaved()
    {
        QFETCH(bool, graphLogFile);
        OpenStartFields();
        TypeStart(QStringLiteral("50"), QStringLiteral("1"));
        ShowNotebookPage(ChannelsTab);
        QCOMPARE(Log().StartLevel, 50.0f);

        TApplInfo other;
        other.AddModule(HvqId);
        for (TChannelId id : {Fp1, Fp2}) {
            auto channel = std::make_unique<TChannel>(ChannelIdKind(id));
            FillSampleChannel(*channel, ChannelIdKind(id), ChannelIdNumber(id));
            other.AddMeasuredChannel(other.AddChannel(std::move(channel)));
        }
        TGraphInfo opened;
        opened.ApplInfo = &other;
        opened.TriggerSlot = 0;
        opened.StartSlope = tslRising;
        opened.StartLevel = 25;
        opened.StartOffset = 4;
        if (graphLogFile) {
            opened.ChannelCount = 2;
            for (int slot = 0; slot < 2; ++slot) {
                opened.Channels[size_t(slot)] = other.MeasuredChannels()[size_t(slot)];
                for (int32_t i = 0; i < 30; ++i)
                    opened.Samples[size_t(slot)].Put(i, float(i));
            }
            SampleInterval = 50;
            opened.FinishLog(29);
            const QString source = File("opened.idl");
            opened.SaveToFile(source.toStdString());
            window_->OpenFile(source);
            QCOMPARE(window_->DocumentKind(), int(dkGraphFile));
        } else {
            const QString source = File("opened.idm");
            WriteMeasureSettingsFile(opened, source.toStdString());
            window_->ChooseSettingsToOpen = [source](const QString&) { return std::optional<QString>(source); };
            Action("miOpenSettings")->trigger();
        }
        QVERIFY(user_->shown.empty());
        QCOMPARE(Log().StartLevel, 25.0f);
        QVERIFY(window_->GraphView()->NotebookPage() != Page());

        const QString path = File("again.idm");
        ChooseSettingsFile(path);
        Action("miSaveSettings")->trigger();
        QVERIFY(user_->shown.empty());
        TStartCondition saved = SettingsFileStart(path);
        QCOMPARE(saved.level, 25.0f);
        QCOMPARE(saved.offset, 4.0f);

        // Shown again, the page shows them too.
        ShowNotebookPage(TrigTab);
        QCOMPARE(Page()->edStartLevel->text(), QStringLiteral("25.00"));
        QCOMPARE(Page()->edStartDelay->text(), QStringLiteral("4.00"));
    }
};

VEXA_TOOL_TEST_MAIN(TypedTriggerSettingsSaveTest)
#include "TypedTriggerSettingsSaveTest.moc"
