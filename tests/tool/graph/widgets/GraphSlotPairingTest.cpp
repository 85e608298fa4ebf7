// A graph log holding data keeps every channel with its own samples through
// the edits that re-sort, add or remove measured channels: on the Graph page
// and in the saved log, visited first or not. Pastes and copies that would
// change the measured channels, or overwrite a logged one, ask the log
// question; the trigger and the active slot stay on their channels, and a
// trigger whose channel goes is none.

#include "ToolTestEnvironment.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelClipboard.h"
#include "model/GraphInfo.h"
#include "model/MeasureSettingsFile.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/MainWindow.h"
#include "tool/controls/ChannelControl.h"
#include "tool/controls/HorzTabSet.h"
#include "tool/documents/DocumentController.h"
#include "tool/controls/VertTabSet.h"
#include "tool/graph/GraphPage.h"
#include "tool/graph/TriggerPage.h"
#include "tool/modprops/ModulePropStore.h"
#include "tool/pages/ChannelDrop.h"
#include "tool/pages/ModulePageSet.h"
#include "tool/pages/ModuleTabSheet.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

using namespace vexa;
using namespace vexa::test;

namespace {

// The crane of the demo files, with a second boom module ("Mast").
constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);
constexpr TModuleId BoomId = MakeModuleId(mtGJA, 0);
constexpr TModuleId MastId = MakeModuleId(mtGJA, 2);
constexpr TModuleId GatewayId = MakeModuleId(mtGJF2, 1);
const TChannelId BoomAngle = MakeChannelId(ctVIN, mtGJA, 0, 0);
const TChannelId JibAngle = MakeChannelId(ctVIN, mtGJA, 0, 1);
const TChannelId SlewPressure = MakeChannelId(ctVIN, mtGJA, 0, 2);
const TChannelId Spare = MakeChannelId(ctVIN, mtGJA, 0, 3);
const TChannelId SecondSpare = MakeChannelId(ctVIN, mtGJA, 0, 4);
const TChannelId EmptyVin = MakeChannelId(ctVIN, mtGJA, 0, 5);
const TChannelId WinchSpeed = MakeChannelId(ctFIN, mtGJA, 0, 0);
const TChannelId BoomUp = MakeChannelId(ctCOUT, mtGJA, 0, 0);
const TChannelId EmptyCout = MakeChannelId(ctCOUT, mtGJA, 0, 3);
const TChannelId HandThrottle = MakeChannelId(ctVIN, mtGJF2, 1, 1);
const TChannelId MastAngle = MakeChannelId(ctVIN, mtGJA, 2, 0);

constexpr int32_t LoggedSamples = 200;
const char* const LogClearedText = "The log will be cleared. This cannot be undone. Do you want to continue?";

struct TLogged {
    TChannelId Id;
    const char* Name;
    int Low;
    int High;
};
const TLogged Logged[] = {
    {BoomAngle, "Boom angle", 0, 90},          {JibAngle, "Jib angle", -30, 60},
    {SlewPressure, "Slew pressure", 0, 250},   {WinchSpeed, "Winch speed", 0, 3000},
    {HandThrottle, "Hand throttle", 0, 100},   {MastAngle, "Mast angle", -10, 80},
};

// Channel k's own samples: a ramp that starts at 1000 * (k + 1).
float OwnSample(int k, int32_t index) { return static_cast<float>(1000 * (k + 1) + index); }

int LoggedIndex(const std::string& name)
{
    for (int k = 0; k < int(std::size(Logged)); ++k)
        if (name == Logged[k].Name)
            return k;
    return -1;
}

TChannel* Add(TApplInfo& appl, TChannelId id, const std::string& name, int low = 0, int high = 100)
{
    auto channel = std::make_unique<TChannel>(ChannelIdKind(id));
    channel->SetId(id);
    channel->Name1 = channel->Name2 = name;
    channel->ScaledMin = low * 256;
    channel->ScaledMax = high * 256;
    channel->GraphMin = static_cast<float>(low);
    channel->GraphMax = static_cast<float>(high);
    return appl.AddChannel(std::move(channel));
}

