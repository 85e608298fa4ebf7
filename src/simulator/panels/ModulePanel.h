#pragma once
// The on-screen face of one simulated module: a title bar with the power and
// status lamps and the module's caption, the module menu (power and injected
// module errors), the status LED's blink code, collapsing and focus, and the
// frame's bytes of the settings block. Model panels add their channel groups.
//
// The panel never talks to the bus: inputs, error flags and power leave it
// through the references the main window points at the simulated module;
// outputs arrive through OutputChange, which only queues them for the
// window's thread.

#include "desktop/CanvasPanel.h"
#include "model/ChannelKinds.h"
#include "model/Identities.h"
#include "simulator/controls/Led.h"
#include "simulator/links/PanelLinks.h"

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QContextMenuEvent;
class QGroupBox;
class QLabel;
class QMenu;
class QTimer;

namespace vexa {
class TApplInfo;
class TFileWriter;
class TSeqReader;
} // namespace vexa

namespace vexa::sim {

class TExcelCell;
class TSliderInputGroup;
class TDigitalInputGroup;
class TCurrentOutputGroup;
class TDigitalOutputGroup;
class TPwmOutputGroup;
class TEgasOutputGroup;

// The kind that stands for the module itself in SetErrorFlag.
inline constexpr TChannelType ModuleItself = ctNone;
inline constexpr int CollapsedHeight = 21;
inline constexpr int ExpandedHeight = 152;
inline constexpr int TallExpandedHeight = 280;
inline constexpr int DeviceExpandedHeight = 408;
// Bytes of the frame at the start of every panel's settings block.
inline constexpr int FrameSettingsSize = 7;
// The height of an expanded panel: the two-row models 280, a J1939 device
// panel (module number above 3) 408, every other panel 152.
int ExpandedHeightOf(uint8_t ModuleType, uint8_t ModuleNumber);
// The format version of the settings blocks this program writes (1.04).
inline constexpr int SettingsFormatVersion = 104;

class TModulePanel : public TCanvasPanel {
    Q_OBJECT

public:
    using TPowerChangeEvent = std::function<void(bool Powered)>;
    using TStatusTextEvent = std::function<void(QWidget* Sender, const QString& Text)>;
    using TInputChangeEvent = std::function<void(TChannelType Kind, int Index, int Value, uint32_t J1939Field)>;
    using TErrorFlagEvent = std::function<void(TChannelType Kind, int Index, uint8_t On, uint8_t Flag)>;

    TModulePanel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t ModuleType, uint8_t ModuleNumber);
    ~TModulePanel() override;

    uint8_t ModuleNumber() const { return FModuleNumber; }
    uint8_t ModuleType() const { return FModuleType; }
    // The module number of the channels the panel shows (the J1939 device
    // panel shows its host's).
    virtual uint8_t ChannelModuleNumber() const { return FModuleNumber; }
    TModuleId ModuleId() const { return MakeModuleId(FModuleType, FModuleNumber); }
    TApplInfo* ApplInfo() const { return FApplInfo; }
    int LayoutWidth() const { return FLayoutWidth; }

    bool Powered() const { return FPowered; }
    void SetPower(bool Powered);
    bool Collapsed() const { return FCollapsed; }
    virtual void SetCollapsed(bool Collapsed);
    bool Active() const { return FActive; }

    uint16_t ErrorFlags() const { return FErrorFlags; }
    uint8_t Severity() const { return FSeverity; }
    int32_t BlinkCount() const { return FBlinkCount; }
    // Hands the flag to the module first (always), then updates the status LED.
    virtual void SetErrorFlag(TChannelType Kind, int Index, uint8_t On, uint8_t Flag);
    // The module's communication timeout, shown as the CAN error flag.
    void ShowTimeout(bool On);

    // Called from any thread: queues the value for the window's thread.
    void OutputChange(TChannelType ChType, uint8_t ChNo, int Value);
    // Re-reads the application's channels.
    virtual void RefreshChannels();
    // Clears every injected error.
    virtual void ResetErrors();
    // Shows and focuses the control of a channel; the window that holds the
    // panel, or null when the panel has no control for it.
    virtual QWidget* FocusChannel(TChannelId ChannelId);
    // The kind of the channel whose control is, or holds, Control; false
    // when Control belongs to no channel of this panel.
    bool ChannelKindOfControl(const QWidget* Control, TChannelType& Kind) const;

