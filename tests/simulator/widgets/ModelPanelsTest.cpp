// The seven model panels: compositions, menus, collapsing, focus captions,
// resets and their settings blocks.
#include "ScriptedUserInteraction.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/FileWriter.h"
#include "model/ModuleTypes.h"
#include "model/SeqReader.h"
#include "simulator/controls/Led.h"
#include "simulator/controls/LedButton.h"
#include "simulator/controls/SnapTrackBar.h"
#include "simulator/panels/CurrentOutputGroup.h"
#include "simulator/panels/DigitalInputGroup.h"
#include "simulator/panels/GJA2Panel.h"
#include "simulator/panels/GJAPanel.h"
#include "simulator/panels/GJEPanel.h"
#include "simulator/panels/GJF2Panel.h"
#include "simulator/panels/GJHPanel.h"
#include "simulator/panels/NuvPanel.h"
#include "simulator/panels/SliderInputGroup.h"
#include "simulator/panels/WYK8Panel.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <iterator>
#include <memory>

using namespace vexa;
using namespace vexa::sim;

namespace {

// Builds the panel class for a module type, with no parent and 0 as its last argument; any type
// not in the switch gives nullptr, which BlockLengths does not check, so its rows keep to these
// seven types.
std::unique_ptr<TModulePanel> MakePanel(uint8_t type, TApplInfo* appl)
{
    switch (type) {
    case mtGJA:
        return std::make_unique<TGJAPanel>(nullptr, appl, 0);
    case mtGJE:
        return std::make_unique<TGJEPanel>(nullptr, appl, 0);
    case mtNuv:
        return std::make_unique<TNuvPanel>(nullptr, appl, 0);
    case mtGJA2:
        return std::make_unique<TGJA2Panel>(nullptr, appl, 0);
    case mtGJH:
        return std::make_unique<TGJHPanel>(nullptr, appl, 0);
    case mtGJF2:
        return std::make_unique<TGJF2Panel>(nullptr, appl, 0);
    case mtWYK8:
        return std::make_unique<TWYK8Panel>(nullptr, appl, 0);
    default:
        return nullptr;
    }
}

// Names the channel from its kind's abbreviation and its number, as in DAC1 for the DAC channel
// numbered 1, the name the out-of-range message in NuvDirectionRows uses; the number is narrowed
// to uint8_t, and the pointer that appl.AddChannel returns is what the tests use to set limits and
// read measured values.
TChannel* AddChannel(TApplInfo& appl, TChannelType kind, uint8_t type, unsigned number)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = type;
    channel->Number = uint8_t(number);
    channel->Name1 = std::string(ChannelKindAbbrevs[kind]) + std::to_string(number);
    return appl.AddChannel(std::move(channel));
}

} // namespace

