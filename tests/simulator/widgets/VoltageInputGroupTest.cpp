// The voltage inputs of a module panel, wired to a simulated GJA on the
// virtual bus, read back by a master on the same bus.
#include "CanBusPeer.h"
#include "CanMaster.h"
#include "ScriptedUserInteraction.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "platform/can/CanConfig.h"
#include "platform/can/CanInterface.h"
#include "simulator/ThreadCAN.h"
#include "simulator/controls/SnapTrackBar.h"
#include "simulator/engine/VEXAsystem.h"
#include "simulator/panels/ModulePanel.h"
#include "simulator/panels/VoltageInputGroup.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QtTest>

#include <memory>
#include <thread>

using namespace vexa;
using namespace vexa::sim;

namespace {

// Identifier under which InputCount collects the module's answers; a send-inputs command is taken
// as answered once at least two frames carry it.
constexpr uint32_t Gja0Inputs = 103;
// Node that NetworkCommand addresses in InputCount.
constexpr uint8_t Gja0Node = 10;
// Command code sent to that node to make it report its inputs.
constexpr uint8_t SendInputsCommand = 5;

// The 10-bit value n of the stream that starts at byte 3 of an input frame.
uint32_t TenBitValue(const QByteArray& data, int n)
{
    // Value n takes bits 10n to 10n+9, counted from the top bit of byte 3, so four values fill
    // bytes 3 to 7. For example, n = 1 reads bits 10 to 19, which are bits 2 to 7 of byte 4 and
    // bits 0 to 3 of byte 5.
    uint32_t value = 0;
    for (int bit = 10 * n; bit < 10 * n + 10; ++bit) {
        const int byte = 3 + bit / 8;
        // A bit past the end of the frame reads as 0, so a short frame gives a smaller value
        // instead of reading out of bounds.
        const bool set = byte < data.size() && (static_cast<uint8_t>(data[byte]) & (0x80 >> (bit % 8)));
        value = value << 1 | (set ? 1u : 0u);
    }
    return value;
}

// Ownership of the channel moves to appl, and the test keeps the returned pointer to read what the
// panel writes back. min and max are raw limits; scaled limits are in 1/256 units, so 100 * 256
// stands for 100. The name "Boom n" is the one quoted in the out-of-range message.
TChannel* AddVin(TApplInfo& appl, unsigned number, int16_t min, int16_t max, int32_t scMin, int32_t scMax)
{
    auto channel = std::make_unique<TChannel>(ctVIN);
    channel->ModuleType = mtGJA;
    channel->ModuleNumber = 0;
    channel->Number = uint8_t(number);
    channel->Name1 = "Boom " + std::to_string(number);
    channel->Unit1 = "%";
    channel->Min = min;
    channel->Max = max;
    channel->ScaledMin = scMin;
    channel->ScaledMax = scMax;
    return appl.AddChannel(std::move(channel));
}

} // namespace

class VoltageInputGroupTest : public QObject {
    Q_OBJECT

    // A GJA panel with its module on the bus and a master reading it.
    class Rig : public TModulePanel {
    public:
        // No parent widget: the test owns the panel through panel_. x starts at a left margin of 4
        // and is then used as the panel width.
        explicit Rig(TApplInfo& appl) : TModulePanel(nullptr, &appl, mtGJA, 0)
        {
            int x = 4;
            AddVoltageInputs(x);
            resize(x, ExpandedHeight);
        }
    };

private slots:
    void initTestCase()
    {
        // The master joins the bus first, so frames written from here on can be seen by it.
        master_ = std::make_unique<test::TCanMaster>(test::TestBusUrl());
        QVERIFY(master_->Connected());
        TCanConfig config;
        config.plugin = QString::fromLatin1(VirtualCanPlugin);
        config.interfaceName = test::TestBusUrl();
        QCOMPARE(can_.Configure(config), TCanStatus::Ok);
        QCOMPARE(can_.Open(), TCanStatus::Ok);
        // The lambda writes a join probe frame; the test fails unless the master's peer reports
        // the interface as joined.
        QVERIFY(master_->Peer().AwaitJoined([this] {
            CanTxFrame probe;
            probe.ArbitrationId = test::TCanBusPeer::JoinProbeId;
            can_.Write(probe);
        }));
        engine_ = std::make_unique<TVEXAsystem>(can_);
        thread_ = std::make_unique<TThreadCAN>(can_);
        // Received frames go to the engine, and the thread's timers run the engine's watchdog
        // checks. Both lambdas use engine_, which must outlive the thread.
        thread_->SetRouting([this](const CanRxFrame& frame) { engine_->DispatchFrame(frame); });
        thread_->SetTimers([this](std::chrono::steady_clock::time_point now) { return engine_->CheckWatchdogs(now); });
        // The thread is held while the expansion is created, so no frame is dispatched to an
        // engine that is being changed. It is resumed before the QVERIFY, so a failure does not
        // leave the thread paused.
        thread_->Pause();
        gja_ = engine_->CreateExpansion(MakeModuleId(mtGJA, 0));
        thread_->Resume();
        QVERIFY(gja_);
        gja_->SetEnabled(true);
        thread_->StartRun();
    }

