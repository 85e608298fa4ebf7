// The digital inputs and the outputs of a module panel, wired to simulated
// modules on the virtual bus with a master on the same bus.
#include "CanMasterModels.h"
#include "PanelBus.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/MaxChannels.h"
#include "model/ModuleTypes.h"
#include "simulator/controls/DoubleLedPanel.h"
#include "simulator/controls/Led.h"
#include "simulator/controls/LedButton.h"
#include "simulator/controls/LedPanel.h"
#include "simulator/controls/ScaledValueLabel.h"
#include "simulator/panels/CurrentOutputGroup.h"
#include "simulator/panels/DigitalInputGroup.h"
#include "simulator/panels/DigitalOutputGroup.h"
#include "simulator/panels/EgasOutputGroup.h"
#include "simulator/panels/PwmOutputGroup.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QtTest>

#include <memory>

using namespace vexa;
using namespace vexa::sim;

namespace {

// The channel always sits on module number 0. Its name is the kind's abbreviation followed by the
// number, e.g. ctCOUT and 0 give "COUT0", which the panels show as the tooltip. Ownership passes
// to appl, and the returned pointer is the one appl gives back.
TChannel* AddChannel(TApplInfo& appl, TChannelType kind, uint8_t type, unsigned number)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = type;
    channel->ModuleNumber = 0;
    channel->Number = uint8_t(number);
    channel->Name1 = std::string(ChannelKindAbbrevs[kind]) + std::to_string(number);
    return appl.AddChannel(std::move(channel));
}

// A panel of a model with the groups under test.
class GroupsPanel : public TModulePanel {
public:
    // x is handed to each Add call in turn and then used as the panel's width, so the groups are
    // laid out left to right in this order.
    GroupsPanel(TApplInfo& appl, uint8_t type) : TModulePanel(nullptr, &appl, type, 0)
    {
        int x = 4;
        if (GroupCapacityOf(ctDIN) > 0)
            AddDigitalInputs(x, 8, 0);
        if (GroupCapacityOf(ctCOUT) > 0)
            AddCurrentOutputs(x, 0);
        if (GroupCapacityOf(ctDOUT) > 0)
            AddDigitalOutputs(x, 0);
        if (GroupCapacityOf(ctPWM) > 0)
            AddPwmOutputs(x, 0);
        if (GroupCapacityOf(ctEGAS) > 0)
            AddEgasOutputs(x, 0);
        resize(x, ExpandedHeight);
    }

private:
    // Zero in MaxChannels for this kind and the panel's module type means the model has no such
    // group, and the constructor leaves it out.
    int GroupCapacityOf(TChannelType kind) const { return MaxChannels[kind][ModuleType()]; }
};

} // namespace

class ChannelGroupsTest : public QObject {
    Q_OBJECT

private slots:
    // One bus serves every slot; QTest runs this before the first test slot.
    void initTestCase() { bus_ = std::make_unique<test::TPanelBus>(); }

