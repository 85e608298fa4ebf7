/*
 * Base of every module panel: a header with a power LED, a status LED and a caption; a module menu
 * of enable and error toggles; and helpers that place input and output groups in rows. Error bits
 * enter through SetErrorFlag, which keeps a 16-bit flag set, asks ChooseStatus for a severity and
 * recolours the status LED. A timer started by SetPower blinks that LED through NextBlink.
 * OutputChange emits a signal queued to the panel itself, and ShowOutput dispatches each output to
 * the group of its kind. The settings frame holds power, collapse and five module error bytes,
 * which RefreshChannels passes on through ApplyModuleErrors.
 */
#include "simulator/panels/ModulePanel.h"

#include "model/ApplInfo.h"
#include "model/FileWriter.h"
#include "model/MaxChannels.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/SeqReader.h"
#include "simulator/controls/SnapTrackBar.h"
#include "simulator/panels/StatusCode.h"
#include "simulator/controls/DoubleLedPanel.h"
#include "simulator/controls/Led.h"
#include "simulator/controls/LedButton.h"
#include "simulator/controls/LedPanel.h"
#include "simulator/panels/CurrentOutputGroup.h"
#include "simulator/panels/DigitalInputGroup.h"
#include "simulator/panels/DigitalOutputGroup.h"
#include "simulator/panels/EgasOutputGroup.h"
#include "simulator/panels/PwmOutputGroup.h"
#include "simulator/panels/SliderInputGroup.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace vexa::sim {

int ExpandedHeightOf(uint8_t ModuleType, uint8_t ModuleNumber)
{
    // For WYK8 and GJF2 the number picks the height: below 4 tall, 4 and above (such as a J1939
    // device panel, host + 4) the device height.
    if (ModuleType == mtWYK8 || ModuleType == mtGJF2)
        return ModuleNumber < 4 ? TallExpandedHeight : DeviceExpandedHeight;
    return ExpandedHeight;
}

TModulePanel::TModulePanel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t ModuleType, uint8_t ModuleNumber)
    : TCanvasPanel(Owner), FApplInfo(ApplInfo), FModuleType(ModuleType), FModuleNumber(ModuleNumber),
      FStatusTimer(new QTimer(this)), FModuleMenu(new QMenu), FPowerLed(new TLed(this)),
      FStatusLed(new TLed(this)), FCaptionLabel(new QLabel(this))
{
    SetBevelOuter(bvNone);
    SetCaption(QString());
    setFixedHeight(ExpandedHeightOf(ModuleType, ModuleNumber));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(9);
    setFont(tahoma);
    setFocusPolicy(Qt::ClickFocus);

    // The interval changes on every tick; the timer runs only while powered.
    FStatusTimer->setInterval(RestInterval);
    connect(FStatusTimer, &QTimer::timeout, this, &TModulePanel::StatusTimerTick);

    FPowerLed->setGeometry(HeaderOffset + 7, 7, 12, 6);
    FPowerLed->SetLedColor(lcGreen);
    FStatusLed->setGeometry(HeaderOffset + 22, 7, 12, 6);
    FStatusLed->SetLedColor(RestingColour());

    QFont bold = font();
    bold.setBold(true);
    FCaptionLabel->setFont(bold);
    FCaptionLabel->setAttribute(Qt::WA_TranslucentBackground);
    FCaptionLabel->move(HeaderOffset + 42, 5);
    FCaptionLabel->adjustSize();

    miEnabled = FModuleMenu->addAction(QStringLiteral("Enabled"));
    miEnabled->setCheckable(true);
    miEnabled->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // Flips power; SetPower also updates both LEDs and the timer.
    connect(miEnabled, &QAction::triggered, this, [this] { SetPower(!FPowered); });
    FModuleMenu->addSeparator();
    // Each item flips a module error byte held by reference and reports it under its status flag
    // number.
    const auto errorItem = [this](const char* caption, uint8_t& byte, uint8_t flag) {
        QAction* item = FModuleMenu->addAction(QString::fromLatin1(caption));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, &byte, flag] { ToggleModuleError(byte, flag); });
        return item;
    };
    miTemperatureError = errorItem("Temperature error", TemperatureError, 5);
    miVrefError = errorItem("VREF error", VrefError, 3);
    miVrefBError = errorItem("VREF-B error", VrefBError, 13);
    // Hidden here; a subclass that uses VREF-B must show it.
    miVrefBError->setVisible(false);
    miBatError = errorItem("+BAT error", BatError, 4);
    miAddressError = errorItem("Address error", AddressError, 7);
    miSoftwareError = errorItem("Software error", SoftwareError, 8);
    connect(FModuleMenu, &QMenu::aboutToShow, this, &TModulePanel::ModuleMenuPopup);

    // Clicks on these header widgets reach eventFilter, which focuses or collapses the panel.
    for (QWidget* header : {static_cast<QWidget*>(FPowerLed), static_cast<QWidget*>(FStatusLed),
                            static_cast<QWidget*>(FCaptionLabel)})
        header->installEventFilter(this);

    // Kept so that the destructor can end it before the children go.
    FFocusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusMoved(now); });

    // Outputs reach the panel's thread in order, one queued call per change.
    connect(this, &TModulePanel::OutputQueued, this, &TModulePanel::OnOutputQueued, Qt::QueuedConnection);
}