    // The panel's block of a settings block; short reads and writes raise.
    // FormatVersion: the block's version times 100 (1.04 is 104).
    virtual void ReadSettings(TSeqReader& Reader, int FormatVersion);
    virtual void WriteSettings(TFileWriter& Writer);

    void SetOnPowerChange(TPowerChangeEvent Value) { FOnPowerChange = std::move(Value); }
    void SetOnStatusText(TStatusTextEvent Value) { FOnStatusText = std::move(Value); }
    void SetOnInputChange(TInputChangeEvent Value) { FOnInputChange = std::move(Value); }
    void SetOnErrorFlag(TErrorFlagEvent Value) { FOnErrorFlag = std::move(Value); }

    // Spreadsheet links (ModulePanelLinks.cpp): the positions of the rows'
    // links, where a position's record is found, and where cell values go.
    using TExcelWriteEvent = std::function<void(int Row, int Column, float Value)>;
    using TLinkLookup = std::function<TExcelCell*(int Position)>;
    TPanelLinks Links;
    void SetOnExcelWrite(TExcelWriteEvent Value) { FOnExcelWrite = std::move(Value); }
    void SetLinkLookup(TLinkLookup Value) { FLinkLookup = std::move(Value); }
    TExcelCell* FindLink(TChannelType Kind, int Index) const;
    // One cycle of an integrating output (on the window's thread).
    void Integrate(TChannelType ChType, int ChNo, int Value);
    // The row's hints name its link; its label is bold while it has one.
    void UpdateChannelHints(TChannelType Kind, int Index);
    void UpdateAllChannelHints();

    // Parts of the frame, for the model panels and tests.
    TLed* PowerLed() const { return FPowerLed; }
    TLed* StatusLed() const { return FStatusLed; }
    QLabel* CaptionLabel() const { return FCaptionLabel; }
    QMenu* ModuleMenu() const { return FModuleMenu; }
    QTimer* StatusTimer() const { return FStatusTimer; }
    QAction* miEnabled = nullptr;
    QAction* miTemperatureError = nullptr;
    QAction* miVrefError = nullptr;
    QAction* miVrefBError = nullptr;
    QAction* miBatError = nullptr;
    QAction* miAddressError = nullptr;
    QAction* miSoftwareError = nullptr;

    // The module error bytes (0 or 1) the menu injects.
    uint8_t TemperatureError = 0;
    uint8_t VrefError = 0;
    uint8_t VrefBError = 0;
    uint8_t BatError = 0;
    uint8_t AddressError = 0;
    uint8_t SoftwareError = 0;
    // The fault state of each current-output pair.
    uint8_t Overload[6] = {};
    uint8_t OpenLoad[6] = {};

    static constexpr int HeaderOffset = 4;

    // The channel groups hand their changes on through these.
    // The hint of a channel control goes to the status bar while it has the focus.
    void StatusText(QWidget* Sender, const QString& Text);
    void InputChange(TChannelType Kind, int Index, int Value, uint32_t J1939Field = 0);