    void cleanupTestCase()
    {
        // Resume comes after Terminate so that a paused thread can still reach the end; wait then
        // blocks until it has ended.
        thread_->Terminate();
        thread_->Resume();
        thread_->wait();
    }

    void init()
    {
        // Every test gets a fresh application with only GJA module 0, so channels added by one
        // test do not carry over.
        appl_ = std::make_unique<TApplInfo>();
        appl_->AddModule(MakeModuleId(mtGJA, 0));
        panel_ = std::make_unique<Rig>(*appl_);
        // Every input change on the panel is passed to the simulated GJA; this is how the values
        // reach the master.
        panel_->SetOnInputChange([this](TChannelType kind, int index, int value, uint32_t field) {
            gja_->SetInput(kind, index, value, field);
        });
    }

    void cleanup()
    {
        // The panel goes first because it holds a pointer to appl_.
        panel_.reset();
        appl_.reset();
    }

    void TheSliderAndTheEditReachTheMaster()
    {
        TChannel* vin = AddVin(*appl_, 0, 500, 4500, 0, 100 * 256);
        panel_->RefreshChannels();
        TVoltageInputGroup* group = panel_->VoltageInputs();
        QVERIFY(group);
        // There are eight rows whether or not they have channels; row 1 has none and so is
        // disabled.
        QCOMPARE(group->RowCount(), 8);
        QCOMPARE(group->width(), 40 * 8 + 7);
        QCOMPARE(group->Label(0)->toolTip(), QString::fromStdString(vin->GetDisplayName()));
        QVERIFY(!group->Slider(1)->isEnabled());
        // The top of the slider is the raw maximum.
        group->Slider(0)->setValue(group->Slider(0)->minimum());
        // The slider is inverted: its value is min + max - raw, so minimum 500 gives raw 5000 -
        // 500 = 4500, and 3500 gives raw 1500.
        QCOMPARE(vin->MeasuredInt, int16_t(4500));
        QCOMPARE(group->Edit(0)->text(), QStringLiteral("100"));
        // Counts fit mV * 1023 / 5000, rounded: 4500 gives 921, 1500 gives 307 and 2000 gives 409.
        QCOMPARE(InputCount(0), 921u);
        // A typed value commits when the edit is left.
        group->Edit(0)->setText(QStringLiteral("25"));
        SendFocusOut(group->Edit(0));
        // Scaled 25 of 0..100 maps to raw 500 + 0.25 * 4000 = 1500.
        QCOMPARE(vin->MeasuredInt, int16_t(1500));
        QCOMPARE(group->Slider(0)->value(), 3500);
        QCOMPARE(InputCount(0), 307u);
    }

    void AValueOutOfRangeIsRefused()
    {
        TChannel* vin = AddVin(*appl_, 0, 500, 4500, 0, 100 * 256);
        panel_->RefreshChannels();
        TVoltageInputGroup* group = panel_->VoltageInputs();
        group->Slider(0)->setValue(group->Slider(0)->minimum());
        std::vector<int> sent;
        // The forwarder is replaced by a recorder, which shows that a refused value sends no
        // change at all.
        panel_->SetOnInputChange([&](TChannelType, int, int value, uint32_t) { sent.push_back(value); });
        // Collects the texts the panel would show to the user while it is alive.
        ScriptedUserInteraction user;
        group->Edit(0)->setText(QStringLiteral("150"));
        SendFocusOut(group->Edit(0));
        QCOMPARE(user.Texts(),
                 std::vector<std::string>{"Boom 0 is out of range. Must be within the range 0 - 100."});
        QVERIFY(sent.empty());
        // The edit falls back to the last good value, and the channel keeps raw 4500.
        QCOMPARE(group->Edit(0)->text(), QStringLiteral("100"));
        QCOMPARE(vin->MeasuredInt, int16_t(4500));
    }

    void SymmetricInputsStartInTheMiddle()
    {
        TChannel* vin = AddVin(*appl_, 2, 0, 5000, -50 * 256, 50 * 256);
        panel_->RefreshChannels();
        // Scaled 0 lies halfway between -50 and 50, so the start value is raw 2500, halfway
        // between 0 and 5000.
        QCOMPARE(vin->MeasuredInt, int16_t(2500));
        QCOMPARE(panel_->VoltageInputs()->Edit(2)->text(), QStringLiteral("0"));
    }

    void ReversedLimitsAreShownInOrderOnly()
    {
        TChannel* vin = AddVin(*appl_, 0, 4500, 500, 0, 100 * 256);
        panel_->RefreshChannels();
        TSnapTrackBar* slider = panel_->VoltageInputs()->Slider(0);
        // Only the slider range is ordered; the channel's limits stay reversed as given.
        QCOMPARE(slider->minimum(), 500);
        QCOMPARE(slider->maximum(), 4500);
        QCOMPARE(vin->Min, int16_t(4500));
        QCOMPARE(vin->Max, int16_t(500));
        QCOMPARE(vin->ScaledMin, 0);
        QCOMPARE(vin->ScaledMax, 25600);
    }