TModulePanel::~TModulePanel()
{
    // The focus leaves the controls while they are destroyed: nothing to show then.
    disconnect(FFocusWatch);
    // The menu was created without a parent, so it is deleted here.
    delete FModuleMenu;
}

TLedColors TModulePanel::RestingColour() const
{
    return FModuleType == mtGJA || FModuleType == mtGJE ? lcGreen : lcYellow;
}

void TModulePanel::SetPower(bool Powered)
{
    // The status LED's active state follows power; blinking starts with the timer.
    FPowered = Powered;
    FStatusLed->SetActive(Powered);
    FPowerLed->SetActive(Powered);
    FPowerLed->setToolTip(Powered ? QStringLiteral("Power: On") : QStringLiteral("Power: Off"));
    FStatusLed->setToolTip(Powered ? QStringLiteral("Status: Normal") : QStringLiteral("Status: Off"));
    if (Powered)
        FStatusTimer->start();
    else
        FStatusTimer->stop();
    // The owner learns of the change after the LEDs are set.
    if (FOnPowerChange)
        FOnPowerChange(Powered);
}

void TModulePanel::SetCollapsed(bool Collapsed)
{
    // A repeated call changes nothing, which leaves the focus where it is.
    if (Collapsed == FCollapsed)
        return;
    FCollapsed = Collapsed;
    // A control of the panel that held the focus goes out of reach: the panel
    // itself takes the focus over, so that it stays the one the keys act on.
    if (Collapsed) {
        const QWidget* focused = window()->focusWidget();
        if (focused && isAncestorOf(focused))
            setFocus(Qt::OtherFocusReason);
    }
    setFixedHeight(Collapsed ? CollapsedHeight : ExpandedHeightOf(FModuleType, FModuleNumber));
    // The boxes registered through FollowCollapse are disabled while the panel is collapsed.
    for (QWidget* box : FCollapsingBoxes)
        box->setEnabled(!Collapsed);
}

void TModulePanel::FollowCollapse(QWidget* Box) { FCollapsingBoxes.push_back(Box); }

void TModulePanel::SetFocusCaption(QGroupBox* Box, const QString& FocusedCaption)
{
    // The title at registration becomes the normal caption, so a title set later is overwritten at
    // the next focus change.
    FFocusCaptions.push_back({Box, FocusedCaption, Box->title()});
}

void TModulePanel::ShowFocusCaptions(bool Focused)
{
    for (const TFocusCaption& caption : FFocusCaptions)
        caption.Box->setTitle(Focused ? caption.Focused : caption.Normal);
}

