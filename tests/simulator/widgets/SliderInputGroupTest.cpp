// The voltage inputs of a module panel, wired to a simulated GJA on the
// virtual bus, read back by a master on the same bus.
#include "PanelBus.h"
#include "ScriptedUserInteraction.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "simulator/controls/SnapTrackBar.h"
#include "simulator/panels/SliderInputGroup.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QMenu>
#include <QKeySequence>
#include <QtTest>

#include <memory>
#include <thread>

using namespace vexa;
using namespace vexa::sim;

namespace {

constexpr uint32_t Gja0Inputs = 103;
constexpr uint8_t Gja0Node = 10;
constexpr uint8_t SendInputsCommand = 5;

TChannel* AddVin(TApplInfo& appl, unsigned number, int16_t min, int16_t max, int32_t scMin, int32_t scMax)
{
    // The channel is owned by appl; the returned pointer stays valid as long as appl does.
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

TChannel* AddFin(TApplInfo& appl, unsigned number, int16_t max, int32_t scMin, int32_t scMax)
{
    // Min is not set, so it keeps the value the TChannel constructor gives it.
    auto channel = std::make_unique<TChannel>(ctFIN);
    channel->ModuleType = mtGJA;
    channel->ModuleNumber = 0;
    channel->Number = uint8_t(number);
    channel->Name1 = "Speed " + std::to_string(number);
    channel->Max = max;
    channel->ScaledMin = scMin;
    channel->ScaledMax = scMax;
    return appl.AddChannel(std::move(channel));
}

} // namespace

class SliderInputGroupTest : public QObject {
    Q_OBJECT

    // A GJA panel with its module on the bus and a master reading it.
    class Rig : public TModulePanel {
    public:
        // The panel has no parent and shows GJA module 0; x is handed to both groups and then used
        // as the panel's width.
        explicit Rig(TApplInfo& appl) : TModulePanel(nullptr, &appl, mtGJA, 0)
        {
            int x = 4;
            AddVoltageInputs(x);
            AddFrequencyInputs(x);
            resize(x, ExpandedHeight);
        }
    };

private slots:
    void initTestCase() { bus_ = std::make_unique<test::TPanelBus>(); }

    void init()
    {
        appl_ = std::make_unique<TApplInfo>();
        appl_->AddModule(MakeModuleId(mtGJA, 0));
        panel_ = std::make_unique<Rig>(*appl_);
        QVERIFY(bus_->Wire(*panel_));
    }

    void cleanup()
    {
        // The panel is released before the application because it was built with a pointer to it.
        panel_.reset();
        appl_.reset();
    }

    void TheSliderAndTheEditReachTheMaster()
    {
        // Scaled values count in 1/256ths, so a scaled maximum of 100 * 256 = 25600 shows as "100"
        // in the edit.
        TChannel* vin = AddVin(*appl_, 0, 500, 4500, 0, 100 * 256);
        // The group only picks up a channel added after the panel was built once the panel's
        // channels are refreshed.
        panel_->RefreshChannels();
        TSliderInputGroup* group = panel_->VoltageInputs();
        QVERIFY(group);
        // Each of the 8 rows is 40 pixels wide, plus 7, giving 327.
        QCOMPARE(group->RowCount(), 8);
        QCOMPARE(group->width(), 40 * 8 + 7);
        QCOMPARE(group->Label(0)->toolTip(), QString::fromStdString(vin->GetDisplayName()));
        // Row 1 has no channel, so its slider stays disabled.
        QVERIFY(!group->Slider(1)->isEnabled());
        // The top of the slider is the raw maximum.
        group->Slider(0)->setValue(group->Slider(0)->minimum());
        QCOMPARE(vin->MeasuredInt, int16_t(4500));
        QCOMPARE(group->Edit(0)->text(), QStringLiteral("100"));
        // The master reads the count over the bus, so this checks that the slider change reached
        // the simulated module and not only the channel.
        QCOMPARE(InputCount(0), 921u);
        // A typed value commits when the edit is left.
        group->Edit(0)->setText(QStringLiteral("25"));
        SendFocusOut(group->Edit(0));
        // 25 % of the raw span 500 to 4500 is 500 + 0.25 * 4000 = 1500 mV; the inverted slider
        // then stands at 500 + 4500 - 1500 = 3500.
        QCOMPARE(vin->MeasuredInt, int16_t(1500));
        QCOMPARE(group->Slider(0)->value(), 3500);
        QCOMPARE(InputCount(0), 307u);
    }