// Tests the seven module panels on their own, each test function on a TApplInfo of its own; only
// the channels a test adds exist, so the panel's other rows stay without a channel.
class ModelPanelsTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh folder for each test function, so the block.bin file that Block writes never carries
    // over from the test before.
    void init() { folder_ = std::make_unique<QTemporaryDir>(); }

    // The bytes column is the length of the settings block each panel writes at the current format
    // version; the expanded column is its height just after construction, 152 for five panels and
    // 280 for GJF2 and WYK8.
    void BlockLengths_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("expanded");
        QTest::newRow("GJA") << int(mtGJA) << 51 << 152;
        QTest::newRow("GJE") << int(mtGJE) << 63 << 152;
        QTest::newRow("Nuv") << int(mtNuv) << 28 << 152;
        QTest::newRow("GJA2") << int(mtGJA2) << 31 << 152;
        QTest::newRow("GJH") << int(mtGJH) << 73 << 152;
        QTest::newRow("GJF2") << int(mtGJF2) << 51 << 280;
        QTest::newRow("WYK8") << int(mtWYK8) << 52 << 280;
    }

    // A second panel of the same class reads the block back; AtEnd afterwards shows the reader
    // took exactly the bytes written, neither fewer nor more.
    void BlockLengths()
    {
        QFETCH(int, type);
        QFETCH(int, bytes);
        QFETCH(int, expanded);
        TApplInfo appl;
        std::unique_ptr<TModulePanel> panel = MakePanel(uint8_t(type), &appl);
        QCOMPARE(panel->height(), expanded);
        QVERIFY(panel->LayoutWidth() > 100);
        const std::vector<uint8_t> block = Block(*panel);
        QCOMPARE(int(block.size()), bytes);
        // Read back by a panel of the same class, nothing is left over.
        std::unique_ptr<TModulePanel> again = MakePanel(uint8_t(type), &appl);
        TSeqReader reader{std::span<const uint8_t>(block)};
        again->ReadSettings(reader, SettingsFormatVersion);
        QVERIFY(reader.AtEnd());
    }

    // Voltage input 0 gets a short to plus and current output row 1, whose channel is COUT2, an
    // overload; both must survive a write and a read into a second panel.
    void GjaShortsAndFaultsRoundTrip()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJA, 0));
        AddChannel(appl, ctVIN, mtGJA, 0);
        AddChannel(appl, ctCOUT, mtGJA, 2);
        TGJAPanel panel(nullptr, &appl, 0);
        panel.RefreshChannels();
        panel.VoltageInputs()->SetMenuRow(0);
        panel.VoltageInputs()->miShortPlus->trigger();
        panel.CurrentOutputs()->SetMenuRow(1);
        panel.CurrentOutputs()->miOverload->trigger();
        const std::vector<uint8_t> block = Block(panel);
        QCOMPARE(block[7], uint8_t(2)); // short state of row 0, little-endian
        QCOMPARE(block[39 + 2], uint8_t(1)); // overload of pair 1
        TGJAPanel again(nullptr, &appl, 0);
        std::vector<std::tuple<int, int, int, int>> flags;
        // Collects every error flag the panel reports as kind, index, on and flag, so the test can
        // check after RefreshChannels that the overload read back was reported.
        again.SetOnErrorFlag([&](TChannelType kind, int index, uint8_t on, uint8_t flag) {
            flags.emplace_back(int(kind), index, on, flag);
        });
        TSeqReader reader{std::span<const uint8_t>(block)};
        again.ReadSettings(reader, SettingsFormatVersion);
        QCOMPARE(again.VoltageInputs()->ShortState(0), 2);
        // A short state of 2 shows in the input's edit as +VREF instead of a value.
        QCOMPARE(again.VoltageInputs()->Edit(0)->text(), QStringLiteral("+VREF"));
        QCOMPARE(again.Overload[1], uint8_t(1));
        again.RefreshChannels();
        QVERIFY(std::find(flags.begin(), flags.end(), std::make_tuple(int(ctCOUT), 1, 1, 1)) != flags.end());
        // A reset clears both.
        again.ResetErrors();
        QCOMPARE(again.VoltageInputs()->ShortState(0), 0);
        QCOMPARE(again.Overload[1], uint8_t(0));
        QCOMPARE(again.ErrorFlags(), uint16_t(0));
    }

    // Cuts the 28-byte block of BlockLengths to 25 bytes and reads it as format 101: the reader
    // must end exactly there, and none of the three direction sliders springs.
    void NuvBlocksBefore102HaveNoSpringing()
    {
        TApplInfo appl;
        TNuvPanel panel(nullptr, &appl, 0);
        std::vector<uint8_t> block = Block(panel);
        block.resize(25);
        TNuvPanel again(nullptr, &appl, 0);
        TSeqReader reader{std::span<const uint8_t>(block)};
        again.ReadSettings(reader, 101);
        QVERIFY(reader.AtEnd());
        for (int i = 0; i < 3; ++i)
            QVERIFY(!again.DirectionInputs()->Slider(i)->Springing());
    }

    // Only DAC1 exists, so direction slider 0 stays disabled; the slider's value is the negative
    // of the edit's, and the measured value is the edit's times 256, so -40 gives 40 and 40 × 256
    // = 10240.
    void NuvDirectionRows()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtNuv, 0));
        TChannel* y = AddChannel(appl, ctDAC, mtNuv, 1);
        TNuvPanel panel(nullptr, &appl, 0);
        std::vector<std::pair<int, int>> sent;
        panel.SetOnInputChange([&](TChannelType kind, int index, int value, uint32_t) {
            if (kind == ctDAC)
                sent.emplace_back(index, value);
        });
        panel.RefreshChannels();
        TSliderInputGroup* direction = panel.DirectionInputs();
        QCOMPARE(direction->title(), QStringLiteral("Direction"));
        QCOMPARE(direction->Label(1)->text(), QStringLiteral("Y"));
        QVERIFY(!direction->Slider(0)->isEnabled());
        direction->Slider(1)->setValue(-40); // 40 up
        QCOMPARE(direction->Edit(1)->text(), QStringLiteral("40"));
        QCOMPARE(y->MeasuredValue, 40 * 256);
        QCOMPARE(sent.back(), std::make_pair(1, 40 * 256));
        ScriptedUserInteraction user;
        direction->Edit(1)->setText(QStringLiteral("150"));
        // Sending the focus-out event by hand commits the typed 150 without a real change of
        // focus; it lies outside -100 to 100, and the scripted user captures the message in place
        // of a dialog.
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(direction->Edit(1), &out);
        QCOMPARE(user.Texts(), std::vector<std::string>{"DAC1 is out of range. Must be within the range -100 - 100."});
        direction->SetMenuRow(1);
        direction->miSpringLoaded->trigger();
        QVERIFY(direction->Slider(1)->Springing());
        QCOMPARE(direction->Slider(1)->value(), 0);
    }

    // With Min 500 and Max 4500, a spring-loaded slider returns on release to the middle, (500 +
    // 4500) / 2 = 2500, and the channel's measured value follows.
    void GjhSpringLoadedSliderReturnsToTheMiddle()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJH, 0));
        TChannel* vin = AddChannel(appl, ctVIN, mtGJH, 0);
        vin->Min = 500;
        vin->Max = 4500;
        TGJHPanel panel(nullptr, &appl, 0);
        panel.resize(panel.LayoutWidth(), panel.height());
        panel.RefreshChannels();
        TSliderInputGroup* inputs = panel.VoltageInputs();
        QVERIFY(inputs->miSpringLoaded);
        QVERIFY(!inputs->miShortPlus);
        inputs->SetMenuRow(0);
        inputs->miSpringLoaded->trigger();
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        TSnapTrackBar* slider = inputs->Slider(0);
        slider->setValue(600);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, slider->ThumbCentre());
        QCOMPARE(slider->value(), 2500);
        QCOMPARE(vin->MeasuredInt, int16_t(2500));
        // Its own faults.
        panel.miEmergencyStop->trigger();
        QCOMPARE(panel.StatusLed()->toolTip(), QStringLiteral("Status: Emergency stop"));
        // GJH keeps the temperature-error item hidden while it offers the emergency stop.
        QVERIFY(!panel.miTemperatureError->isVisible());
        panel.ResetErrors();
        QCOMPARE(panel.EmergencyStop, uint8_t(0));
        QCOMPARE(panel.ErrorFlags(), uint16_t(0));
    }

    // Both panels show the VREF-B item, but only WYK8 gets VrefBError back after ReadBack; GJA2's
    // copy reads 0.
    void VrefBSurvivesOnWyk8Only()
    {
        TApplInfo appl;
        TWYK8Panel wyk8(nullptr, &appl, 0);
        QCOMPARE(wyk8.miVrefError->text(), QStringLiteral("VREF-A error"));
        QVERIFY(wyk8.miVrefBError->isVisible());
        wyk8.miVrefBError->trigger();
        TWYK8Panel wyk8Again(nullptr, &appl, 0);
        ReadBack(wyk8, wyk8Again);
        QCOMPARE(wyk8Again.VrefBError, uint8_t(1));
        TGJA2Panel gja2(nullptr, &appl, 0);
        QVERIFY(gja2.miVrefBError->isVisible());
        gja2.miVrefBError->trigger();
        TGJA2Panel gja2Again(nullptr, &appl, 0);
        ReadBack(gja2, gja2Again);
        QCOMPARE(gja2Again.VrefBError, uint8_t(0));
    }

    // A reset leaves the EGAS error set, so the error flags still hold bit 14, 16384; while it is
    // set the LED is red and the severity is 11.
    void Gjf2EgasFaultsSurviveAReset()
    {
        TApplInfo appl;
        TGJF2Panel panel(nullptr, &appl, 0);
        panel.miEgasError->trigger();
        QCOMPARE(panel.EgasError, uint8_t(1));
        QCOMPARE(panel.StatusLed()->LedColor(), lcRed);
        QCOMPARE(panel.Severity(), uint8_t(11));
        QCOMPARE(panel.StatusLed()->toolTip(), QStringLiteral("Status: EGAS error"));
        panel.ResetErrors();
        QCOMPARE(panel.EgasError, uint8_t(1));
        QCOMPARE(panel.ErrorFlags(), uint16_t(1u << 14));
    }

    // The channel numbered 1 drives the lamp given as output index 0; on, the lamp is full green,
    // off, it is half green, and QTRY waits because the colour need not change at once.
    void Wyk8AlarmLamp()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtWYK8, 0));
        AddChannel(appl, ctALRM, mtWYK8, 1);
        TWYK8Panel panel(nullptr, &appl, 0);
        panel.RefreshChannels();
        QVERIFY(panel.AlarmLamp()->isEnabled());
        QCOMPARE(panel.AlarmLamp()->toolTip(), QStringLiteral("ALRM1"));
        panel.OutputChange(ctALRM, 0, 1);
        QTRY_VERIFY(panel.AlarmLamp()->Active());
        QCOMPARE(panel.AlarmLamp()->Color(), QColor(0, 255, 0));
        panel.OutputChange(ctALRM, 0, 0);
        QTRY_COMPARE(panel.AlarmLamp()->Color(), QColor(0, 128, 0));
    }

    // Each panel type hides the error items that do not apply to it; in the group titles the
    // ampersand marks the mnemonic letter, and collapsing disables the groups until the panel is
    // expanded again.
    void MenusCaptionsAndCollapsing()
    {
        TApplInfo appl;
        TGJEPanel gje(nullptr, &appl, 0);
        QVERIFY(!gje.miTemperatureError->isVisible());
        QVERIFY(!gje.miBatError->isVisible());
        QVERIFY(gje.miVrefError->isVisible());
        TGJAPanel gja(nullptr, &appl, 0);
        QVERIFY(!gja.miAddressError->isVisible());
        QVERIFY(gja.miTemperatureError->isVisible());
        gja.resize(gja.LayoutWidth(), gja.height());
        gja.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gja));
        gja.setFocus();
        QTRY_VERIFY(gja.Active());
        QCOMPARE(gja.VoltageInputs()->title(), QStringLiteral("V&oltage inputs"));
        QCOMPARE(gja.FrequencyInputs()->title(), QStringLiteral("Fre&q. inputs"));
        gja.SetCollapsed(true);
        QVERIFY(!gja.VoltageInputs()->isEnabled());
        QVERIFY(!gja.CurrentOutputs()->isEnabled());
        gja.SetCollapsed(false);
        QVERIFY(gja.VoltageInputs()->isEnabled());
    }

    // FocusChannel expands a collapsed panel and returns the panel whenever the channel has a
    // control; there are three direction sliders, so DAC 3 is beyond them, and PID has no control
    // at all.
    void FocusChannelShowsTheControl()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtNuv, 0));
        AddChannel(appl, ctDAC, mtNuv, 1);
        AddChannel(appl, ctVIN, mtNuv, 0);
        TNuvPanel nuv(nullptr, &appl, 0);
        nuv.resize(nuv.LayoutWidth(), nuv.height());
        nuv.RefreshChannels();
        nuv.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nuv));
        nuv.SetCollapsed(true);
        QCOMPARE(nuv.FocusChannel(MakeChannelId(ctDAC, mtNuv, 0, 1)), &nuv);
        QVERIFY(!nuv.Collapsed());
        QTRY_VERIFY(nuv.DirectionInputs()->Slider(1)->hasFocus());
        QCOMPARE(nuv.FocusChannel(MakeChannelId(ctVIN, mtNuv, 0, 0)), &nuv);
        QTRY_VERIFY(nuv.VoltageInputs()->Slider(0)->hasFocus());
        // Beyond the capacity, or a kind without a control: none.
        QVERIFY(!nuv.FocusChannel(MakeChannelId(ctDAC, mtNuv, 0, 3)));
        QVERIFY(!nuv.FocusChannel(MakeChannelId(ctPID, mtNuv, 0, 0)));
        // A disabled control is shown but keeps no focus.
        QCOMPARE(nuv.FocusChannel(MakeChannelId(ctDAC, mtNuv, 0, 0)), &nuv);
        QVERIFY(!nuv.DirectionInputs()->Slider(0)->hasFocus());
    }

    // A digit typed on a focused slider moves focus to its edit, carrying the digit along; Return
    // sends focus back to the slider. The numbers fit the edit being a percentage of Min to Max:
    // 500 + 25 % of 4000 = 1500.
    void TypingOnASliderGoesToItsEdit()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJA, 0));
        TChannel* vin = AddChannel(appl, ctVIN, mtGJA, 0);
        vin->Min = 500;
        vin->Max = 4500;
        TGJAPanel gja(nullptr, &appl, 0);
        gja.resize(gja.LayoutWidth(), gja.height());
        gja.RefreshChannels();
        gja.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gja));
        TSliderInputGroup* inputs = gja.VoltageInputs();
        inputs->Slider(0)->setFocus();
        QTRY_VERIFY(inputs->Slider(0)->hasFocus());
        QTest::keyClick(inputs->Slider(0), Qt::Key_2, {}, -1);
        QTRY_VERIFY(inputs->Edit(0)->hasFocus());
        QCOMPARE(inputs->Edit(0)->text(), QStringLiteral("2"));
        QTest::keyClick(inputs->Edit(0), Qt::Key_5);
        QTest::keyClick(inputs->Edit(0), Qt::Key_Return);
        QTRY_VERIFY(inputs->Slider(0)->hasFocus());
        QCOMPARE(vin->MeasuredInt, int16_t(1500));
    }

private:
    // The writer sits in its own scope so that it is committed and destroyed before the file is
    // read back as raw bytes; every call overwrites the same file in the test's folder.
    std::vector<uint8_t> Block(TModulePanel& panel)
    {
        const std::string path = folder_->filePath(QStringLiteral("block.bin")).toStdString();
        {
            TFileWriter writer(path);
            panel.WriteSettings(writer);
            writer.Commit();
        }
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Feeds one panel's block to another at the current format version; unlike BlockLengths, it
    // does not check that the reader ended.
    void ReadBack(TModulePanel& from, TModulePanel& to)
    {
        const std::vector<uint8_t> block = Block(from);
        TSeqReader reader{std::span<const uint8_t>(block)};
        to.ReadSettings(reader, SettingsFormatVersion);
    }

    std::unique_ptr<QTemporaryDir> folder_;
};

QTEST_MAIN(ModelPanelsTest)

#include "ModelPanelsTest.moc"