void TModulePanel::SetErrorFlag(TChannelType Kind, int Index, uint8_t On, uint8_t Flag)
{
    // The listener hears every call, even one that changes no bit or has a flag beyond the status
    // set.
    if (FOnErrorFlag)
        FOnErrorFlag(Kind, Index, On, Flag);
    if (Flag >= StatusFlagCount)
        return;
    // Flags 1 and 2 summarise the six pairs' overload or open-load bytes: the flag is on while any
    // pair has a fault, whatever On says.
    if (Flag == 1 || Flag == 2) {
        const uint8_t* faults = Flag == 1 ? Overload : OpenLoad;
        On = 0;
        for (int pair = 0; pair < 6; ++pair)
            if (faults[pair])
                On = 1;
    }
    const uint16_t bit = uint16_t(1u << Flag);
    // An unchanged bit returns here, so repeated reports do not restart the blinking.
    if (((FErrorFlags & bit) != 0) == (On != 0))
        return;
    FErrorFlags = On ? uint16_t(FErrorFlags | bit) : uint16_t(FErrorFlags & ~bit);
    // Flag 5 on sets bit 0x20. ChooseStatus then picks, from the whole set, the severity and the
    // flag that the hint names.
    const TStatusChoice choice = ChooseStatus(FModuleType, FErrorFlags);
    FSeverity = choice.Severity;
    switch (ColourOfSeverity(FSeverity)) {
    case TStatusColour::Warning:
        FStatusLed->SetLedColor(lcYellow);
        break;
    case TStatusColour::Error:
        FStatusLed->SetLedColor(lcRed);
        break;
    case TStatusColour::Rest:
        FStatusLed->SetLedColor(RestingColour());
        break;
    }
    // Each change restarts the blink pattern for the new severity.
    FBlinkCount = StartingBlinkCount(FSeverity);
    FStatusLed->setToolTip(QString::fromLatin1(StatusHint(choice.Flag)));
    // Lit and dark again: the LED takes the new colour at once.
    FStatusLed->SetActive(true);
    FStatusLed->SetActive(false);
}

void TModulePanel::ShowTimeout(bool On) { SetErrorFlag(ModuleItself, 0, On ? 1 : 0, 6); }

void TModulePanel::StatusTimerTick()
{
    // NextBlink gives the next lit state and how long it lasts.
    const TBlinkStep step = NextBlink(FSeverity, FBlinkCount, FStatusLed->Active());
    FStatusTimer->setInterval(step.Interval);
    FStatusLed->SetActive(step.Lit);
}

void TModulePanel::ModuleMenuPopup()
{
    miEnabled->setChecked(FPowered);
    miTemperatureError->setChecked(TemperatureError != 0);
    miVrefError->setChecked(VrefError != 0);
    miVrefBError->setChecked(VrefBError != 0);
    miBatError->setChecked(BatError != 0);
    miAddressError->setChecked(AddressError != 0);
    miSoftwareError->setChecked(SoftwareError != 0);
}

void TModulePanel::ToggleModuleError(uint8_t& Byte, uint8_t Flag)
{
    Byte = Byte ? 0 : 1;
    SetErrorFlag(ModuleItself, 0, Byte, Flag);
}

void TModulePanel::ApplyModuleErrors()
{
    // Every byte is sent again; only bits that differ from the flag set change the LED.
    SetErrorFlag(ModuleItself, 0, TemperatureError, 5);
    SetErrorFlag(ModuleItself, 0, VrefError, 3);
    SetErrorFlag(ModuleItself, 0, VrefBError, 13);
    SetErrorFlag(ModuleItself, 0, BatError, 4);
    SetErrorFlag(ModuleItself, 0, AddressError, 7);
    SetErrorFlag(ModuleItself, 0, SoftwareError, 8);
}

void TModulePanel::RefreshChannels()
{
    if (FApplInfo) {
        // The caption changes only when the application has the module; otherwise it keeps its
        // text.
        if (const TModule* module = FApplInfo->FindModule(ModuleId())) {
            FCaptionLabel->setText(QString::fromStdString(module->GetFullCaption()));
            FCaptionLabel->adjustSize();
        }
    }
    ApplyModuleErrors();
    if (FVoltageInputs)
        FVoltageInputs->Refresh();
    if (FFrequencyInputs)
        FFrequencyInputs->Refresh();
    if (FDigitalInputs)
        FDigitalInputs->Refresh();
    if (FDirectionInputs)
        FDirectionInputs->Refresh();
    if (FCurrentOutputs)
        FCurrentOutputs->Refresh();
    if (FDigitalOutputs)
        FDigitalOutputs->Refresh();
    if (FPwmOutputs)
        FPwmOutputs->Refresh();
    if (FEgasOutputs)
        FEgasOutputs->Refresh();
    // Runs last, after every group has refreshed its rows.
    UpdateAllChannelHints();
}

void TModulePanel::ResetErrors()
{
    TemperatureError = 0;
    VrefError = 0;
    VrefBError = 0;
    BatError = 0;
    AddressError = 0;
    SoftwareError = 0;
    ApplyModuleErrors();
}