    void ShortCircuitToPlusVrefAndBack()
    {
        AddVin(*appl_, 0, 500, 4500, 0, 100 * 256);
        panel_->RefreshChannels();
        TVoltageInputGroup* group = panel_->VoltageInputs();
        // Slider 3000 gives raw 5000 - 3000 = 2000.
        group->Slider(0)->setValue(3000); // raw 2000
        // Chooses the row that the context menu's actions work on.
        group->SetMenuRow(0);
        group->miShortPlus->trigger();
        QCOMPARE(group->Edit(0)->text(), QStringLiteral("+VREF"));
        QVERIFY(!group->Slider(0)->ThumbVisible());
        // A short to +VREF reads as the full 10-bit count.
        QCOMPARE(InputCount(0), 1023u);
        // The menu's check marks are updated on aboutToShow, so the signal is emitted by hand.
        emit group->Menu()->aboutToShow();
        QVERIFY(group->miShortPlus->isChecked());
        QVERIFY(!group->miShortMinus->isChecked());
        // Refreshing keeps the short.
        panel_->RefreshChannels();
        QCOMPARE(group->Edit(0)->text(), QStringLiteral("+VREF"));
        group->miShortPlus->trigger();
        QVERIFY(group->Slider(0)->ThumbVisible());
        QCOMPARE(InputCount(0), 409u); // 2000 mV
        // Raw 2000 gives scaled (2000 - 500) / 4000 * 100 = 37.5, shown as 38.
        QCOMPARE(group->Edit(0)->text(), QStringLiteral("38"));
    }

    void ResetToTheErrorValue()
    {
        TChannel* vin = AddVin(*appl_, 0, 500, 4500, 0, 100 * 256);
        vin->ErrorValue = 75 * 256;
        panel_->RefreshChannels();
        TVoltageInputGroup* group = panel_->VoltageInputs();
        group->SetMenuRow(0);
        group->miResetToErrorValue->trigger();
        // The error value of 75 * 256 is scaled 75, so raw 500 + 0.75 * 4000 = 3500.
        QCOMPARE(vin->MeasuredInt, int16_t(3500));
        QCOMPARE(group->Edit(0)->text(), QStringLiteral("75"));
    }

    void APostedValueMovesTheSlider()
    {
        TChannel* vin = AddVin(*appl_, 0, 500, 4500, 0, 100 * 256);
        panel_->RefreshChannels();
        panel_->OutputChange(ctVIN, 0, 2500);
        // QTRY_COMPARE polls the event loop, since the posted value is applied later.
        QTRY_COMPARE(vin->MeasuredInt, int16_t(2500));
        QCOMPARE(panel_->VoltageInputs()->Edit(0)->text(), QStringLiteral("50"));
    }

private:
    static void SendFocusOut(QWidget* widget)
    {
        // The event is sent straight to the edit, so it commits without any real change of focus
        // on the offscreen platform.
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(widget, &out);
    }

    // The counts the master reads for input n of the module.
    uint32_t InputCount(int n)
    {
        // Commands closer together than the module's pacing share one answer: a few tries.
        for (int attempt = 0; attempt < 5; ++attempt) {
            // Leaves a gap after the previous command, so this one is answered on its own.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            // Only answers after this mark count, so frames from earlier commands are ignored.
            const size_t from = master_->Mark();
            master_->NetworkCommand(Gja0Node, SendInputsCommand);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
            // Eight inputs at four per frame take two frames; waits up to 300 ms for both.
            while (master_->Answers(Gja0Inputs, from).size() < 2 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto frames = master_->Answers(Gja0Inputs, from);
            if (frames.size() >= 2)
                return TenBitValue(frames[size_t(n / 4)].data, n % 4);
        }
        // Not a possible 10-bit count (those stop at 1023), so a QCOMPARE on it fails visibly.
        return 0xFFFF;
    }

    std::unique_ptr<test::TCanMaster> master_;
    TCanInterface can_;
    std::unique_ptr<TVEXAsystem> engine_;
    std::unique_ptr<TThreadCAN> thread_;
    // Not owned here; it comes from engine_.
    TVEXAExpansion* gja_ = nullptr;
    std::unique_ptr<TApplInfo> appl_;
    // Members are destroyed in reverse order: the panel before appl_, and the thread before the
    // engine its lambdas call, with can_ and master_ last.
    std::unique_ptr<Rig> panel_;
};

int main(int argc, char** argv)
{
    // Set before the QApplication exists, so the tests run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Silences the logging of the Qt CAN bus plugins.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.canbus.plugins.*=false"));
    VoltageInputGroupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "VoltageInputGroupTest.moc"
