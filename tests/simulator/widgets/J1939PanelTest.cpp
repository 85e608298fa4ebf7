// The J1939 device panel and the engine diagnostics window, wired to a
// simulated GJF2 on the virtual bus with a master reading the frames.
#include "PanelBus.h"
#include "ScriptedUserInteraction.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/FileWriter.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/SeqReader.h"
#include "simulator/EngineDiagWindow.h"
#include "simulator/controls/LedButton.h"
#include "simulator/controls/LedPanel.h"
#include "simulator/controls/ScaledValueLabel.h"
#include "simulator/controls/SnapTrackBar.h"
#include "simulator/engine/GJF2expansion.h"
#include "simulator/panels/AnalogOutputGroup.h"
#include "simulator/panels/DigitalInputGroup.h"
#include "simulator/panels/DigitalOutputGroup.h"
#include "simulator/panels/EgasOutputGroup.h"
#include "simulator/panels/GJF2Panel.h"
#include "simulator/panels/GroupHelpers.h"
#include "simulator/panels/J1939Panel.h"
#include "simulator/panels/SliderInputGroup.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace vexa;
using namespace vexa::sim;

namespace {

// This is the base identifier for every channel made by AddJ1939Channel. The channel stores it
// shifted left by three bits.
constexpr uint32_t Pgn = 0x18FEF100;

// Adds one channel of the given kind on GJF2 number host. It is named by its kind abbreviation
// plus its number, so JAOUT with 3 becomes "JAOUT3", the tooltip checked later. The returned
// pointer is the one the application holds, so callers can tune its limits afterwards.
TChannel* AddJ1939Channel(TApplInfo& appl, TChannelType kind, uint8_t host, unsigned number)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = mtGJF2;
    channel->ModuleNumber = host;
    channel->Number = uint8_t(number);
    channel->Name1 = std::string(ChannelKindAbbrevs[kind]) + std::to_string(number);
    channel->J1939Id = Pgn << 3;
    return appl.AddChannel(std::move(channel));
}