void TModulePanel::OutputChange(TChannelType ChType, uint8_t ChNo, int Value)
{
    // May be called from any thread: the queued connection made in the constructor later runs
    // OnOutputQueued on the panel's thread, one call per change, in order.
    emit OutputQueued(int(ChType), int(ChNo), Value);
}

void TModulePanel::OnOutputQueued(int ChType, int ChNo, int Value)
{
    // The kind is masked to 7 bits and the number to 8 before dispatch; the spreadsheet record
    // follows the display.
    ShowOutput(TChannelType(ChType & 0x7F), ChNo & 0xFF, Value);
    ExcelOutput(TChannelType(ChType & 0x7F), ChNo & 0xFF, Value);
}

namespace {

// Group rows start 24 pixels down and are 128 apart, so row 2 is at y = 280.
constexpr int GroupTop = 24;
constexpr int GroupRowHeight = 128;
constexpr int GroupGap = 4;

} // namespace

void TModulePanel::PlaceGroup(QWidget* Group, int& X, int Row)
{
    Group->move(X, GroupTop + GroupRowHeight * Row);
    // The cursor moves past the group and a 4-pixel gap, so the next group follows it.
    X += Group->width() + GroupGap;
}

void TModulePanel::AddVoltageInputs(int& X, bool SpringLoadable)
{
    FVoltageInputs = new TSliderInputGroup(*this, ctVIN, this, SpringLoadable);
    PlaceGroup(FVoltageInputs, X, 0);
}

void TModulePanel::AddFrequencyInputs(int& X)
{
    FFrequencyInputs = new TSliderInputGroup(*this, ctFIN, this);
    PlaceGroup(FFrequencyInputs, X, 0);
}

void TModulePanel::AddDirectionInputs(int& X)
{
    FDirectionInputs = new TSliderInputGroup(*this, ctDAC, this);
    PlaceGroup(FDirectionInputs, X, 0);
}

void TModulePanel::AddDigitalInputs(int& X, int PerLine, int Row, TChannelType Kind)
{
    FDigitalInputs = new TDigitalInputGroup(*this, PerLine, this, Kind);
    PlaceGroup(FDigitalInputs, X, Row);
}

void TModulePanel::AddCurrentOutputs(int& X, int Row)
{
    FCurrentOutputs = new TCurrentOutputGroup(*this, this);
    PlaceGroup(FCurrentOutputs, X, Row);
}

void TModulePanel::AddDigitalOutputs(int& X, int Row, TChannelType Kind)
{
    FDigitalOutputs = new TDigitalOutputGroup(*this, this, Kind);
    PlaceGroup(FDigitalOutputs, X, Row);
}

void TModulePanel::AddPwmOutputs(int& X, int Row)
{
    FPwmOutputs = new TPwmOutputGroup(*this, this);
    PlaceGroup(FPwmOutputs, X, Row);
}

void TModulePanel::AddEgasOutputs(int& X, int Row, TChannelType Kind)
{
    FEgasOutputs = new TEgasOutputGroup(*this, this, Kind);
    PlaceGroup(FEgasOutputs, X, Row);
}

void TModulePanel::ShowOutput(TChannelType Kind, int Index, int Value)
{
    // A kind without a group, or whose group was never added, is ignored.
    switch (Kind) {
    case ctVIN:
        if (FVoltageInputs)
            FVoltageInputs->ShowValue(Index, Value);
        break;
    case ctFIN:
        if (FFrequencyInputs)
            FFrequencyInputs->ShowValue(Index, Value);
        break;
    case ctDIN:
        if (FDigitalInputs)
            FDigitalInputs->ShowValue(Index, Value);
        break;
    case ctDAC:
        if (FDirectionInputs)
            FDirectionInputs->ShowValue(Index, Value);
        break;
    case ctCOUT:
        if (FCurrentOutputs)
            FCurrentOutputs->ShowValue(Index, Value);
        break;
    case ctDOUT:
        if (FDigitalOutputs)
            FDigitalOutputs->ShowValue(Index, Value);
        break;
    case ctPWM:
        if (FPwmOutputs)
            FPwmOutputs->ShowValue(Index, Value);
        break;
    case ctEGAS:
        if (FEgasOutputs)
            FEgasOutputs->ShowValue(Index, Value);
        break;
    default:
        break;
    }
}

