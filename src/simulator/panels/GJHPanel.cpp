/*
 * Builds the panel of a GJH as a single row: spring-loadable voltage inputs, then digital inputs
 * eight to a line. It hides every module error item of the base menu and appends four of its own,
 * each flipping a byte and reporting it as module flag 9, 10, 11 or 12. ResetErrors clears those
 * four bytes and sends each flag as off. The settings block extends the base frame with each
 * voltage row's short state and spring loading, followed by the digital inputs' momentary states.
 */
#include "simulator/panels/GJHPanel.h"

#include "model/ModuleTypes.h"
#include "simulator/controls/SnapTrackBar.h"
#include "simulator/panels/DigitalInputGroup.h"
#include "simulator/panels/ModelPanelSteps.h"
#include "simulator/panels/PanelSettings.h"
#include "simulator/panels/SliderInputGroup.h"

#include <QAction>
#include <QMenu>

namespace vexa::sim {

namespace {

// The version from which the blocks hold the sliders' spring loading.
constexpr int SpringingVersion = 104;

} // namespace

TGJHPanel::TGJHPanel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t ModuleNumber)
    : TModulePanel(Owner, ApplInfo, mtGJH, ModuleNumber)
{
    // miVrefBError is not listed because the base constructor already hides it.
    for (QAction* item : {miTemperatureError, miVrefError, miBatError, miAddressError, miSoftwareError})
        item->setVisible(false);
    // The byte is captured by reference; it is a member of this panel, and the connection's
    // context is the panel, so the reference outlives every run of the slot.
    const auto remoteItem = [this](const char* caption, uint8_t& byte, uint8_t flag) {
        QAction* item = ModuleMenu()->addAction(QString::fromLatin1(caption));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, &byte, flag] {
            byte = byte ? 0 : 1;
            SetErrorFlag(ModuleItself, 0, byte, flag);
        });
        return item;
    };
    miRadioError = remoteItem("Radio error", RadioError, 9);
    miEmergencyStop = remoteItem("Emergency stop", EmergencyStop, 10);
    miBatteryLow = remoteItem("Battery low", BatteryLow, 11);
    miRemoteAddressError = remoteItem("Address error", RemoteAddressError, 12);
    // Runs beside the base's ModuleMenuPopup on the same menu and refreshes the four added check
    // marks.
    connect(ModuleMenu(), &QMenu::aboutToShow, this, [this] {
        miRadioError->setChecked(RadioError != 0);
        miEmergencyStop->setChecked(EmergencyStop != 0);
        miBatteryLow->setChecked(BatteryLow != 0);
        miRemoteAddressError->setChecked(RemoteAddressError != 0);
    });
    int x = HeaderOffset;
    AddVoltageInputs(x, true);
    AddDigitalInputs(x, 8, 0);
    SetLayoutWidth(x);
    SetFocusCaption(VoltageInputs(), FocusedVoltageCaption);
    SetFocusCaption(DigitalInputs(), FocusedDigitalCaption);
    FollowCollapse(VoltageInputs());
    FollowCollapse(DigitalInputs());
}

void TGJHPanel::ResetErrors()
{
    TModulePanel::ResetErrors();
    RadioError = 0;
    EmergencyStop = 0;
    BatteryLow = 0;
    RemoteAddressError = 0;
    for (uint8_t flag : {9, 10, 11, 12})
        SetErrorFlag(ModuleItself, 0, 0, flag);
}

void TGJHPanel::ReadSettings(TSeqReader& Reader, int FormatVersion)
{
    TModulePanel::ReadSettings(Reader, FormatVersion);
    TSliderInputGroup& inputs = *VoltageInputs();
    for (int i = 0; i < inputs.RowCount(); ++i) {
        // Per row: a 32-bit short state, then, from format 104, a springing byte. Four rows take
        // 16 bytes in a format-103 block and 20 in a later one.
        inputs.SetShortState(i, ReadInt32(Reader));
        // Older blocks do not hold the spring loading.
        if (FormatVersion >= SpringingVersion)
            inputs.Slider(i)->SetSpringing(ReadByte(Reader) != 0);
    }
    ReadMomentary(Reader, *DigitalInputs());
}

void TGJHPanel::WriteSettings(TFileWriter& Writer)
{
    TModulePanel::WriteSettings(Writer);
    const TSliderInputGroup& inputs = *VoltageInputs();
    for (int i = 0; i < inputs.RowCount(); ++i) {
        WriteInt32(Writer, inputs.ShortState(i));
        // The springing byte is always written, so a written block reads back correctly only with
        // a FormatVersion of at least 104.
        WriteByte(Writer, inputs.Slider(i)->Springing() ? 1 : 0);
    }
    WriteMomentary(Writer, *DigitalInputs());
}

} // namespace vexa::sim