    // The channel groups the model panel added (null when absent).
    TSliderInputGroup* VoltageInputs() const { return FVoltageInputs; }
    TSliderInputGroup* FrequencyInputs() const { return FFrequencyInputs; }
    TSliderInputGroup* DirectionInputs() const { return FDirectionInputs; }
    TDigitalInputGroup* DigitalInputs() const { return FDigitalInputs; }
    TCurrentOutputGroup* CurrentOutputs() const { return FCurrentOutputs; }
    TDigitalOutputGroup* DigitalOutputs() const { return FDigitalOutputs; }
    TPwmOutputGroup* PwmOutputs() const { return FPwmOutputs; }
    TEgasOutputGroup* EgasOutputs() const { return FEgasOutputs; }

signals:
    // Queued to the window's thread by OutputChange.
    void OutputQueued(int ChType, int ChNo, int Value);

protected:
    // A channel group shows an output or a moved input of its kind; kinds
    // the panel has no group for are ignored.
    virtual void ShowOutput(TChannelType Kind, int Index, int Value);
    // The control of a channel (index by output pair for COUT and DOUT).
    virtual QWidget* ChannelControl(TChannelType Kind, int Index) const;
    virtual void PanelEnter();
    virtual void PanelExit();
    void SetLayoutWidth(int Value) { FLayoutWidth = Value; }
    // A box that is disabled while the panel is collapsed.
    void FollowCollapse(QWidget* Box);
    // A box whose caption reads FocusedCaption while the panel holds the focus.
    void SetFocusCaption(QGroupBox* Box, const QString& FocusedCaption);
    // Group builders: each appends its box at X (top 24 + 128 * Row) and
    // advances X by the box's width + 4.
    void AddVoltageInputs(int& X, bool SpringLoadable = false);
    void AddFrequencyInputs(int& X);
    void AddDirectionInputs(int& X);
    // The first PerLine buttons form the upper line.
    void AddDigitalInputs(int& X, int PerLine, int Row, TChannelType Kind = ctDIN);
    void AddCurrentOutputs(int& X, int Row);
    void AddDigitalOutputs(int& X, int Row, TChannelType Kind = ctDOUT);
    void AddPwmOutputs(int& X, int Row);
    void AddEgasOutputs(int& X, int Row, TChannelType Kind = ctEGAS);
    // Appends a box at X (top 24 + 128 * Row) and advances X by its width + 4.
    void PlaceGroup(QWidget* Group, int& X, int Row);
    TLedColors RestingColour() const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The module menu opens on the panel's own surface, its title bar,
    // caption and lamps only.
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsModuleMenuPlace(const QContextMenuEvent& event) const;
    void ModuleMenuPopup();
    void StatusTimerTick();
    void ToggleModuleError(uint8_t& Byte, uint8_t Flag);
    void ApplyModuleErrors();
    void OnOutputQueued(int ChType, int ChNo, int Value);

    TApplInfo* FApplInfo;
    uint8_t FModuleType;
    uint8_t FModuleNumber;
    QTimer* FStatusTimer;
    uint16_t FErrorFlags = 0;
    uint8_t FSeverity = 0;
    int32_t FBlinkCount = 0;
    QMenu* FModuleMenu;
    TLed* FPowerLed;
    TLed* FStatusLed;
    QLabel* FCaptionLabel;
    bool FCollapsed = false;
    bool FPowered = false;
    bool FActive = false;
    int FLayoutWidth = 0;
    TPowerChangeEvent FOnPowerChange;
    TStatusTextEvent FOnStatusText;
    TInputChangeEvent FOnInputChange;
    TErrorFlagEvent FOnErrorFlag;
    TExcelWriteEvent FOnExcelWrite;
    TLinkLookup FLinkLookup;
    std::vector<QWidget*> RowControls(TChannelType Kind, int Index) const;
    void ExcelOutput(TChannelType Kind, int Index, int Value);
    void ExcelInputOutput(TChannelType Kind, int Index, int Value);
    void ShowFocusCaptions(bool Focused);
    void FocusMoved(QWidget* Now);

    struct TFocusCaption {
        QGroupBox* Box;
        QString Focused;
        QString Normal;
    };
    QMetaObject::Connection FFocusWatch;
    std::vector<QWidget*> FCollapsingBoxes;
    std::vector<TFocusCaption> FFocusCaptions;

    TSliderInputGroup* FVoltageInputs = nullptr;
    TSliderInputGroup* FFrequencyInputs = nullptr;
    TSliderInputGroup* FDirectionInputs = nullptr;
    TDigitalInputGroup* FDigitalInputs = nullptr;
    TCurrentOutputGroup* FCurrentOutputs = nullptr;
    TDigitalOutputGroup* FDigitalOutputs = nullptr;
    TPwmOutputGroup* FPwmOutputs = nullptr;
    TEgasOutputGroup* FEgasOutputs = nullptr;
};

} // namespace vexa::sim