QWidget* TModulePanel::ChannelControl(TChannelType Kind, int Index) const
{
    switch (Kind) {
    case ctVIN:
        if (FVoltageInputs && Index < FVoltageInputs->RowCount())
            return FVoltageInputs->Slider(Index);
        break;
    case ctFIN:
        if (FFrequencyInputs && Index < FFrequencyInputs->RowCount())
            return FFrequencyInputs->Slider(Index);
        break;
    case ctDIN:
        if (FDigitalInputs && Index < FDigitalInputs->RowCount())
            return FDigitalInputs->Button(Index);
        break;
    case ctDAC:
        if (FDirectionInputs && Index < FDirectionInputs->RowCount())
            return FDirectionInputs->Slider(Index);
        break;
    case ctCOUT:
        if (FCurrentOutputs && Index < FCurrentOutputs->RowCount())
            return FCurrentOutputs->Bar(Index);
        break;
    case ctDOUT:
        if (FDigitalOutputs && Index < FDigitalOutputs->RowCount())
            return FDigitalOutputs->Lamp(Index);
        break;
    case ctPWM:
        if (FPwmOutputs && Index < FPwmOutputs->RowCount())
            return FPwmOutputs->Bar(Index);
        break;
    case ctEGAS:
        if (FEgasOutputs && Index < FEgasOutputs->RowCount())
            return FEgasOutputs->Bar(Index);
        break;
    default:
        break;
    }
    return nullptr;
}

QWidget* TModulePanel::FocusChannel(TChannelId ChannelId)
{
    const auto kind = TChannelType(ChannelIdKind(ChannelId));
    int index = ChannelIdNumber(ChannelId);
    // Current and digital output ids count channels, while their rows are pairs: channel 5 is row
    // 2.
    if (kind == ctCOUT || kind == ctDOUT)
        index /= 2;
    // Ids beyond the panel's MaxChannels row count are refused before any control is looked up.
    if (kind >= ChannelKindCount || FModuleType >= ModuleTypeCount || index >= MaxChannels[kind][FModuleType])
        return nullptr;
    QWidget* control = ChannelControl(kind, index);
    if (!control)
        return nullptr;
    QWidget* form = window();
    // Expanding first re-enables the boxes, so the focus can land on the control.
    SetCollapsed(false);
    if (control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
    // The window is returned even when the control is disabled and takes no focus.
    return form;
}

bool TModulePanel::ChannelKindOfControl(const QWidget* Control, TChannelType& Kind) const
{
    if (!Control)
        return false;
    const auto holds = [Control](const QWidget* Widget) {
        return Widget && (Widget == Control || Widget->isAncestorOf(Control));
    };
    // Every kind a panel shows: a module's, and the J1939 device's.
    for (size_t k = 0; k < ChannelKindCount; ++k) {
        const auto kind = TChannelType(k);
        // Indices are tried from 0 until ChannelControl gives null, so a kind's scan ends at its
        // first missing row.
        for (int index = 0;; ++index) {
            const QWidget* control = ChannelControl(kind, index);
            if (!control)
                break;
            if (holds(control)) {
                Kind = kind;
                return true;
            }
        }
    }
    // A slider row's value box belongs to the row's channel as well.
    for (const QWidget* widget = Control->parentWidget(); widget && widget != this; widget = widget->parentWidget()) {
        // The first slider group among the ancestors decides: a control in it that is no row's
        // value box gives false.
        const auto* group = qobject_cast<const TSliderInputGroup*>(widget);
        if (!group)
            continue;
        for (int row = 0; row < group->RowCount(); ++row) {
            // The value box's row is retried with that row's slider, which the scan above finds.
            if (holds(group->Edit(row)))
                return ChannelKindOfControl(group->Slider(row), Kind);
        }
        return false;
    }
    return false;
}

void TModulePanel::ReadSettings(TSeqReader& Reader, int)
{
    // Bytes 0 to 6 carry power, collapse and five error bytes, in the order WriteSettings puts
    // them.
    uint8_t bytes[FrameSettingsSize];
    Reader.Read(bytes, sizeof bytes);
    // SetPower also starts or stops the status timer and tells the owner.
    SetPower(bytes[0] != 0);
    SetCollapsed(bytes[1] != 0);
    // Handed to the module by the RefreshChannels that follows every read.
    TemperatureError = bytes[2];
    VrefError = bytes[3];
    BatError = bytes[4];
    AddressError = bytes[5];
    SoftwareError = bytes[6];
}

void TModulePanel::WriteSettings(TFileWriter& Writer)
{
    // Bytes past the seven listed are zero-filled.
    const uint8_t bytes[FrameSettingsSize] = {
        uint8_t(FPowered ? 1 : 0), uint8_t(FCollapsed ? 1 : 0), TemperatureError, VrefError, BatError,
        AddressError, SoftwareError};
    Writer.Write(bytes, sizeof bytes);
}

void TModulePanel::StatusText(QWidget* Sender, const QString& Text)
{
    if (FOnStatusText)
        FOnStatusText(Sender, Text);
}

void TModulePanel::InputChange(TChannelType Kind, int Index, int Value, uint32_t J1939Field)
{
    // The listener is called first, then the spreadsheet record is written.
    if (FOnInputChange)
        FOnInputChange(Kind, Index, Value, J1939Field);
    ExcelInputOutput(Kind, Index, Value);
}

void TModulePanel::PanelEnter()
{
    FActive = true;
    ShowFocusCaptions(true);
    // Repaints the header bar in the active or inactive colours.
    update();
}

void TModulePanel::PanelExit()
{
    FActive = false;
    ShowFocusCaptions(false);
    update();
}

void TModulePanel::paintEvent(QPaintEvent* event)
{
    TCanvasPanel::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The header bar uses the palette's highlight, in its active group while the panel holds the
    // focus.
    const QColor bar = palette().color(FActive ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    painter.setPen(bar);
    painter.setBrush(bar);
    painter.drawRoundedRect(QRectF(2, 2, width() - 5, 18), 5, 5);
    QPalette caption = FCaptionLabel->palette();
    caption.setColor(QPalette::WindowText,
                     palette().color(FActive ? QPalette::Active : QPalette::Inactive, QPalette::HighlightedText));
    FCaptionLabel->setPalette(caption);
}

void TModulePanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // The context-menu event that follows chooses the menu; the press
        // leaves the focus where it went.
        event->accept();
        return;
    }
    // Any other button focuses the panel itself.
    setFocus(Qt::MouseFocusReason);
    TCanvasPanel::mousePressEvent(event);
}