// Every slot of the log holds the samples and the graph scale of the
// channel it names; an empty text when it does, else what is wrong.
QString PairingFault(const TGraphInfo& graph, int expectedCount = int(std::size(Logged)))
{
    if (graph.ChannelCount != expectedCount)
        return QStringLiteral("%1 slots").arg(graph.ChannelCount);
    for (int slot = 0; slot < graph.ChannelCount; ++slot) {
        const TChannel* channel = graph.Channels[size_t(slot)];
        if (!channel)
            return QStringLiteral("slot %1 has no channel").arg(slot);
        const int k = LoggedIndex(channel->Name1);
        const TSingleList& samples = graph.Samples[size_t(slot)];
        if (k < 0 || samples.Count() != LoggedSamples || samples.Get(0) != OwnSample(k, 0) ||
            samples.Get(LoggedSamples - 1) != OwnSample(k, LoggedSamples - 1))
            return QStringLiteral("slot %1 \"%2\" holds samples from %3")
                .arg(slot)
                .arg(QString::fromStdString(channel->Name1))
                .arg(samples.Count() > 0 ? samples.Get(0) : -1);
        if (channel->GraphMin != static_cast<float>(Logged[k].Low) || channel->GraphMax != static_cast<float>(Logged[k].High))
            return QStringLiteral("slot %1 \"%2\" has another scale").arg(slot).arg(channel->Name1.c_str());
    }
    return {};
}

enum TEdit { edMove, edSwap, edDropOnEmpty, edCanSwitch, edDelete, edCutNo, edPaste, edModuleChange };
// What takes the trigger's channel away.
enum TChannelGoes { cgDelete, cgCut, cgOpenAnother, cgNew };

} // namespace

class GraphSlotPairingTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString logPath_;
    // Another application, two of its channels measured.
    QString otherPath_;
    std::unique_ptr<ScriptedInteraction> user_;
    std::unique_ptr<TMainWindow> window_;

    TApplInfo& Appl() { return window_->ApplInfo(); }
    // The text of the last message box shown, empty when none was.
    std::string LastQuestion() const { return user_->shown.empty() ? std::string() : user_->shown.back().text; }
    TGraphInfo& Graph() { return window_->GraphLog(); }
    void Select(TChannelId id)
    {
        window_->SelectChannel(id);
        QTRY_COMPARE(window_->CurrentChannelId(), id);
    }
    void ShowGraphPage()
    {
        window_->SelectPage(window_->PageControl()->indexOf(window_->GraphPage()));
        QTRY_COMPARE(window_->PageControl()->currentWidget(), window_->GraphPage());
    }
    void ShowModulePage()
    {
        window_->SelectPage(window_->PageControl()->indexOf(window_->GraphPage()) == 0 ? 1 : 0);
        QVERIFY(window_->PageControl()->currentWidget() != window_->GraphPage());
    }
    // The Trig page shown, the channel's tab chosen, "Trigger on this channel" ticked.
    void SetTriggerOn(const std::string& name)
    {
        ShowGraphPage();
        TGraphPage* page = window_->GraphView();
        page->ChannelTabs()->SetTabIndex(SlotNamed(name.c_str()));
        page->NotebookTabs()->SetTabIndex(2);
        QCOMPARE(page->NotebookPage(), static_cast<QWidget*>(window_->TriggerPage()));
        QCheckBox* onThisChannel = window_->TriggerPage()->cbTrigChan;
        QVERIFY(onThisChannel->isEnabled());
        QVERIFY(!onThisChannel->isChecked());
        onThisChannel->click();
        QVERIFY(Graph().TriggerSlot >= 0);
        QCOMPARE(int(Graph().TriggerSlot), SlotNamed(name.c_str()));
        QCOMPARE(int(Graph().ActiveSlot), int(Graph().TriggerSlot));
    }
    // No trigger, the first slot active: in the log, on the tabs and on the Trig page.
    QString TriggerFault()
    {
        TGraphPage* page = window_->GraphView();
        if (Graph().TriggerSlot != -1)
            return QStringLiteral("trigger on slot %1 \"%2\"")
                .arg(Graph().TriggerSlot)
                .arg(Graph().TriggerSlot < Graph().ChannelCount && Graph().Channels[size_t(Graph().TriggerSlot)]
                         ? QString::fromStdString(Graph().Channels[size_t(Graph().TriggerSlot)]->Name1)
                         : QString());
        if (Graph().ActiveSlot != 0)
            return QStringLiteral("slot %1 active").arg(Graph().ActiveSlot);
        if (Graph().ChannelCount > 0 && page->ChannelTabs()->TabIndex() != 0)
            return QStringLiteral("tab %1 chosen").arg(page->ChannelTabs()->TabIndex());
        if (window_->TriggerPage()->cbTrigChan->isChecked())
            return QStringLiteral("\"Trigger on this channel\" ticked");
        return {};
    }
    // The slot's channel's name, empty for none.
    QString SlotName(int slot)
    {
        return slot >= 0 && slot < Graph().ChannelCount && Graph().Channels[size_t(slot)]
                   ? QString::fromStdString(Graph().Channels[size_t(slot)]->Name1)
                   : QString();
    }
    int SlotNamed(const char* name)
    {
        for (int slot = 0; slot < Graph().ChannelCount; ++slot)
            if (Graph().Channels[size_t(slot)] && Graph().Channels[size_t(slot)]->Name1 == name)
                return slot;
        return -1;
    }
    TChannelControl* CellOf(TChannelId id)
    {
        TModuleTabSheet* page = window_->ModulePages().PageOf(ChannelIdModuleId(id));
        return page ? page->Cell(ChannelIdKind(id), ChannelIdNumber(id)) : nullptr;
    }
    // The copy of source goes over target as the user puts it there: Ctrl+C
    // and Ctrl+V, or a drag with Ctrl on their page; the user answers Yes to
    // the copy's own question, then the answer given.
    void CopyOver(TChannelId source, TChannelId target, bool dragged, int answer)
    {
        user_->shown.clear();
        user_->answers = {mrYes, answer};
        if (dragged) {
            Select(target);
            TChannelControl* from = CellOf(source);
            TChannelControl* onto = CellOf(target);
            QVERIFY(from && onto && onto->Declared());
            from->SetDragCursor(2);
            emit onto->OnDragDrop(onto, from, 5, 5);
        } else {
            Select(source);
            window_->miCopyClick();
            QVERIFY(ChannelClipboard);
            Select(target);
            window_->miPasteClick();
        }
    }
    // The Graph page's check boxes name the slots' channels.
    QString PageFault()
    {
        TGraphPage* page = window_->GraphView();
        for (int slot = 0; slot < Graph().ChannelCount; ++slot) {
            const TChannel* channel = Graph().Channels[size_t(slot)];
            if (!channel || !page->ChannelCheckBox(slot)->isVisible() ||
                page->ChannelCheckBox(slot)->text() != QString::fromStdString(channel->GetDisplayName()) ||
                page->ViewMin[size_t(slot)] != channel->GraphMin)
                return QStringLiteral("check box %1 shows \"%2\"").arg(slot).arg(page->ChannelCheckBox(slot)->text());
        }
        return {};
    }
    // The log saved and read back into an application of its own.
    QString SavedFault(const QString& name)
    {
        const QString path = dir_.filePath(name);
        window_->SaveGraphFile(path);
        TApplInfo read;
        TGraphInfo readLog;
        readLog.ApplInfo = &read;
        readLog.LoadFromFile(path.toStdString(), false);
        return PairingFault(readLog);
    }
    void RunEdit(TEdit edit)
    {
        switch (edit) {
        case edMove:
            Select(BoomAngle);
            window_->EditMenuClick();
            user_->answers = {mrYes};
            window_->miMoveChannelClick(GatewayId);
            QVERIFY(Appl().FindChannel(MakeChannelId(ctVIN, mtGJF2, 1, 0)));
            break;
        case edSwap:
            user_->answers = {mrYes};
            QVERIFY(DropChannel(Appl(), BoomAngle, SlewPressure, false).Changed);
            window_->ChannelAdded(nullptr);
            window_->ChannelAdded(nullptr);
            QCOMPARE(Appl().FindChannel(BoomAngle)->Name1, std::string("Slew pressure"));
            break;
        case edDropOnEmpty:
            user_->answers = {mrYes};
            QVERIFY(DropChannel(Appl(), BoomAngle, EmptyVin, false).Changed);
            window_->ChannelRemoved(nullptr);
            window_->ChannelAdded(nullptr);
            QVERIFY(Appl().FindChannel(EmptyVin));
            break;
        case edCanSwitch: {
            TModule* boom = Appl().FindModule(BoomId);
            TModule copy(BoomId);
            copy.Assign(*boom);
            user_->answers = {mrYes};
            QVERIFY(StoreModuleProps(Appl(), *boom, copy, MastId).moved);
            window_->RefreshViews();
            QCOMPARE(Appl().FindChannel(BoomAngle)->Name1, std::string("Mast angle"));
            break;
        }
        case edDelete:
            Select(BoomUp);
            user_->answers = {mrYes};
            window_->pmiDelChannelClick();
            QVERIFY(!Appl().FindChannel(BoomUp));
            break;
        case edCutNo:
            Select(JibAngle);
            user_->answers = {mrNo};
            window_->miCutClick();
            QCOMPARE(LastQuestion(), std::string(LogClearedText));
            QVERIFY(Appl().FindChannel(JibAngle));
            break;
        case edPaste:
            Select(BoomUp);
            window_->miCopyClick();
            Select(EmptyCout);
            window_->miPasteClick();
            QVERIFY(Appl().FindChannel(EmptyCout));
            break;
        case edModuleChange: {
            TModule* boom = Appl().FindModule(BoomId);
            TModule copy(BoomId);
            copy.Assign(*boom);
            copy.Name1 = "Main boom";
            QVERIFY(!StoreModuleProps(Appl(), *boom, copy, std::nullopt).moved);
            window_->RefreshViews();
            break;
        }
        }
    }