    // Only COUT0 is defined, so of the six rows only bar 0 is enabled and row 1 hides its value.
    // The bar's range takes MaxCurrentPos as its top and MaxCurrentNeg negated as its bottom,
    // giving 1500 and -1000.
    void CurrentOutputsFromAGroup1Frame()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJA, 0));
        TChannel* first = AddChannel(appl, ctCOUT, mtGJA, 0);
        first->CurrentTable[CurrentTableIndex::MaxCurrentPos] = 1500;
        first->CurrentTable[CurrentTableIndex::MaxCurrentNeg] = 1000;
        AddChannel(appl, ctDOUT, mtGJA, 9);
        GroupsPanel panel(appl, mtGJA);
        QVERIFY(bus_->Wire(panel));
        panel.RefreshChannels();
        TCurrentOutputGroup* group = panel.CurrentOutputs();
        QVERIFY(group);
        QCOMPARE(group->RowCount(), 6);
        QCOMPARE(group->title(), QStringLiteral("Current outputs"));
        QVERIFY(group->Bar(0)->isEnabled());
        QVERIFY(!group->Bar(1)->isEnabled());
        QVERIFY(group->ValueLabel(1)->isHidden());
        QCOMPARE(group->Bar(0)->MaxUp(), 1500);
        QCOMPARE(group->Bar(0)->MaxDn(), -1000);
        QCOMPARE(group->Bar(0)->toolTip(), QStringLiteral("COUT0 [mA]"));
        // 4095 of the frame is 1500 mA, reported with group 1.
        const auto frame = test::GjaOutputs(0, 1, 0x1, {0, 0, 0});
        const auto group0 = test::GjaOutputs(0, 0, 0x0, {4095, 0, 0});
        bus_->master->SendFrame(group0.first, group0.second);
        bus_->master->SendFrame(frame.first, frame.second);
        // QTRY_COMPARE keeps processing events until the label matches or it times out, since the
        // frames arrive over the bus.
        QTRY_COMPARE(group->ValueLabel(0)->text(), QStringLiteral("1500"));
        QCOMPARE(group->Bar(0)->Value(), 1500);
        // The digital output of the same frame (output 4: channels 8 and 9) lights its lamp.
        TDigitalOutputGroup* lamps = panel.DigitalOutputs();
        // Lamps hold two channels each, so defining DOUT9 enables lamp 4 alone.
        QVERIFY(lamps->Lamp(4)->isEnabled());
        QVERIFY(!lamps->Lamp(3)->isEnabled());
        QCOMPARE(lamps->Lamp(4)->toolTip(), QStringLiteral("DOUT9"));
        QTRY_VERIFY(lamps->Lamp(4)->Active());
        QVERIFY(!lamps->Lamp(0)->Active());
    }

    // COUT2 lies in row 1, so that row's menu is used. Overload sets Overload[1], error bit 1, a
    // red bar LED and a red status LED. Open load then replaces it with bit 2, leaving one fault
    // per pair. Triggering open load again clears it, and with no fault the flags are 0, the value
    // is shown again and the LED is green.
    void OneFaultPerPair()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJA, 0));
        AddChannel(appl, ctCOUT, mtGJA, 2);
        GroupsPanel panel(appl, mtGJA);
        TVEXAExpansion* module = bus_->Wire(panel);
        QVERIFY(module);
        panel.RefreshChannels();
        TCurrentOutputGroup* group = panel.CurrentOutputs();
        group->SetMenuRow(1);
        group->miOverload->trigger();
        QCOMPARE(group->ValueLabel(1)->text(), QStringLiteral("OVL"));
        QCOMPARE(panel.Overload[1], uint8_t(1));
        QCOMPARE(group->Bar(1)->LedColor(), QColor(255, 0, 0));
        QCOMPARE(panel.ErrorFlags(), uint16_t(1u << 1));
        QCOMPARE(panel.StatusLed()->LedColor(), lcRed);
        // Emitting aboutToShow makes the menu take its check marks from the row's current fault.
        emit group->Menu()->aboutToShow();
        QVERIFY(group->miOverload->isChecked());
        // Open load clears the overload first.
        group->miOpenLoad->trigger();
        QCOMPARE(group->ValueLabel(1)->text(), QStringLiteral("OPL"));
        QCOMPARE(panel.Overload[1], uint8_t(0));
        QCOMPARE(panel.OpenLoad[1], uint8_t(1));
        QCOMPARE(panel.ErrorFlags(), uint16_t(1u << 2));
        // Clearing it shows the value again.
        group->miOpenLoad->trigger();
        QCOMPARE(panel.ErrorFlags(), uint16_t(0));
        QCOMPARE(group->ValueLabel(1)->text(), QStringLiteral("0"));
        QCOMPARE(group->Bar(1)->LedColor(), QColor(0, 255, 0));
    }

    // Pressing button 3 stores 1 in MeasuredInt and reports (3, 1). Switching the row to momentary
    // releases the button and reports (3, 0). A value posted through OutputChange is taken up
    // later, hence the QTRY.
    void DigitalInputsReachTheModule()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJE, 0));
        TChannel* din = AddChannel(appl, ctDIN, mtGJE, 3);
        GroupsPanel panel(appl, mtGJE);
        QVERIFY(bus_->Wire(panel));
        panel.RefreshChannels();
        TDigitalInputGroup* group = panel.DigitalInputs();
        QVERIFY(group);
        QVERIFY(group->Button(3)->isEnabled());
        QVERIFY(!group->Button(2)->isEnabled());
        QCOMPARE(group->Button(3)->toolTip(), QString::fromStdString(din->GetDisplayName()));
        std::vector<std::pair<int, int>> sent;
        panel.SetOnInputChange([&](TChannelType kind, int index, int value, uint32_t) {
            QCOMPARE(kind, ctDIN);
            sent.emplace_back(index, value);
        });
        group->Button(3)->SetDown(true);
        QCOMPARE(din->MeasuredInt, int16_t(1));
        group->SetMenuRow(3);
        group->miMomentary->trigger();
        QVERIFY(group->Button(3)->Momentary());
        QVERIFY(!group->Button(3)->Down());
        QCOMPARE(sent, (std::vector<std::pair<int, int>>{{3, 1}, {3, 0}}));
        // A posted value presses the button.
        panel.OutputChange(ctDIN, 3, 1);
        QTRY_VERIFY(group->Button(3)->Down());
    }

    // A digital input's live value is the state its button shows, 0 or 1:
    // a stored value other than that is taken as pressed, whether the button
    // was up or down before, and nothing more reaches the module when it was
    // down already.
    void ARefreshTakesAnyOtherValueThanZeroAsPressed()
    {
        // The panel is not wired to the bus here, so the input-change callback is the only sign of
        // what would reach the module.
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJE, 0));
        TChannel* din = AddChannel(appl, ctDIN, mtGJE, 3);
        GroupsPanel panel(appl, mtGJE);
        std::vector<std::pair<int, int>> sent;
        panel.SetOnInputChange([&](TChannelType, int index, int value, uint32_t) { sent.emplace_back(index, value); });
        TDigitalInputGroup* group = panel.DigitalInputs();
        struct TCase {
            bool downBefore;
            int16_t stored;
            bool down;
            int16_t live;
        };
        // Any nonzero stored value, large or negative, leaves the button down with a live value of
        // 1, while 0 leaves it up with 0.
        for (const TCase& c : {TCase{false, 0x6E69, true, 1}, TCase{true, 0x6E69, true, 1}, TCase{true, -1, true, 1},
                               TCase{true, 0, false, 0}, TCase{false, 0, false, 0}}) {
            group->Button(3)->SetDown(c.downBefore);
            sent.clear();
            din->MeasuredInt = c.stored;
            panel.RefreshChannels();
            QCOMPARE(group->Button(3)->Down(), c.down);
            QCOMPARE(din->MeasuredInt, c.live);
            // The callback fires only when the button's state changes, e.g. up before with a
            // nonzero value gives one (3, 1), and down before gives nothing.
            const auto expected = c.down == c.downBefore ? std::vector<std::pair<int, int>>{}
                                                         : std::vector<std::pair<int, int>>{{3, c.live}};
            QCOMPARE(sent, expected);
        }
    }

    // Defining PWM1 enables bars 0 and 1 as the A+ and A- halves of one pair, while bar 2 stays
    // disabled. The taller panel is set before the refresh.
    void PwmPairsRunBothWays()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJF2, 0));
        AddChannel(appl, ctPWM, mtGJF2, 1);
        GroupsPanel panel(appl, mtGJF2);
        panel.resize(panel.width(), 280);
        panel.RefreshChannels();
        TPwmOutputGroup* group = panel.PwmOutputs();
        QVERIFY(group);
        QCOMPARE(group->Label(0)->text(), QStringLiteral("A+"));
        QCOMPARE(group->Label(1)->text(), QStringLiteral("A-"));
        QVERIFY(group->Bar(0)->isEnabled());
        QVERIFY(group->Bar(1)->isEnabled());
        QVERIFY(!group->Bar(2)->isEnabled());
        // A negative value is shown with its sign in row 1. Its bar lights 40 % of 34 segments,
        // 13.6, rounded to 14.
        panel.OutputChange(ctPWM, 1, -40);
        QTRY_COMPARE(group->ValueLabel(1)->text(), QStringLiteral("-40"));
        // 40 % of 34 segments.
        QCOMPARE(group->Bar(1)->LitSegments(), 14);
    }

    // The stored Min and Max of 500 and 4500 reach the bar as counts, 102 and 921. A posted 921,
    // the bar's top, reads 100 in the scaled label.
    void EgasShowsCountsAndPercent()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJF2, 0));
        TChannel* egas = AddChannel(appl, ctEGAS, mtGJF2, 0);
        egas->Min = 500;
        egas->Max = 4500;
        GroupsPanel panel(appl, mtGJF2);
        panel.RefreshChannels();
        TEgasOutputGroup* group = panel.EgasOutputs();
        QVERIFY(group);
        QCOMPARE(group->Bar(0)->Min(), 102);
        QCOMPARE(group->Bar(0)->Max(), 921);
        panel.OutputChange(ctEGAS, 0, 921);
        QTRY_COMPARE(group->ScaledLabel(0)->text(), QStringLiteral("100"));
        QCOMPARE(group->Bar(0)->Value(), 921);
    }

private:
    // Owned by the test object, and shared by every slot for the whole run.
    std::unique_ptr<test::TPanelBus> bus_;
};

int main(int argc, char** argv)
{
    // The platform is set before QApplication is built, so the widgets need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Logging from Qt's CAN bus plugins is silenced to keep the test output readable.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.canbus.plugins.*=false"));
    ChannelGroupsTest test;
    // qExec runs the private slots in declaration order, with initTestCase first.
    return QTest::qExec(&test, argc, argv);
}

#include "ChannelGroupsTest.moc"