void TModulePanel::contextMenuEvent(QContextMenuEvent* event)
{
    // It reaches the panel from its own surface and from every child without
    // a menu of its own (a control with one takes the right-click itself).
    event->accept();
    // Only the empty surface or the header opens the module menu; a click on any other child is
    // accepted and shows nothing.
    if (IsModuleMenuPlace(*event))
        FModuleMenu->popup(event->globalPos());
}

bool TModulePanel::IsModuleMenuPlace(const QContextMenuEvent& event) const
{
    // From the keyboard, the menu opens only when the panel itself, not one of its controls, has
    // the focus.
    if (event.reason() == QContextMenuEvent::Keyboard)
        return QApplication::focusWidget() == this;
    const QWidget* at = childAt(event.pos());
    return !at || at == FCaptionLabel || at == FPowerLed || at == FStatusLed;
}

void TModulePanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double-click that reaches the panel toggles collapse.
    event->accept();
    setFocus(Qt::MouseFocusReason);
    SetCollapsed(!FCollapsed);
}

void TModulePanel::FocusMoved(QWidget* Now)
{
    // The panel holds the focus while it or any of its controls has it.
    const bool inside = Now && (Now == this || isAncestorOf(Now));
    // Only a change between inside and outside redraws the panel.
    if (inside == FActive)
        return;
    if (inside)
        PanelEnter();
    else
        PanelExit();
}

bool TModulePanel::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // Double-clicking the caption acts like double-clicking the panel.
        if (watched == FCaptionLabel) {
            setFocus(Qt::MouseFocusReason);
            SetCollapsed(!FCollapsed);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // A left press on the caption is consumed after focusing the panel; the LEDs' events go on
        // to the base filter.
        if (watched == FCaptionLabel && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            setFocus(Qt::MouseFocusReason);
            return true;
        }
        break;
    default:
        break;
    }
    return TCanvasPanel::eventFilter(watched, event);
}

} // namespace vexa::sim