private slots:
    void initTestCase()
    {
        TApplInfo appl;
        appl.SetDescription("Crane with engine gateway");
        appl.AddModule(HvqId)->Name1 = "Crane";
        appl.AddModule(BoomId)->Name1 = "Boom";
        appl.AddModule(MastId)->Name1 = "Mast";
        appl.AddModule(GatewayId)->Name1 = "Engine gateway";
        for (const TLogged& logged : Logged)
            Add(appl, logged.Id, logged.Name, logged.Low, logged.High);
        Add(appl, Spare, "Spare");
        Add(appl, SecondSpare, "Second spare");
        Add(appl, BoomUp, "Boom up");

        // The log measured the six channels, each with its own ramp.
        TGraphInfo log;
        log.ApplInfo = &appl;
        appl.ClearMeasuredChannels();
        for (const TLogged& logged : Logged)
            appl.AddMeasuredChannel(appl.FindChannel(logged.Id));
        log.ChannelCount = int32_t(std::size(Logged));
        for (int slot = 0; slot < log.ChannelCount; ++slot) {
            TChannel* channel = appl.MeasuredChannels()[size_t(slot)];
            log.Channels[size_t(slot)] = channel;
            log.ChannelColors[size_t(slot)] = 0x203040 * (slot + 1);
            const int k = LoggedIndex(channel->Name1);
            for (int32_t i = 0; i < LoggedSamples; ++i)
                log.Samples[size_t(slot)].Put(i, OwnSample(k, i));
        }
        log.Title = "Crane run";
        SampleInterval = 50;
        log.FinishLog(LoggedSamples - 1);
        logPath_ = dir_.filePath(QStringLiteral("crane-run.idl"));
        log.SaveToFile(logPath_.toStdString());

        TApplInfo other;
        other.SetDescription("Loader");
        other.AddModule(HvqId)->Name1 = "Loader";
        other.AddModule(BoomId)->Name1 = "Arm";
        other.AddMeasuredChannel(Add(other, BoomAngle, "Arm angle", 0, 70));
        other.AddMeasuredChannel(Add(other, JibAngle, "Bucket angle", -90, 90));
        otherPath_ = dir_.filePath(QStringLiteral("loader.idt"));
        other.SaveToFile(otherPath_.toStdString());
    }
    void init()
    {
        PrepareOfflineFirstStart();
        ChannelClipboard.reset();
        user_ = InstallScriptedInteraction();
        window_ = std::make_unique<TMainWindow>();
        window_->resize(900, 700);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->OpenFile(logPath_);
        QVERIFY(Graph().HasData);
        QCOMPARE(PairingFault(Graph()), QString());
    }
    void cleanup()
    {
        window_.reset();
        RemoveScriptedInteraction(user_);
        ChannelClipboard.reset();
    }

    // The independent check's path: the demo's log opened, a measured
    // channel moved to another module, the Graph page visited, the log saved.
    void aMovedChannelKeepsItsSamplesOnThePageAndInTheSavedLog()
    {
        ShowModulePage();
        RunEdit(edMove);
        ShowGraphPage();
        QCOMPARE(PageFault(), QString());
        QCOMPARE(PairingFault(Graph()), QString());
        QCOMPARE(SavedFault(QStringLiteral("moved.idl")), QString());
    }

    void everyEditKeepsEachChannelWithItsSamples_data()
    {
        QTest::addColumn<int>("edit");
        QTest::newRow("move from the Edit menu") << int(edMove);
        QTest::newRow("swap by a drop") << int(edSwap);
        QTest::newRow("drop on an empty cell") << int(edDropOnEmpty);
        QTest::newRow("CAN address switch") << int(edCanSwitch);
        QTest::newRow("delete of a channel not measured") << int(edDelete);
        QTest::newRow("cut answered No") << int(edCutNo);
        QTest::newRow("paste into an empty cell") << int(edPaste);
        QTest::newRow("module properties") << int(edModuleChange);
    }
    void everyEditKeepsEachChannelWithItsSamples()
    {
        QFETCH(int, edit);
        ShowModulePage();
        RunEdit(TEdit(edit));
        QVERIFY(Graph().HasData);
        // Saved without visiting the Graph page, then visited and saved again.
        QCOMPARE(SavedFault(QStringLiteral("before.idl")), QString());
        ShowGraphPage();
        QCOMPARE(PageFault(), QString());
        QCOMPARE(PairingFault(Graph()), QString());
        QCOMPARE(SavedFault(QStringLiteral("after.idl")), QString());
    }

    // A logged channel's copy pasted into an empty cell would be measured too.
    void aPasteIntoAnEmptyCellOfALoggedChannelsCopyAsks()
    {
        Select(JibAngle);
        window_->miCopyClick();
        QVERIFY(ChannelClipboard && ChannelClipboard->Selected);
        Select(EmptyVin);
        user_->answers = {mrNo};
        window_->miPasteClick();
        QCOMPARE(LastQuestion(), std::string(LogClearedText));
        QVERIFY(!Appl().FindChannel(EmptyVin));
        QVERIFY(Graph().HasData);
        QCOMPARE(PairingFault(Graph()), QString());
        QCOMPARE(SavedFault(QStringLiteral("kept.idl")), QString());

        user_->answers = {mrYes};
        window_->miPasteClick();
        QVERIFY(Appl().FindChannel(EmptyVin));
        QVERIFY(Appl().FindChannel(EmptyVin)->Selected);
        QVERIFY(!Graph().HasData);
        QCOMPARE(Graph().ChannelCount, int(std::size(Logged)) + 1);
    }

    // A channel that is not measured pasted over a logged one takes it out.
    void aPasteOfAChannelNotMeasuredOverALoggedOneAsks()
    {
        Select(Spare);
        window_->miCopyClick();
        Select(SlewPressure);
        user_->answers = {mrYes, mrNo};
        window_->miPasteClick();
        QCOMPARE(user_->shown.size(), size_t(2));
        QCOMPARE(LastQuestion(), std::string(LogClearedText));
        QCOMPARE(Appl().FindChannel(SlewPressure)->Name1, std::string("Slew pressure"));
        QVERIFY(Appl().FindChannel(SlewPressure)->Selected);
        QVERIFY(Graph().HasData);
        QCOMPARE(PairingFault(Graph()), QString());
        QCOMPARE(SavedFault(QStringLiteral("kept.idl")), QString());

        user_->answers = {mrYes, mrYes};
        window_->miPasteClick();
        QCOMPARE(Appl().FindChannel(SlewPressure)->Name1, std::string("Copy of Spare"));
        QVERIFY(!Appl().FindChannel(SlewPressure)->Selected);
        QVERIFY(!Graph().HasData);
        QCOMPARE(Graph().ChannelCount, int(std::size(Logged)) - 1);
    }

    // A copy put over a logged channel makes it another channel: its samples
    // would be shown and saved under the copy's name and scale. It asks the
    // log question even where the measured channels stay the same: No leaves
    // the channel and the log as they were, Yes clears the log.
    void aCopyOverALoggedChannelAsks_data()
    {
        QTest::addColumn<bool>("dragged");
        QTest::newRow("Copy, then Paste") << false;
        QTest::newRow("drag with Ctrl") << true;
    }
    void aCopyOverALoggedChannelAsks()
    {
        QFETCH(bool, dragged);
        QVERIFY(Appl().FindChannel(SlewPressure)->Selected && Appl().FindChannel(JibAngle)->Selected);
        CopyOver(SlewPressure, JibAngle, dragged, mrNo);
        QCOMPARE(user_->shown.size(), size_t(2));
        QCOMPARE(LastQuestion(), std::string(LogClearedText));
        QCOMPARE(Appl().FindChannel(JibAngle)->Name1, std::string("Jib angle"));
        QCOMPARE(Appl().FindChannel(JibAngle)->GraphMax, 60.0f);
        QVERIFY(Appl().Saved);
        QVERIFY(Graph().HasData);
        QCOMPARE(PairingFault(Graph()), QString());
        QCOMPARE(SavedFault(QStringLiteral("kept.idl")), QString());
        ShowGraphPage();
        QCOMPARE(PageFault(), QString());

        ShowModulePage();
        CopyOver(SlewPressure, JibAngle, dragged, mrYes);
        QCOMPARE(user_->shown.size(), size_t(2));
        QCOMPARE(LastQuestion(), std::string(LogClearedText));
        QCOMPARE(Appl().FindChannel(JibAngle)->Name1, std::string("Copy of Slew pressure"));
        QVERIFY(Appl().FindChannel(JibAngle)->Selected);
        QVERIFY(!Graph().HasData);
        QCOMPARE(Graph().ChannelCount, int(std::size(Logged)));
    }

    // A copy over a channel the log does not record, the measured channels
    // kept, leaves the log as it is and asks only its own question.
    void aCopyOverAChannelNotLoggedLeavesTheLog_data() { aCopyOverALoggedChannelAsks_data(); }
    void aCopyOverAChannelNotLoggedLeavesTheLog()
    {
        QFETCH(bool, dragged);
        CopyOver(Spare, SecondSpare, dragged, mrNo);
        QCOMPARE(user_->shown.size(), size_t(1));
        QVERIFY(user_->shown[0].text != LogClearedText);
        QCOMPARE(Appl().FindChannel(SecondSpare)->Name1, std::string("Copy of Spare"));
        QVERIFY(!Appl().FindChannel(SecondSpare)->Selected);
        QVERIFY(Graph().HasData);
        QCOMPARE(PairingFault(Graph()), QString());
        QCOMPARE(SavedFault(QStringLiteral("kept.idl")), QString());
    }

    // The log records the channels of its slots: a copy over a channel that
    // is measured but not recorded (as the channels after the tenth are)
    // leaves the log as it is when the measured channels stay the same.
    void aCopyOverAMeasuredChannelTheLogDoesNotRecordLeavesTheLog_data() { aCopyOverALoggedChannelAsks_data(); }
    void aCopyOverAMeasuredChannelTheLogDoesNotRecordLeavesTheLog()
    {
        QFETCH(bool, dragged);
        Appl().AddMeasuredChannel(Appl().FindChannel(SecondSpare));
        CopyOver(BoomAngle, SecondSpare, dragged, mrNo);
        QCOMPARE(user_->shown.size(), size_t(1));
        QVERIFY(user_->shown[0].text != LogClearedText);
        QCOMPARE(Appl().FindChannel(SecondSpare)->Name1, std::string("Copy of Boom angle"));
        QVERIFY(Appl().FindChannel(SecondSpare)->Selected);
        QVERIFY(Graph().HasData);
        QCOMPARE(PairingFault(Graph()), QString());
        QCOMPARE(SavedFault(QStringLiteral("kept.idl")), QString());
    }

    // The trigger set on "Slew pressure" (its tab active on the Trig page)
    // stays on it through a move, a swap and a Delete of another measured
    // channel, with and without log data.
    void theTriggerStaysOnItsChannel_data()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<bool>("withData");
        for (const bool withData : {true, false}) {
            const char* data = withData ? ", log with data" : ", no log data";
            QTest::newRow(qPrintable(QStringLiteral("move%1").arg(data))) << int(edMove) << withData;
            QTest::newRow(qPrintable(QStringLiteral("drop on an empty cell%1").arg(data))) << int(edDropOnEmpty) << withData;
            QTest::newRow(qPrintable(QStringLiteral("swap%1").arg(data))) << int(edSwap) << withData;
            QTest::newRow(qPrintable(QStringLiteral("delete of another%1").arg(data))) << int(edDelete + 100) << withData;
        }
    }
    void theTriggerStaysOnItsChannel()
    {
        QFETCH(int, edit);
        QFETCH(bool, withData);
        ShowGraphPage();
        TGraphPage* page = window_->GraphView();
        page->ChannelTabs()->SetTabIndex(SlotNamed("Slew pressure"));
        QCOMPARE(int(Graph().ActiveSlot), SlotNamed("Slew pressure"));
        Graph().TriggerSlot = int8_t(Graph().ActiveSlot);
        if (!withData)
            window_->ClearGraphLog();
        ShowModulePage();
        if (edit == edDelete + 100) {
            // Delete of "Boom angle", measured before the trigger's channel.
            Select(BoomAngle);
            user_->answers = {mrYes, mrYes};
            window_->pmiDelChannelClick();
            QVERIFY(!Appl().FindChannel(BoomAngle));
        } else if (edit == edSwap) {
            // Swapped with a channel measured before it.
            user_->answers = {mrYes};
            QVERIFY(DropChannel(Appl(), SlewPressure, BoomAngle, false).Changed);
            window_->ChannelAdded(nullptr);
            window_->ChannelAdded(nullptr);
        } else {
            RunEdit(TEdit(edit));
        }
        QVERIFY(Graph().TriggerSlot >= 0);
        QCOMPARE(QString::fromStdString(Graph().Channels[size_t(Graph().TriggerSlot)]->Name1),
                 QStringLiteral("Slew pressure"));
        ShowGraphPage();
        QCOMPARE(QString::fromStdString(Graph().Channels[size_t(Graph().TriggerSlot)]->Name1),
                 QStringLiteral("Slew pressure"));
        // The Trig page shows the trigger on the active channel, which is still Slew pressure.
        QCOMPARE(int(Graph().ActiveSlot), int(Graph().TriggerSlot));
        window_->ShowTriggerSettings();
        auto* onThisChannel = window_->TriggerPage()->findChild<QCheckBox*>(QStringLiteral("cbTrigChan"));
        QVERIFY(onThisChannel && onThisChannel->isChecked());
    }

    // The trigger set on a measured channel (on the first slot's or another),
    // then that channel goes: Delete or Cut of it, with or without log data,
    // another application opened, New. There is no trigger and the first slot
    // is active, before the Graph page is visited again and after.
    void aTriggerWhoseChannelGoesIsNone_data()
    {
        QTest::addColumn<int>("goes");
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("withData");
        for (const bool withData : {true, false})
            for (const int slot : {0, 1}) {
                const QString row = QStringLiteral("the trigger on slot %1, %2")
                                        .arg(slot)
                                        .arg(withData ? "log with data" : "no log data");
                QTest::newRow(qPrintable(QStringLiteral("Delete, ") + row)) << int(cgDelete) << slot << withData;
                QTest::newRow(qPrintable(QStringLiteral("Cut, ") + row)) << int(cgCut) << slot << withData;
            }
        QTest::newRow("another application opened") << int(cgOpenAnother) << 0 << true;
        QTest::newRow("another application opened, the trigger on slot 1") << int(cgOpenAnother) << 1 << true;
        QTest::newRow("New") << int(cgNew) << 1 << true;
    }
    void aTriggerWhoseChannelGoesIsNone()
    {
        QFETCH(int, goes);
        QFETCH(int, slot);
        QFETCH(bool, withData);
        if (!withData)
            window_->ClearGraphLog();
        const std::string name = Graph().Channels[size_t(slot)]->Name1;
        const TChannelId id = Graph().Channels[size_t(slot)]->GetId();
        SetTriggerOn(name);
        ShowModulePage();
        window_->Documents().Hooks.chooseFileToOpen = [&](const std::string&) -> std::optional<std::string> {
            return otherPath_.toStdString();
        };
        switch (goes) {
        case cgDelete:
            Select(id);
            user_->answers = {mrYes, mrYes};
            window_->pmiDelChannelClick();
            QVERIFY(!Appl().FindChannel(id));
            break;
        case cgCut:
            Select(id);
            user_->answers = {mrYes, mrYes};
            window_->miCutClick();
            QVERIFY(!Appl().FindChannel(id));
            break;
        case cgOpenAnother:
            // Nothing saved, nothing sent.
            user_->answers = {mrNo, mrNo, mrNo};
            window_->findChild<QAction*>(QStringLiteral("miOpen"))->trigger();
            QCOMPARE(QString::fromStdString(Appl().GetDescription()), QStringLiteral("Loader"));
            QCOMPARE(Graph().ChannelCount, 2);
            break;
        case cgNew:
            user_->answers = {mrNo, mrNo, mrNo};
            window_->findChild<QAction*>(QStringLiteral("miNew"))->trigger();
            QVERIFY(Appl().IsEmpty());
            break;
        }
        user_->answers.clear();
        QCOMPARE(TriggerFault(), QString());
        ShowGraphPage();
        QCOMPARE(TriggerFault(), QString());
        window_->ShowTriggerSettings();
        QVERIFY(!window_->TriggerPage()->cbTrigChan->isChecked());
    }

    // In x/y mode, re-sorting edits one after the other away from the Graph
    // page: the active slot and the x axis stay on their channels, on the page
    // and in the saved log.
    void inXYModeTheActiveSlotStaysOnItsChannel_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("move, then CAN address switch") << int(edMove) << int(edCanSwitch);
        QTest::newRow("CAN address switch, then move") << int(edCanSwitch) << int(edMove);
        QTest::newRow("swap, then CAN address switch") << int(edSwap) << int(edCanSwitch);
    }
    void inXYModeTheActiveSlotStaysOnItsChannel()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        ShowGraphPage();
        TGraphPage* page = window_->GraphView();
        page->XYModeBox()->click();
        QVERIFY(page->XYMode());
        // The x axis on the first slot's channel moved the active tab to the second.
        const QString axis = SlotName(page->XAxisSlot());
        const QString active = SlotName(Graph().ActiveSlot);
        QVERIFY(!axis.isEmpty() && !active.isEmpty() && axis != active);
        QCOMPARE(page->ChannelTabs()->TabIndex(), int(Graph().ActiveSlot));

        ShowModulePage();
        RunEdit(TEdit(first));
        RunEdit(TEdit(second));
        QCOMPARE(SlotName(Graph().ActiveSlot), active);
        QCOMPARE(SlotName(page->XAxisSlot()), axis);
        QCOMPARE(page->ChannelTabs()->TabIndex(), int(Graph().ActiveSlot));
        const QString path = dir_.filePath(QStringLiteral("xy.idl"));
        window_->SaveGraphFile(path);
        TApplInfo read;
        TGraphInfo readLog;
        readLog.ApplInfo = &read;
        readLog.LoadFromFile(path.toStdString(), false);
        QCOMPARE(QString::fromStdString(readLog.Channels[readLog.ActiveSlot]->Name1), active);

        ShowGraphPage();
        QVERIFY(page->XYMode());
        QCOMPARE(SlotName(Graph().ActiveSlot), active);
        QCOMPARE(SlotName(page->XAxisSlot()), axis);
        QCOMPARE(page->ChannelTabs()->TabIndex(), int(Graph().ActiveSlot));
    }

    // Measure settings saved with the trigger on "Jib angle" and opened again
    // after "Boom angle" moved away: the trigger comes back on "Jib angle".
    void measureSettingsBringTheTriggerBackOnItsChannelAfterAMove()
    {
        window_->ClearGraphLog();
        ShowGraphPage();
        Graph().TriggerSlot = int8_t(SlotNamed("Jib angle"));
        const QString path = dir_.filePath(QStringLiteral("crane.idm"));
        WriteMeasureSettingsFile(Graph(), path.toStdString());
        ShowModulePage();
        RunEdit(edMove);
        window_->OpenMeasureSettings(path);
        QVERIFY(Graph().TriggerSlot >= 0);
        QCOMPARE(QString::fromStdString(Graph().Channels[size_t(Graph().TriggerSlot)]->Name1),
                 QStringLiteral("Jib angle"));
    }
};

VEXA_TOOL_TEST_MAIN(GraphSlotPairingTest)
#include "GraphSlotPairingTest.moc"