    // Return, Enter and Tab take a typed value as they are pressed, whether
    // or not focus events follow (the panel here is in no active window, so
    // none come): the channel, the slider and the master get it.
    void AConfirmedValueCommitsWithoutFocusEvents_data()
    {
        // Three keys times two kinds give six rows, each named after the key's text.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("kind");
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Tab)}) {
            const QString name = QKeySequence(key).toString();
            QTest::newRow(qPrintable(name + QStringLiteral(", voltage"))) << key << QStringLiteral("voltage");
            QTest::newRow(qPrintable(name + QStringLiteral(", frequency"))) << key << QStringLiteral("frequency");
        }
    }

    void AConfirmedValueCommitsWithoutFocusEvents()
    {
        QFETCH(int, key);
        QFETCH(QString, kind);
        const bool voltage = kind == QLatin1String("voltage");
        TChannel* channel = voltage ? AddVin(*appl_, 0, 500, 4500, 0, 100 * 256) : AddFin(*appl_, 0, 1000, 0, 100 * 256);
        panel_->RefreshChannels();
        TSliderInputGroup* group = voltage ? panel_->VoltageInputs() : panel_->FrequencyInputs();
        QLineEdit* edit = group->Edit(0);
        // The edit starts without focus, so a commit cannot come from a focus change caused by the
        // test.
        QVERIFY(!edit->hasFocus());
        QTest::mouseClick(edit, Qt::LeftButton);
        // Selecting all makes the typed "25" replace the old text instead of being appended to it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("25"));
        QTest::keyClick(edit, Qt::Key(key));
        // 25 * 256 = 6400, the scaled value shared by both kinds.
        QCOMPARE(channel->MeasuredValue, 25 * 256);
        if (voltage) {
            // 25 % of 500-4500 mV.
            QCOMPARE(channel->MeasuredInt, int16_t(1500));
            QCOMPARE(group->Slider(0)->value(), 3500);
            QCOMPARE(InputCount(0), 307u);
        } else {
            // 25 % of 1000 Hz.
            QCOMPARE(channel->MeasuredInt, int16_t(250));
            // With a raw range 0 to 1000 the inverted slider stands at 1000 - 250 = 750.
            QCOMPARE(group->Slider(0)->value(), 750);
        }
    }

    // A voltage with decimals is shown and typed in the user's notation.
    void DecimalsInTheUsersNotation()
    {
        // The locale in effect before the test is kept so it can be restored afterwards.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TChannel* vin = AddVin(*appl_, 0, 500, 4500, 0, 10 * 256);
        panel_->RefreshChannels();
        TSliderInputGroup* group = panel_->VoltageInputs();
        group->Slider(0)->setValue(group->Slider(0)->minimum());
        const QString top = group->Edit(0)->text();
        ScriptedUserInteraction user;
        group->Edit(0)->setText(QStringLiteral("2,5"));
        SendFocusOut(group->Edit(0));
        // "2,5" of a scaled span of 10 * 256 is 2.5 * 256 = 640.
        const int32_t typed = vin->MeasuredValue;
        // The default locale is restored before any QCOMPARE, because a failing compare returns
        // from the test and would otherwise leave the German locale for the tests that follow.
        QLocale::setDefault(before);
        QCOMPARE(top, QStringLiteral("10,00"));
        QCOMPARE(typed, 640);
        // The text was accepted, so no message box was recorded.
        QVERIFY(user.Texts().empty());
    }

    void AValueOutOfRangeIsRefused()
    {
        TChannel* vin = AddVin(*appl_, 0, 500, 4500, 0, 100 * 256);
        panel_->RefreshChannels();
        TSliderInputGroup* group = panel_->VoltageInputs();
        // Starting at the slider's top makes the last valid text "100".
        group->Slider(0)->setValue(group->Slider(0)->minimum());
        std::vector<int> sent;
        // Records every value the panel passes on; the refusal must add none.
        panel_->SetOnInputChange([&](TChannelType, int, int value, uint32_t) { sent.push_back(value); });
        ScriptedUserInteraction user;
        group->Edit(0)->setText(QStringLiteral("150"));
        SendFocusOut(group->Edit(0));
        QCOMPARE(user.Texts(),
                 std::vector<std::string>{"Boom 0 is out of range. Must be within the range 0 - 100."});
        QVERIFY(sent.empty());
        // After the refusal the edit shows the last valid value again and the raw value stays
        // 4500.
        QCOMPARE(group->Edit(0)->text(), QStringLiteral("100"));
        QCOMPARE(vin->MeasuredInt, int16_t(4500));
    }

    void SymmetricInputsStartInTheMiddle()
    {
        // Row 2, raw 0 to 5000 scaled -50 to 50: the middle, raw 2500, is scaled 0.
        TChannel* vin = AddVin(*appl_, 2, 0, 5000, -50 * 256, 50 * 256);
        panel_->RefreshChannels();
        QCOMPARE(vin->MeasuredInt, int16_t(2500));
        QCOMPARE(panel_->VoltageInputs()->Edit(2)->text(), QStringLiteral("0"));
    }

    void ReversedLimitsAreShownInOrderOnly()
    {
        TChannel* vin = AddVin(*appl_, 0, 4500, 500, 0, 100 * 256);
        panel_->RefreshChannels();
        TSnapTrackBar* slider = panel_->VoltageInputs()->Slider(0);
        // The slider shows the limits in ascending order, while the channel keeps them as given.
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
        TSliderInputGroup* group = panel_->VoltageInputs();
        // Slider 3000 is raw 500 + 4500 - 3000 = 2000 mV, which is 1500 / 4000 of 100, so 37.5.
        group->Slider(0)->setValue(3000); // raw 2000
        // Chooses the row that the popup's items act on.
        group->SetMenuRow(0);
        group->miShortPlus->trigger();
        QCOMPARE(group->Edit(0)->text(), QStringLiteral("+VREF"));
        QVERIFY(!group->Slider(0)->ThumbVisible());
        // 1023 is the largest ten-bit count.
        QCOMPARE(InputCount(0), 1023u);
        // Emitting aboutToShow lets the group set the check marks as it would before showing the
        // menu.
        emit group->Menu()->aboutToShow();
        QVERIFY(group->miShortPlus->isChecked());
        QVERIFY(!group->miShortMinus->isChecked());
        // Refreshing keeps the short.
        panel_->RefreshChannels();
        QCOMPARE(group->Edit(0)->text(), QStringLiteral("+VREF"));
        // Triggering the checked item again ends the short and brings back the value from before
        // it, 2000 mV.
        group->miShortPlus->trigger();
        QVERIFY(group->Slider(0)->ThumbVisible());
        QCOMPARE(InputCount(0), 409u); // 2000 mV
        // 37.5 of 100: a box of a span of 100.00 hides no fraction of its value.
        QCOMPARE(group->Edit(0)->text(), QStringLiteral("37.50"));
    }

    void ResetToTheErrorValue()
    {
        TChannel* vin = AddVin(*appl_, 0, 500, 4500, 0, 100 * 256);
        // 75 * 256 scaled is raw 500 + 0.75 * 4000 = 3500.
        vin->ErrorValue = 75 * 256;
        panel_->RefreshChannels();
        TSliderInputGroup* group = panel_->VoltageInputs();
        group->SetMenuRow(0);
        group->miResetToErrorValue->trigger();
        QCOMPARE(vin->MeasuredInt, int16_t(3500));
        QCOMPARE(group->Edit(0)->text(), QStringLiteral("75"));
    }

    void APostedValueMovesTheSlider()
    {
        TChannel* vin = AddVin(*appl_, 0, 500, 4500, 0, 100 * 256);
        panel_->RefreshChannels();
        // The value is applied through the event loop, so the check waits for it with
        // QTRY_COMPARE.
        panel_->OutputChange(ctVIN, 0, 2500);
        QTRY_COMPARE(vin->MeasuredInt, int16_t(2500));
        // Raw 2500 is 2000 / 4000 of the span, so "50".
        QCOMPARE(panel_->VoltageInputs()->Edit(0)->text(), QStringLiteral("50"));
    }

    void FrequencyInputs()
    {
        auto channel = std::make_unique<TChannel>(ctFIN);
        channel->ModuleType = mtGJA;
        channel->Number = 1;
        channel->Name1 = "Speed";
        channel->Max = 1000;
        channel->ScaledMin = 0;
        channel->ScaledMax = 50 * 256;
        // Channel 1 only: raw 0 to 1000 Hz scaled 0 to 50.
        TChannel* fin = appl_->AddChannel(std::move(channel));
        panel_->RefreshChannels();
        TSliderInputGroup* group = panel_->FrequencyInputs();
        QVERIFY(group);
        QCOMPARE(group->title(), QStringLiteral("Freq. inputs"));
        // The plain popup: no items of its own (the window adds the link items).
        QVERIFY(group->Menu());
        QVERIFY(group->Menu()->actions().isEmpty());
        QVERIFY(group->Slider(1)->isEnabled());
        QVERIFY(!group->Slider(0)->isEnabled());
        std::vector<std::pair<int, int>> sent;
        panel_->SetOnInputChange([&](TChannelType kind, int index, int value, uint32_t field) {
            QCOMPARE(kind, ctFIN);
            QCOMPARE(field, 0u);
            sent.emplace_back(index, value);
        });
        // The slider is inverted, so value 0 stands for raw 1000, shown as "50".
        group->Slider(1)->setValue(0); // the top: the maximum frequency
        QCOMPARE(group->Edit(1)->text(), QStringLiteral("50"));
        group->Edit(1)->setText(QStringLiteral("10"));
        SendFocusOut(group->Edit(1));
        // 10 of 50 is 1000 * 10 / 50 = 200 Hz; the slider stands at 1000 - 200 = 800.
        QCOMPARE(fin->MeasuredInt, int16_t(200));
        QCOMPARE(group->Slider(1)->value(), 800);
        // The slider's move sent 1000, then the edit sent 200, both for channel 1.
        QCOMPARE(sent, (std::vector<std::pair<int, int>>{{1, 1000}, {1, 200}}));
        ScriptedUserInteraction user;
        group->Edit(1)->setText(QStringLiteral("60"));
        SendFocusOut(group->Edit(1));
        QCOMPARE(user.Texts(), std::vector<std::string>{"Speed is out of range. Must be within the range 0 - 50."});
        // "60" exceeds 50 and is refused, so no third value is sent.
        QCOMPARE(sent.size(), size_t(2));
    }

private:
    // The focus-out event is sent directly because the panel is in no active window, so leaving
    // the edit never produces one on its own.
    static void SendFocusOut(QWidget* widget)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(widget, &out);
    }

    // The counts the master reads for input n of the module.
    uint32_t InputCount(int n)
    {
        // Asks the master for two answer frames; each frame carries four ten-bit inputs, so input
        // n is slot n % 4 of frame n / 4.
        const auto frames = bus_->CommandAnswers(Gja0Node, SendInputsCommand, Gja0Inputs, 2);
        // 0xFFFF is beyond any ten-bit count, so a missing answer makes every compare fail.
        return frames.size() < 2 ? 0xFFFF : test::GjaTenBitValue(frames[size_t(n / 4)].data, n % 4);
    }

    // Destroyed in reverse order, the panel goes before the application it points to.
    std::unique_ptr<test::TPanelBus> bus_;
    std::unique_ptr<TApplInfo> appl_;
    std::unique_ptr<Rig> panel_;
};

int main(int argc, char** argv)
{
    // The platform must be chosen before QApplication is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Silences the Qt CAN bus plugins' log output.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.canbus.plugins.*=false"));
    SliderInputGroupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SliderInputGroupTest.moc"