// Writes one panel's settings block to a file and returns its bytes. A file that cannot be opened
// gives an empty vector, which then fails the size checks of the caller.
std::vector<uint8_t> Block(TModulePanel& panel, const QString& path)
{
    {
        TFileWriter writer(path.toStdString());
        panel.WriteSettings(writer);
        writer.Commit();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

} // namespace

class J1939PanelTest : public QObject {
    Q_OBJECT

private slots:
    // One panel bus serves all cases, so its engine, thread and master persist between them. Cases
    // that wire a host destroy its expansion at the end.
    void initTestCase() { bus_ = std::make_unique<test::TPanelBus>(); }
    void init() { interaction_ = std::make_unique<ScriptedUserInteraction>(); }
    void cleanup() { interaction_.reset(); }

    void ComposedUnderItsGjf2AndCollapsedFirst()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJF2, 1));
        AddJ1939Channel(appl, ctJDIN, 1, 2);
        // Host GJF2 1 gets a device panel of the same module type with number 5, its host's number
        // plus four.
        TGJF2Panel host(nullptr, &appl, 1);
        std::unique_ptr<TJ1939Panel> panel(host.AddJ1939Panel());
        QVERIFY(panel);
        QCOMPARE(host.J1939Panel(), panel.get());
        QCOMPARE(panel->ModuleType(), uint8_t(mtGJF2));
        QCOMPARE(panel->ModuleNumber(), uint8_t(5));
        // The boxes stack with two-pixel gaps: 24+126+2 = 152, 152+126+2 = 280, and 280+126+2 =
        // 408 is the full height. Collapsing leaves 21 pixels and disables the groups, and
        // expanding enables them again.
        QCOMPARE(panel->height(), 408);
        panel->SetCollapsed(true);
        QCOMPARE(panel->height(), 21);
        QVERIFY(!panel->AnalogInputs(0)->isEnabled());
        QVERIFY(!panel->AnalogOutputs()->isEnabled());
        panel->SetCollapsed(false);
        QCOMPARE(panel->height(), 408);
        QVERIFY(panel->EgasOutputs()->isEnabled());

        // 24 analog inputs: A-O in the first box, P-X in the second.
        QCOMPARE(panel->AnalogInputs(0)->RowCount(), 15);
        // 15 + 9 = 24 rows in all. The second box is narrower, at 367 pixels against 607.
        QCOMPARE(panel->AnalogInputs(1)->RowCount(), 9);
        QCOMPARE(panel->AnalogInputs(0)->title(), QStringLiteral("Analog in"));
        QCOMPARE(panel->AnalogInputs(0)->geometry(), QRect(4, 24, 607, 126));
        QCOMPARE(panel->AnalogInputs(1)->geometry(), QRect(4, 152, 367, 126));
        QCOMPARE(panel->AnalogInputs(1)->Label(0)->text(), QStringLiteral("P"));
        QCOMPARE(panel->AnalogInputs(1)->Label(8)->text(), QStringLiteral("X"));
        QCOMPARE(panel->DigitalInputs()->RowCount(), 8);
        // One lamp per JDOUT channel.
        QCOMPARE(panel->DigitalOutputs()->RowCount(), 8);
        QCOMPARE(panel->AnalogOutputs()->title(), QStringLiteral("Analog out"));
        QCOMPARE(panel->AnalogOutputs()->geometry(), QRect(4, 280, 487, 126));
        QCOMPARE(panel->EgasOutputs()->title(), QStringLiteral("JGAS"));
        // 4 + 607 + 4 = 615: the widest box plus its margin on each side.
        QCOMPARE(panel->LayoutWidth(), 615);

        // The module menu: only "Enabled" and the diagnostics; no shorts on J1939 inputs.
        for (QAction* item : {panel->miTemperatureError, panel->miVrefError, panel->miBatError,
                              panel->miAddressError, panel->miSoftwareError})
            QVERIFY(!item->isVisible());
        QCOMPARE(panel->miEngineDiagnostic->text(), QStringLiteral("Engine &diagnostic..."));
        QVERIFY(!panel->AnalogInputs(0)->miShortMinus->isVisible());
        QVERIFY(!panel->AnalogInputs(1)->miShortPlus->isVisible());
        QVERIFY(panel->AnalogInputs(0)->miResetToErrorValue->isVisible());

        // Channels are the host's: JDIN 2 of GJF2 1.
        panel->RefreshChannels();
        // Only JDIN 2 exists on GJF2 1, so button 2 is enabled and button 1 is not.
        QVERIFY(panel->DigitalInputs()->Button(2)->isEnabled());
        QVERIFY(!panel->DigitalInputs()->Button(1)->isEnabled());
    }

    void NoDevicePanelWithoutJ1939ChannelsNorForAnHz2()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJF2, 0));
        // Host 0 has only a VIN channel, so no device panel is made for it.
        auto vin = std::make_unique<TChannel>(ctVIN);
        vin->ModuleType = mtGJF2;
        appl.AddChannel(std::move(vin));
        TGJF2Panel host(nullptr, &appl, 0);
        QVERIFY(!host.AddJ1939Panel());
        AddJ1939Channel(appl, ctJAOUT, 0, 0);
        // Even after a JAOUT channel is added on GJF2 0, a GJF2 panel built with number 10 gets no
        // device panel.
        TGJF2Panel hz2(nullptr, &appl, 10);
        QVERIFY(!hz2.AddJ1939Panel());
    }

    void CaptionsNameTheHost()
    {
        TApplInfo appl;
        TModule* named = appl.AddModule(MakeModuleId(mtGJF2, 0));
        named->Name1 = "Engine gateway";
        TModule* unnamed = appl.AddModule(MakeModuleId(mtGJF2, 1));
        AddJ1939Channel(appl, ctJAIN, 0, 0);
        // A device panel built directly takes its host's number. The caption uses the host's
        // Name1, otherwise its full designation, and "<unknown>" for number 3, where no module
        // exists.
        TJ1939Panel first(nullptr, &appl, 0);
        first.RefreshChannels();
        QCOMPARE(first.CaptionLabel()->text(), QStringLiteral("J1939 device on Engine gateway"));
        TJ1939Panel second(nullptr, &appl, 1);
        second.RefreshChannels();
        QCOMPARE(second.CaptionLabel()->text(),
                 QStringLiteral("J1939 device on ") + QString::fromStdString(unnamed->GetFullDesignation()));
        TJ1939Panel none(nullptr, &appl, 3);
        none.RefreshChannels();
        QCOMPARE(none.CaptionLabel()->text(), QStringLiteral("J1939 device on <unknown>"));
    }

    void AnalogOutputsShowRawAndScaled()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJF2, 0));
        TChannel* jaout = AddJ1939Channel(appl, ctJAOUT, 0, 3);
        // With raw 0..1000 mapped to 0..100×256, raw 500 gives 500/1000 × 25600 = 12800. Dividing
        // by 256 gives the label "50".
        jaout->MinBits = 0;
        jaout->MaxBits = 1000;
        jaout->ScaledMin = 0;
        jaout->ScaledMax = 100 * 256;
        TJ1939Panel panel(nullptr, &appl, 0);
        panel.RefreshChannels();
        TAnalogOutputGroup* outputs = panel.AnalogOutputs();
        QCOMPARE(outputs->Bar(3)->toolTip(), QStringLiteral("JAOUT3"));
        QVERIFY(outputs->Bar(3)->isEnabled());
        // Bar 2 has no channel behind it, so it is disabled and its scaled label hidden.
        QVERIFY(!outputs->Bar(2)->isEnabled());
        QVERIFY(outputs->ScaledLabel(2)->isHidden());
        panel.OutputChange(ctJAOUT, 3, 500);
        QTRY_COMPARE(outputs->Bar(3)->Value(), 500);
        QCOMPARE(outputs->Bar(3)->LitSegments(), 17);
        QCOMPARE(outputs->ScaledLabel(3)->text(), QStringLiteral("50"));
        // The controls name the host's channels (F2 and the links find them by it).
        QCOMPARE(ChannelTag(outputs->Bar(3)), MakeChannelId(ctJAOUT, mtGJF2, 0, 3));
        QCOMPARE(ChannelTag(panel.DigitalInputs()->Button(1)), MakeChannelId(ctJDIN, mtGJF2, 0, 1));

        // Posted J1939 inputs leave the panel as it is.
        auto* jain = AddJ1939Channel(appl, ctJAIN, 0, 0);
        jain->MaxBits = 1000;
        AddJ1939Channel(appl, ctJDIN, 0, 0);
        panel.RefreshChannels();
        // These values are read before posting JAIN and JDIN changes. After a 30 ms wait they must
        // be unchanged, because OutputChange does not move input controls.
        const int position = panel.AnalogInputs(0)->Slider(0)->value();
        const bool down = panel.DigitalInputs()->Button(0)->Down();
        panel.OutputChange(ctJAIN, 0, 700);
        panel.OutputChange(ctJDIN, 0, 1);
        QTest::qWait(30);
        QCOMPARE(panel.AnalogInputs(0)->Slider(0)->value(), position);
        QCOMPARE(panel.DigitalInputs()->Button(0)->Down(), down);
    }

    void OutputsReachTheDevicePanelThroughItsGjf2()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJF2, 2));
        TChannel* jgas = AddJ1939Channel(appl, ctJGAS, 2, 0);
        jgas->ScaledMin = 0;
        jgas->ScaledMax = 8000 * 256;
        AddJ1939Channel(appl, ctJDOUT, 2, 6);
        TGJF2Panel host(nullptr, &appl, 2);
        // Wire attaches the host panel to the bus and returns its engine expansion. The device
        // panel is added after that.
        TVEXAExpansion* module = bus_->Wire(host);
        QVERIFY(module);
        std::unique_ptr<TJ1939Panel> panel(host.AddJ1939Panel());
        QVERIFY(panel);
        host.RefreshChannels();
        panel->RefreshChannels();
        // ScaledMax of 8000×256 gives the bar a maximum of 8000.
        QCOMPARE(panel->EgasOutputs()->Bar(0)->Max(), 8000);
        // Engine gas on 2007 for the GJF2 at 2: (b1 + 256 b2) >> 3.
        bus_->master->SendFrame(2007, QByteArray::fromHex("0010270000"));
        QTRY_COMPARE(panel->EgasOutputs()->Bar(0)->Value(), (0x10 + 256 * 0x27) >> 3);
        QCOMPARE(host.EgasOutputs()->Bar(0)->Value(), 0);
        panel->OutputChange(ctJDOUT, 6, 1);
        QTRY_VERIFY(panel->DigitalOutputs()->Lamp(6)->Active());
        // The expansion is destroyed only while the bus thread is paused. The thread is then
        // resumed for the next case.
        bus_->thread->Pause();
        bus_->engine->DestroyExpansion(host.ModuleId());
        bus_->thread->Resume();
    }

    void AMovedAnalogInputGoesOutWithTheNextInputCommand_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("raw");
        QTest::addColumn<QByteArray>("data");
        // The standard rows store the value little-endian, with offset n putting its low byte at
        // byte n−1: offset 7 gives CD AB in bytes 6 and 7. In the bit row, 0xABC at bit offset 5
        // becomes 0xABC << 4 = 0xABC0, sent as C0 AB.
        QTest::newRow("1 byte") << true << 2 << 1 << 250 << 200 << QByteArray::fromHex("00C8000000000000");
        QTest::newRow("2 bytes") << true << 7 << 2 << 60000 << 0xABCD << QByteArray::fromHex("000000000000CDAB");
        QTest::newRow("4 bytes") << true << 1 << 3 << 100000 << 70000 << QByteArray::fromHex("7011010000000000");
        QTest::newRow("bits") << false << 5 << 12 << 4095 << 0xABC << QByteArray::fromHex("C0AB000000000000");
    }

    void AMovedAnalogInputGoesOutWithTheNextInputCommand()
    {
        QFETCH(bool, standard);
        QFETCH(int, offset);
        QFETCH(int, length);
        QFETCH(int, maximum);
        QFETCH(int, raw);
        QFETCH(QByteArray, data);
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJF2, 0));
        TChannel* jain = AddJ1939Channel(appl, ctJAIN, 0, 16);
        jain->J1939StdFormat = standard;
        jain->DataOffsetBits = uint32_t(offset);
        jain->DataLengthBits = uint32_t(length);
        jain->MinBits = 0;
        jain->MaxBits = uint32_t(maximum);
        TGJF2Panel host(nullptr, &appl, 0);
        auto* gjf2 = qobject_cast<TGJF2expansion*>(bus_->Wire(host));
        QVERIFY(gjf2);
        gjf2->SetApplication(&appl);
        std::unique_ptr<TJ1939Panel> panel(host.AddJ1939Panel());
        // The panel's input changes are forwarded to the expansion, so a moved slider reaches the
        // engine's inputs.
        panel->SetOnInputChange([gjf2](TChannelType kind, int index, int value, uint32_t field) {
            gjf2->SetInput(kind, index, value, field);
        });
        // Transmit entry 5 on CAN identifier 0x623 with the channel's J1939 identifier, activated.
        bus_->master->SendFrame(410, QByteArray::fromHex("5450C478FEF100"));
        bus_->master->SendFrame(410, QByteArray::fromHex("52000010"));
        // The case waits until transmit entry 5 is active, then checks that it carries CAN
        // identifier 0x623.
        QTRY_COMPARE(gjf2->TransmitEntry(5).Active, uint8_t(1));
        QCOMPARE(gjf2->TransmitEntry(5).Frame.ArbitrationId, 0x623u);
        panel->RefreshChannels();
        // JAIN 16 is row Q. Rows A–O hold numbers 0–14, so 16 is row 1 of the second box.
        TSliderInputGroup* box = panel->AnalogInputs(1);
        TSnapTrackBar* slider = box->Slider(1);
        QVERIFY(slider->isEnabled());
        QCOMPARE(box->Label(1)->text(), QStringLiteral("Q"));
        // The slider runs inverted, so the raw value is set as maximum + minimum − raw.
        slider->setValue(slider->maximum() + slider->minimum() - raw);
        // The measured value keeps only 16 signed bits: 0xABCD reads as −21555, and 70000 reads as
        // 70000 − 65536 = 4464.
        QCOMPARE(int(jain->MeasuredInt), int(int16_t(raw)));
        // Exactly one frame on 0x623 must answer the input command, carrying the row's eight
        // bytes.
        const auto frames = bus_->CommandAnswers(40, 0, 0x623, 1);
        QCOMPARE(frames.size(), size_t(1));
        QCOMPARE(frames[0].data, data);
        bus_->thread->Pause();
        bus_->engine->DestroyExpansion(host.ModuleId());
        bus_->thread->Resume();
    }

    void TheBlockHoldsTheFrameAndTwentyFourShortStates()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJF2, 0));
        TJ1939Panel panel(nullptr, &appl, 0);
        // Power and collapse are both set, so both leading bytes of the block are 1.
        panel.SetPower(true);
        panel.SetCollapsed(true);
        panel.AnalogInputs(1)->SetShortState(8, 2);
        const std::vector<uint8_t> block = Block(panel, folder_.filePath(QStringLiteral("j1939.iss")));
        // 7 + 24 × 4 = 103: seven leading bytes, then four per analog row. Row X is index 23,
        // which is 15 + 8.
        QCOMPARE(int(block.size()), 103);
        QCOMPARE(block[0], uint8_t(1));
        QCOMPARE(block[1], uint8_t(1));
        // Row X, the last.
        QCOMPARE(block[7 + 23 * 4], uint8_t(2));
        TJ1939Panel again(nullptr, &appl, 0);
        TSeqReader reader{std::span<const uint8_t>(block)};
        // Reading back must consume the block exactly and restore both the collapse and the one
        // short state.
        again.ReadSettings(reader, SettingsFormatVersion);
        QVERIFY(reader.AtEnd());
        QVERIFY(again.Collapsed());
        QCOMPARE(again.AnalogInputs(1)->ShortState(8), 2);
        QCOMPARE(again.AnalogInputs(0)->ShortState(0), 0);
    }

    void Dm1FromTheLampsSpnAndFmi()
    {
        CanTxFrame diag;
        diag.ArbitrationId = 0x6FE;
        diag.DataLength = 8;
        // The template frame sets identifier 0x6FE and eight data bytes, and sent diagnostics use
        // that identifier.
        TEngineDiagWindow window(*bus_->engine, diag);
        QCOMPARE(window.windowTitle(), QStringLiteral("Engine diagnostics"));
        QCOMPARE(window.edSPN->text(), QStringLiteral("0"));
        window.SetLampFlags(0x55);
        QCOMPARE(window.GetLampFlags(), uint8_t(0x55));
        window.SetSpn(520192);
        window.SetFmi(31);
        // The mark is taken before the click, so AwaitAnswer only sees the frame from this send.
        const size_t from = bus_->master->Mark();
        window.btnSend->click();
        const auto frame = bus_->master->AwaitAnswer(0x6FE, 5000, from);
        QVERIFY(frame);
        // Lamp flags 0x55 lead the frame. Clearing sends the same bytes with a leading 00, as
        // checked below.
        QCOMPARE(frame->data, QByteArray::fromHex("550000F0FF01FFFF"));
        // The tooltip reports the outcome of the last send.
        QCOMPARE(window.btnSend->toolTip(), QStringLiteral("Last send: success"));

        // Clear: the lamps off, the same SPN and FMI, its hint copied.
        const size_t cleared = bus_->master->Mark();
        window.btnClear->click();
        const auto off = bus_->master->AwaitAnswer(0x6FE, 5000, cleared);
        QVERIFY(off);
        QCOMPARE(off->data, QByteArray::fromHex("000000F0FF01FFFF"));
        QVERIFY(!window.cbMalfunction->isChecked());
        QCOMPARE(window.btnClear->toolTip(), window.btnSend->toolTip());

        // An empty edit names the field and sends nothing.
        window.edFMI->clear();
        const size_t empty = bus_->master->Mark();
        window.btnSend->click();
        // Validation runs before sending: the message names FMI, and 50 ms later no frame on 0x6FE
        // has followed the mark.
        QCOMPARE(interaction_->Texts(), std::vector<std::string>{"FMI is not valid."});
        QTest::qWait(50);
        QCOMPARE(bus_->master->Answers(0x6FE, empty).size(), size_t(0));
    }

    void EditsTakeDigitsWithinTheirLimitsAndSelectInTheLists()
    {
        CanTxFrame diag;
        TEngineDiagWindow window(*bus_->engine, diag);
        window.edSPN->setText(QStringLiteral("600000"));
        // A value that is too large loses its leading digit, so 600000 becomes 00000 and FMI 45
        // becomes 5. Non-digits are dropped, so 1a8 becomes 18. The list selection follows the
        // edit, and each item's data holds its SPN.
        QCOMPARE(window.edSPN->text(), QStringLiteral("00000"));
        window.edSPN->setText(QStringLiteral("1a8"));
        QCOMPARE(window.edSPN->text(), QStringLiteral("18"));
        QCOMPARE(window.lbSPN->currentItem()->data(Qt::UserRole).toUInt(), 18u);
        QCOMPARE(window.lbSPN->currentItem()->text(), QStringLiteral("18 Extended Range Fuel Pressure"));
        window.edSPN->setText(QStringLiteral("17"));
        // 17 is unassigned: the nearest smaller is selected.
        QCOMPARE(window.lbSPN->currentItem()->data(Qt::UserRole).toUInt(), 16u);
        window.edSPN->setText(QStringLiteral("5"));
        // 5 lies below 16, the first named SPN, so nothing is selected.
        QVERIFY(!window.lbSPN->currentItem());
        window.edSPN->setText(QStringLiteral("2005"));
        QCOMPARE(window.lbSPN->currentItem()->text(), QStringLiteral("2005 Source address #5"));
        // Every named SPN of the table and the 256 source addresses.
        QCOMPARE(window.lbSPN->count(), 1389 + 256);
        QCOMPARE(window.lbSPN->item(0)->text(),
                 QStringLiteral("16 Engine Fuel Filter (suction side) Differential Pressure"));
        window.edFMI->setText(QStringLiteral("45"));
        QCOMPARE(window.edFMI->text(), QStringLiteral("5"));
        QCOMPARE(window.lbFMI->currentItem()->text(), QStringLiteral("5 Current below normal"));
        QCOMPARE(window.lbFMI->count(), 32);
        window.edFMI->clear();
        // Clearing the FMI edit also clears its list selection.
        QVERIFY(!window.lbFMI->currentItem());

        // A click on a list item writes its number.
        window.lbSPN->setCurrentRow(0);
        // itemClicked is emitted by hand, because setCurrentRow alone does not emit it.
        emit window.lbSPN->itemClicked(window.lbSPN->currentItem());
        QCOMPARE(window.edSPN->text(), QStringLiteral("16"));
        QCOMPARE(TEngineDiagWindow::GetSpnName(190), std::string("Engine Speed"));
        // GetSpnName is static, and a number missing from the table gives "Unassigned".
        QCOMPARE(TEngineDiagWindow::GetSpnName(1710), std::string("Unassigned"));
    }

    void WithoutATemplateTheMasterIsRestartedOnOk()
    {
        // A default-constructed frame serves as no template. Sending then asks first, with No and
        // OK buttons.
        CanTxFrame none;
        {
            TEngineDiagWindow window(*bus_->engine, none);
            // The answer is scripted before the click that raises the box.
            interaction_->answers = {mrNo};
            const size_t from = bus_->master->Mark();
            window.btnSend->click();
            QCOMPARE(interaction_->boxes.size(), size_t(1));
            QCOMPARE(interaction_->boxes[0].Buttons, unsigned(mbNo | mbOK));
            // After No, 50 ms pass with no frame on identifier 0 after the mark.
            QTest::qWait(50);
            QCOMPARE(bus_->master->Answers(0, from).size(), size_t(0));
        }
        TEngineDiagWindow window(*bus_->engine, none);
        interaction_->answers = {mrOk};
        const size_t from = bus_->master->Mark();
        window.btnSend->click();
        // After OK, a frame goes to identifier 0 with the same bytes the main window case expects
        // on a master restart, and the dialog is accepted.
        const auto reset = bus_->master->AwaitAnswer(0, 5000, from);
        QVERIFY(reset);
        QCOMPARE(reset->data, QByteArray::fromHex("5E0003"));
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    void EscapeClosesWithOk()
    {
        CanTxFrame diag;
        TEngineDiagWindow window(*bus_->engine, diag);
        window.show();
        // Escape accepts the dialog rather than rejecting it, and hides the window.
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(!window.isVisible());
    }

private:
    std::unique_ptr<test::TPanelBus> bus_;
    std::unique_ptr<ScriptedUserInteraction> interaction_;
    QTemporaryDir folder_;
};

int main(int argc, char** argv)
{
    // The offscreen platform must be set before QApplication exists, so the widgets need no
    // display. Logging from the canbus plugins is switched off.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.canbus.plugins.*=false"));
    J1939PanelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "J1939PanelTest.moc"
