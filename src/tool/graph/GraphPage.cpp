#include "tool/graph/GraphPage.h"

#include "desktop/SecondsToText.h"
#include "desktop/TextShortening.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/Numbers.h"
#include "reports/ColorRef.h"
#include "reports/ReportLocale.h"
#include "tool/controls/HorzTabSet.h"
#include "tool/controls/VertTabSet.h"
#include "tool/graph/DefaultGraphScale.h"
#include "tool/graph/GraphBand.h"
#include "tool/graph/GraphCursorMoves.h"
#include "tool/graph/GraphLayer.h"
#include "tool/graph/GraphLogText.h"
#include "tool/graph/GraphNumberText.h"
#include "tool/graph/GraphScrolling.h"
#include "tool/graph/GraphStatistics.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vexa {

namespace {

constexpr int ScaleWidth = 44;   // the value scale left of the graph
constexpr int CursorBarHeight = 18;
constexpr int BottomHeight = 34; // time labels and the horizontal bars
constexpr int RightMargin = 14;  // the vertical value bar
constexpr int CursorButtonWidth = 11;
constexpr int TabStripWidth = 20;
constexpr int NotebookTabHeight = 22;

size_t At(int slot) { return static_cast<size_t>(slot); }

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

TScrollCode ScrollCodeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return TScrollCode::LineUp;
    case QAbstractSlider::SliderSingleStepAdd: return TScrollCode::LineDown;
    case QAbstractSlider::SliderPageStepSub: return TScrollCode::PageUp;
    case QAbstractSlider::SliderPageStepAdd: return TScrollCode::PageDown;
    case QAbstractSlider::SliderMove: return TScrollCode::Track;
    default: return TScrollCode::Other;
    }
}

bool CtrlHeldNow() { return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier); }

const char* const StatValueNames[] = {"lblV1Val", "lblV2Val", "lblMinVal", "lblMaxVal", "lblPeakVal", "lblMeanVal",
                                      "lblRMSVal", "lblT1Val", "lblT2Val", "lblT2T1Val", "lblRiseFallVal",
                                      "lblTimePerDivVal"};
const char* const StatCaptions[] = {"Value 1", "Value 2", "Min", "Max", "Peak to peak", "Mean",
                                    "True RMS", "T1", "T2", "T2 - T1", "Rise time", "Time/div"};

} // namespace

TGraphPage::TGraphPage(TGraphInfo& graph, TApplInfo& applInfo, QWidget* parent)
    : QWidget(parent), graph_(graph), applInfo_(applInfo)
{
    setObjectName(QStringLiteral("GraphPage"));
    CreateRightPanel();
    CreateGraphPanel();
    CreatePopupMenu();
    for (size_t i = 0; i < ViewMin.size(); ++i) {
        ViewMin[i] = 0;
        ViewMax[i] = 100;
    }
    cursorX_ = {0, 0};
}

TGraphPage::~TGraphPage() = default;

// ---------------------------------------------------------------- creation

void TGraphPage::CreateRightPanel()
{
    pnlRight_ = new QWidget(this);
    pnlRight_->setObjectName(QStringLiteral("pnlRight"));
    activeShape_ = new QFrame(pnlRight_);
    activeShape_->setObjectName(QStringLiteral("ActiveShape"));
    activeShape_->setFrameShape(QFrame::Box);
    activeShape_->setAutoFillBackground(true);
    activeChanLbl_ = MakeLabel(pnlRight_, "ActiveChanLbl");

    nbGraph_ = new QStackedWidget(pnlRight_);
    nbGraph_->setObjectName(QStringLiteral("nbGraph"));
    tstGraph_ = new THorzTabSet(pnlRight_);
    tstGraph_->setObjectName(QStringLiteral("tstGraph"));
    tstGraph_->SetTabPosition(tpBottom);
    CreateChannelsPage();
    CreateStatPage();
    tstGraph_->SetTabs({QStringLiteral("Channels"), QStringLiteral("Stat")});
    tstGraph_->SetOnChange([this](QObject*) { NotebookTabChanged(); });

    vertTabSet_ = new TVertTabSet(pnlRight_);
    vertTabSet_->setObjectName(QStringLiteral("VertTabSet"));
    vertTabSet_->setToolTip(QStringLiteral("Choose active channel"));
    vertTabSet_->setStatusTip(QStringLiteral("Choose active channel"));
    vertTabSet_->SetStyle(tsOwnerDraw);
    vertTabSet_->SetTabWidth(16);
    vertTabSet_->SetOnMeasureTab([](QObject*, int, int& height) { height = 11; });
    vertTabSet_->SetOnDrawTab([this](QObject*, QPainter* canvas, QRect r, int index, bool selected) {
        VertTabSetDrawTab(canvas, r, index, selected);
    });
    vertTabSet_->SetOnChange([this](QObject*, int newTab, bool& allow) { VertTabSetChange(newTab, allow); });
}

void TGraphPage::CreateChannelsPage()
{
    auto* page = new QWidget(nbGraph_);
    page->setObjectName(QStringLiteral("Channels"));
    for (int slot = 0; slot < 10; ++slot) {
        auto* box = new QCheckBox(page);
        box->setObjectName(QStringLiteral("CheckBox") + QString::number(slot));
        box->setVisible(false);
        box->setGeometry(4, 4 + slot * 18, RightPanelWidth - TabStripWidth - 8, 17);
        box->installEventFilter(this);
        connect(box, &QCheckBox::toggled, this, [this, slot] { CheckBoxClick(slot); });
        checkBoxes_[At(slot)] = box;
    }
    cbXYmode_ = new QCheckBox(QStringLiteral("&x/y mode"), page);
    cbXYmode_->setObjectName(QStringLiteral("cbXYmode"));
    cbXYmode_->setEnabled(false);
    connect(cbXYmode_, &QCheckBox::clicked, this, [this] { XYModeClick(); });
    gbXY_ = new QGroupBox(page);
    gbXY_->setObjectName(QStringLiteral("gbXY"));
    gbXY_->setEnabled(false);
    auto* xyLayout = new QVBoxLayout(gbXY_);
    xyLayout->setContentsMargins(4, 2, 4, 4);
    xyLayout->addWidget(MakeLabel(gbXY_, "lblXaxis", QStringLiteral("X axis")));
    cbXYxaxis_ = new QComboBox(gbXY_);
    cbXYxaxis_->setObjectName(QStringLiteral("cbXYxaxis"));
    xyLayout->addWidget(cbXYxaxis_);
    connect(cbXYxaxis_, &QComboBox::activated, this, [this] { XAxisChange(); });
    gbValue_ = new QGroupBox(page);
    gbValue_->setObjectName(QStringLiteral("gbValue"));
    auto* valueLayout = new QGridLayout(gbValue_);
    valueLayout->setContentsMargins(4, 2, 4, 4);
    lblValue_ = MakeLabel(gbValue_, "lblValue");
    valueLayout->addWidget(MakeLabel(gbValue_, "lblValueCaption", QStringLiteral("Value")), 0, 0);
    valueLayout->addWidget(lblValue_, 0, 1);
    lblTimePerDivChanVal_ = MakeLabel(gbValue_, "lblTimePerDivChanVal", QStringLiteral("2.5"));
    valueLayout->addWidget(MakeLabel(gbValue_, "lblTimePerDivChan", QStringLiteral("Time/div")), 1, 0);
    valueLayout->addWidget(lblTimePerDivChanVal_, 1, 1);
    nbGraph_->addWidget(page);
}

void TGraphPage::CreateStatPage()
{
    statPage_ = new QWidget(nbGraph_);
    statPage_->setObjectName(QStringLiteral("Stat"));
    auto* layout = new QGridLayout(statPage_);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setVerticalSpacing(2);
    for (int row = 0; row < 12; ++row) {
        auto* caption = new QLabel(QString::fromLatin1(StatCaptions[row]), statPage_);
        if (row == 10) {
            caption->setObjectName(QStringLiteral("lblRiseFall"));
            lblRiseFall_ = caption;
        }
        auto* value = MakeLabel(statPage_, StatValueNames[row]);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(caption, row, 0);
        layout->addWidget(value, row, 1);
    }
    layout->setRowStretch(12, 1);
    StatLabel("lblTimePerDivVal")->setText(QStringLiteral("2.5"));
    nbGraph_->addWidget(statPage_);
}

void TGraphPage::CreateGraphPanel()
{
    pnlGraph_ = new QWidget(this);
    pnlGraph_->setObjectName(QStringLiteral("pnlGraph"));
    pnlCursors_ = new QWidget(pnlGraph_);
    pnlCursors_->setObjectName(QStringLiteral("pnlCursors"));
    const auto makeButton = [this](const char* name) {
        auto* button = new QPushButton(pnlCursors_);
        button->setObjectName(QString::fromLatin1(name));
        button->setFocusPolicy(Qt::StrongFocus);
        button->setFixedSize(CursorButtonWidth, CursorBarHeight - 2);
        button->installEventFilter(this);
        return button;
    };
    btnLeftCursor_ = makeButton("btnLeftCursor");
    btnRightCursor_ = makeButton("btnRightCursor");

    for (int k = 0; k <= 6; ++k) {
        QLabel* label = MakeLabel(pnlGraph_, ("ScaleLbl" + std::to_string(k)).c_str());
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        scaleLabels_[At(k)] = label;
    }
    for (int k = 1; k <= 7; ++k) {
        QLabel* label = MakeLabel(pnlGraph_, ("ScaleLblX" + std::to_string(k)).c_str());
        label->setVisible(false);
        scaleLabels_[At(6 + k)] = label;
    }
    lblAxisSort_ = MakeLabel(pnlGraph_, "lblAxisSort");
    lblAxisSort_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblTimeMin_ = MakeLabel(pnlGraph_, "lblTimeMin");
    lblTimeMax_ = MakeLabel(pnlGraph_, "lblTimeMax");
    lblTimeMax_->setAlignment(Qt::AlignRight | Qt::AlignTop);

    timeScrollBar_ = new QScrollBar(Qt::Horizontal, pnlGraph_);
    timeScrollBar_->setObjectName(QStringLiteral("TimeScrollBar"));
    timeScrollBar_->setRange(0, 1000);
    timeScrollBar_->setEnabled(false);
    connect(timeScrollBar_, &QScrollBar::actionTriggered, this, &TGraphPage::TimeScrollAction);
    valueXScrollBar_ = new QScrollBar(Qt::Horizontal, pnlGraph_);
    valueXScrollBar_->setObjectName(QStringLiteral("ValueXScrollBar"));
    valueXScrollBar_->setRange(0, 100);
    valueXScrollBar_->setValue(ValueBarRest);
    valueXScrollBar_->setEnabled(false);
    valueXScrollBar_->setVisible(false);
    connect(valueXScrollBar_, &QScrollBar::actionTriggered, this, &TGraphPage::ValueXScrollAction);
    connect(valueXScrollBar_, &QScrollBar::sliderReleased, this, [this] { ValueXScrollAction(-1); });
    valueScrollBar_ = new QScrollBar(Qt::Vertical, pnlGraph_);
    valueScrollBar_->setObjectName(QStringLiteral("ValueScrollBar"));
    valueScrollBar_->setRange(1, 100);
    valueScrollBar_->setPageStep(10);
    valueScrollBar_->setValue(ValueBarRest);
    valueScrollBar_->setEnabled(false);
    connect(valueScrollBar_, &QScrollBar::actionTriggered, this, &TGraphPage::ValueScrollAction);
    connect(valueScrollBar_, &QScrollBar::sliderReleased, this, [this] { ValueScrollAction(-1); });

    graphLayer_ = new TGraphLayer(pnlGraph_);
    graphLayer_->SetSceneSource([this] { return Scene(); });
    graphLayer_->SetOverlayPainter([this](QPainter& painter) { PaintOverlay(painter); });
    graphLayer_->installEventFilter(this);
    graphLayer_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(graphLayer_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmGraph_->popup(graphLayer_->mapToGlobal(at)); });
}

void TGraphPage::CreatePopupMenu()
{
    pmGraph_ = new QMenu(this);
    pmGraph_->setObjectName(QStringLiteral("pmGraph"));
    const auto item = [this](const char* name, const QString& caption) {
        auto* action = pmGraph_->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    pmiViewCursorRange_ = item("pmiViewCursorRange", QStringLiteral("&View range between cursors"));
    connect(pmiViewCursorRange_, &QAction::triggered, this, &TGraphPage::ViewCursorRange);
    // One action serves the Measure menu and the popup (one shortcut, Ctrl+M).
    miZoomOut_ = new QAction(QStringLiteral("&Zoom out"), this);
    miZoomOut_->setObjectName(QStringLiteral("miZoomOut"));
    miZoomOut_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(miZoomOut_, &QAction::triggered, this, &TGraphPage::ZoomOut);
    pmGraph_->addAction(miZoomOut_);
    pmGraph_->addSeparator();
    pmiLockLeft_ = item("pmiLockLeft", QStringLiteral("Lock &left cursor"));
    pmiLockLeft_->setCheckable(true);
    connect(pmiLockLeft_, &QAction::toggled, this, [this](bool on) { LockCursor(0, on); });
    pmiLockRight_ = item("pmiLockRight", QStringLiteral("Lock &right cursor"));
    pmiLockRight_->setCheckable(true);
    connect(pmiLockRight_, &QAction::toggled, this, [this](bool on) { LockCursor(1, on); });
    pmGraph_->addSeparator();
    pmiCreatePrintTags_ = item("pmiCreatePrintTags", QStringLiteral("&Create print tags"));
    connect(pmiCreatePrintTags_, &QAction::triggered, this, &TGraphPage::CreatePrintTags);
    pmiRemPrintTags_ = item("pmiRemPrintTags", QStringLiteral("Re&move print tags"));
    connect(pmiRemPrintTags_, &QAction::triggered, this, &TGraphPage::RemovePrintTags);
    pmGraph_->addSeparator();
    pmiGlitchDetect_ = item("pmiGlitchDetect", QStringLiteral("&Glitch detect"));
    pmiGlitchDetect_->setCheckable(true);
    pmiGlitchDetect_->setChecked(glitchDetect_);
    connect(pmiGlitchDetect_, &QAction::triggered, this, [this](bool on) { SetGlitchDetect(on); });
    connect(pmGraph_, &QMenu::aboutToShow, this, &TGraphPage::PopupAboutToShow);
}

void TGraphPage::AddMeasureMenuItems(QMenu* menu, const std::function<void()>& clearLog)
{
    miClearLog_ = menu->addAction(QStringLiteral("Clear &log"));
    miClearLog_->setObjectName(QStringLiteral("miClearLog"));
    miClearLog_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(miClearLog_, &QAction::triggered, this, [clearLog] {
        if (clearLog)
            clearLog();
    });
    menu->addAction(miZoomOut_);
    menu->addSeparator();
    miCreatePrintTags_ = menu->addAction(QStringLiteral("&Create print tags"));
    miCreatePrintTags_->setObjectName(QStringLiteral("miCreatePrintTags"));
    connect(miCreatePrintTags_, &QAction::triggered, this, &TGraphPage::CreatePrintTags);
    miRemPrintTags_ = menu->addAction(QStringLiteral("Remove &print tags"));
    miRemPrintTags_->setObjectName(QStringLiteral("miRemPrintTags"));
    connect(miRemPrintTags_, &QAction::triggered, this, &TGraphPage::RemovePrintTags);
    connect(menu, &QMenu::aboutToShow, this, &TGraphPage::UpdateMenuItems);
    UpdateMenuItems();
}

void TGraphPage::UpdateMenuItems()
{
    const bool hasData = graph_.HasData;
    if (miClearLog_)
        miClearLog_->setEnabled(hasData);
    miZoomOut_->setEnabled(hasData && zoomed_);
    if (miCreatePrintTags_)
        miCreatePrintTags_->setEnabled(hasData && !XYMode());
    if (miRemPrintTags_)
        miRemPrintTags_->setEnabled(hasData);
}

void TGraphPage::PopupAboutToShow()
{
    const bool hasData = graph_.HasData;
    pmiViewCursorRange_->setEnabled(hasData);
    pmiRemPrintTags_->setEnabled(hasData);
    pmiGlitchDetect_->setEnabled(hasData);
    pmiCreatePrintTags_->setEnabled(hasData && !XYMode());
    miZoomOut_->setEnabled(hasData && zoomed_);
}

void TGraphPage::AddNotebookPage(const QString& caption, QWidget* page)
{
    page->setParent(nbGraph_);
    nbGraph_->addWidget(page);
    tstGraph_->Tabs().Add(caption);
}

QLabel* TGraphPage::StatLabel(const char* name) const
{
    return statPage_->findChild<QLabel*>(QString::fromLatin1(name));
}

// ---------------------------------------------------------------- layout

void TGraphPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutGraph();
}

void TGraphPage::LayoutRightPanel()
{
    const int h = height();
    pnlRight_->setGeometry(width() - RightPanelWidth, 0, RightPanelWidth, h);
    activeShape_->setGeometry(6, 6, 12, 12);
    activeChanLbl_->setGeometry(24, 4, RightPanelWidth - 24 - TabStripWidth - 2, 16);
    const int bodyTop = 24;
    const int bodyHeight = std::max(0, h - bodyTop - NotebookTabHeight);
    nbGraph_->setGeometry(0, bodyTop, RightPanelWidth - TabStripWidth, bodyHeight);
    vertTabSet_->setGeometry(RightPanelWidth - TabStripWidth, bodyTop, TabStripWidth, bodyHeight);
    tstGraph_->setGeometry(0, h - NotebookTabHeight, RightPanelWidth, NotebookTabHeight);
    // From the bottom of the channel page: value group 7 pixels above it, the
    // x/y group right above, the x/y box 2 pixels above that.
    const int pageWidth = RightPanelWidth - TabStripWidth;
    const int valueTop = bodyHeight - 7 - 56;
    gbValue_->setGeometry(2, valueTop, pageWidth - 4, 56);
    gbXY_->setGeometry(2, valueTop - 50, pageWidth - 4, 50);
    cbXYmode_->setGeometry(4, valueTop - 50 - 2 - 18, pageWidth - 8, 18);
}

void TGraphPage::LayoutGraph()
{
    LayoutRightPanel();
    const int panelWidth = std::max(0, width() - RightPanelWidth);
    pnlGraph_->setGeometry(0, 0, panelWidth, height());
    width_ = std::max(0, panelWidth - ScaleWidth - RightMargin);
    height_ = std::max(0, height() - CursorBarHeight - BottomHeight);
    PlotPointCount = width_;
    graphLayer_->setGeometry(ScaleWidth, CursorBarHeight, width_, height_);
    valueScrollBar_->setGeometry(ScaleWidth + width_ + 2, CursorBarHeight, 11, height_);
    const int below = CursorBarHeight + height_;
    lblTimeMin_->setGeometry(ScaleWidth, below + 2, 120, 14);
    lblTimeMax_->setGeometry(ScaleWidth + width_ - 120, below + 2, 120, 14);
    timeScrollBar_->setGeometry(ScaleWidth, below + 18, width_, 14);
    valueXScrollBar_->setGeometry(ScaleWidth, below + 18, width_, 14);
    pnlCursors_->setGeometry(ScaleWidth - CursorButtonWidth, 0, width_ + 2 * CursorButtonWidth, CursorBarHeight);
    for (int k = 0; k <= 6; ++k)
        scaleLabels_[At(k)]->setGeometry(0, CursorBarHeight + height_ * (6 - k) / 6 - 5, ScaleWidth - 3, 14);
    scaleLabels_[6]->move(0, CursorBarHeight);
    lblAxisSort_->setGeometry(0, CursorBarHeight + height_ + 5, ScaleWidth - 3, 14);
    for (int i = 1; i <= 7; ++i)
        scaleLabels_[At(6 + i)]->setGeometry(ScaleWidth + i * width_ / 8 - 5, below + 2, 60, 14);
    if (graph_.HasData)
        BuildPlotPoints();
    DrawGraph();
}

// ---------------------------------------------------------------- coordinates

TGraphViewport TGraphPage::Viewport() const
{
    return TGraphViewport(graph_.ViewStart, graph_.ViewEnd, width_, height_);
}

TValueRange TGraphPage::Range(int slot) const { return {ViewMin[At(slot)], ViewMax[At(slot)]}; }

bool TGraphPage::XYMode() const { return cbXYmode_->isChecked(); }

int TGraphPage::XAxisSlot() const { return std::max(0, cbXYxaxis_->currentIndex()); }

// ---------------------------------------------------------------- channels

void TGraphPage::FillGraphChannels()
{
    for (QCheckBox* box : checkBoxes_)
        box->setVisible(false);
    const int remembered = vertTabSet_->TabIndex();
    vertTabSet_->Tabs().Clear();
    graph_.ChannelCount = 0;
    graph_.ActiveSlot = 0;
    graph_.Channels.fill(nullptr);
    const std::vector<TChannel*>& measured = applInfo_.MeasuredChannels();
    cbXYmode_->setEnabled(measured.size() > 1);
    if (measured.size() <= 1) {
        cbXYmode_->setChecked(false);
        gbXY_->setEnabled(false);
    }
    QStringList captions;
    QStringList tabs;
    const QFontMetrics metrics(activeChanLbl_->font());
    for (size_t i = 0; i < measured.size() && i < 10; ++i) {
        TChannel* channel = measured[i];
        graph_.Channels[i] = channel;
        ++graph_.ChannelCount;
        ApplyDefaultGraphScale(*channel);
        ViewMin[i] = channel->GraphMin;
        ViewMax[i] = channel->GraphMax;
        QCheckBox* box = checkBoxes_[i];
        const QString caption = FitTextToWidth(QString::fromStdString(channel->GetDisplayName()), metrics,
                                               box->width() - 20);
        fillingChecks_ = true;
        box->setText(caption);
        box->setToolTip(QString::fromStdString(channel->GetLocationText()));
        box->setVisible(true);
        box->setChecked(graph_.Visible[i]);
        fillingChecks_ = false;
        captions.append(caption);
        tabs.append(QString());
    }
    vertTabSet_->Tabs().AddStrings(tabs);
    if (remembered >= 0 && remembered < vertTabSet_->Tabs().Count()) {
        vertTabSet_->SetTabIndex(remembered);
        graph_.ActiveSlot = static_cast<uint8_t>(remembered);
    } else if (vertTabSet_->Tabs().Count() > 0) {
        vertTabSet_->SetTabIndex(graph_.ActiveSlot);
    }
    vertTabSet_->KeepSelectedVisible();
    const int axis = cbXYxaxis_->currentIndex();
    cbXYxaxis_->clear();
    cbXYxaxis_->addItems(captions);
    cbXYxaxis_->setCurrentIndex(axis >= 0 && axis < captions.size() ? axis : (captions.isEmpty() ? -1 : 0));
}

void TGraphPage::RestoreChannelScales()
{
    for (int slot = 0; slot < std::min(graph_.ChannelCount, GraphSlotCount); ++slot) {
        const TChannel* channel = graph_.Channels[At(slot)];
        if (!channel)
            continue;
        ViewMin[At(slot)] = channel->GraphMin;
        ViewMax[At(slot)] = channel->GraphMax;
    }
}

void TGraphPage::ChannelScaleChanged(int slot)
{
    if (slot < 0 || slot >= std::min(graph_.ChannelCount, GraphSlotCount) || !graph_.Channels[At(slot)])
        return;
    ViewMin[At(slot)] = graph_.Channels[At(slot)]->GraphMin;
    ViewMax[At(slot)] = graph_.Channels[At(slot)]->GraphMax;
    DrawGraph();
}

void TGraphPage::CheckBoxClick(int slot)
{
    if (fillingChecks_)
        return;
    graph_.Visible[At(slot)] = checkBoxes_[At(slot)]->isChecked();
    DrawGraph();
}

void TGraphPage::VertTabSetChange(int newTab, bool& allowChange)
{
    if (XYMode())
        allowChange = newTab != XAxisSlot();
    if (allowChange && newTab != graph_.ActiveSlot && newTab >= 0) {
        graph_.ActiveSlot = static_cast<uint8_t>(newTab);
        // The tab set takes the new index after this event: the drawing
        // reads the active slot from the log.
        DrawGraph();
        if (OnActiveSlotChanged)
            OnActiveSlotChanged(newTab);
    }
}

void TGraphPage::SetActiveTab(int slot)
{
    if (slot >= 0 && slot < vertTabSet_->Tabs().Count() && vertTabSet_->CanChangeTo(slot))
        vertTabSet_->SetTabIndex(slot);
}

void TGraphPage::VertTabSetDrawTab(QPainter* canvas, QRect r, int index, bool selected)
{
    if (index < 0 || index >= GraphSlotCount)
        return;
    const QRect face(QPoint(r.left() + 3, r.top() + 2), r.bottomRight());
    canvas->setPen(QPen(Qt::black, 1));
    canvas->setBrush(ColorRefToQColor(graph_.ChannelColors[At(index)]));
    canvas->drawRect(face);
    if (selected) {
        canvas->setPen(palette().color(QPalette::Dark));
        canvas->drawLine(r.left() + 3, r.bottom() - 1, r.left() + 3, r.top() + 2);
        canvas->drawLine(r.left() + 3, r.top() + 2, r.right(), r.top() + 2);
        canvas->setPen(palette().color(QPalette::Light));
        canvas->drawLine(r.left() + 3, r.bottom() - 1, r.right(), r.bottom() - 1);
    }
    if (checkBoxes_[At(index)]->isChecked()) {
        canvas->setPen(QPen(Qt::black, 1));
        canvas->drawLine(r.left() + 6, r.top() + 4, r.left() + 11, r.top() + 9);
        canvas->drawLine(r.left() + 6, r.top() + 8, r.left() + 11, r.top() + 3);
    }
}

void TGraphPage::NotebookTabChanged()
{
    const int index = tstGraph_->TabIndex();
    if (index < 0 || index >= nbGraph_->count())
        return;
    nbGraph_->setCurrentIndex(index);
    if (nbGraph_->currentWidget() == statPage_)
        ShowStatistics();
}

void TGraphPage::XYModeClick()
{
    RemovePrintTags();
    if (graph_.ChannelCount <= 1)
        cbXYmode_->setChecked(false);
    const bool on = XYMode();
    gbXY_->setEnabled(on);
    cbXYxaxis_->setEnabled(on);
    if (cbXYxaxis_->currentIndex() < 0 && cbXYxaxis_->count() > 0)
        cbXYxaxis_->setCurrentIndex(0);
    const int axis = XAxisSlot();
    for (int slot = 0; slot < 10; ++slot)
        checkBoxes_[At(slot)]->setEnabled(!(on && slot == axis));
    if (on && axis == graph_.ActiveSlot)
        MoveActiveTabOffAxis();
    else
        DrawGraph();
    if (on)
        cbXYxaxis_->setFocus();
}

void TGraphPage::XAxisChange()
{
    if (!XYMode())
        return;
    const int axis = XAxisSlot();
    const int count = std::min<int>(static_cast<int>(applInfo_.MeasuredChannels().size()), 10);
    for (int slot = 0; slot < count; ++slot)
        checkBoxes_[At(slot)]->setEnabled(slot != axis);
    if (axis == graph_.ActiveSlot)
        MoveActiveTabOffAxis();
    else
        DrawGraph();
}

void TGraphPage::MoveActiveTabOffAxis()
{
    SetActiveTab(XAxisSlot() == 0 ? 1 : 0);
    DrawGraph();
}

// ---------------------------------------------------------------- drawing

TCurveScene TGraphPage::Scene() const
{
    TCurveScene scene;
    TCurveSceneKey& key = scene.Key;
    key.View = Viewport();
    for (int slot = 0; slot < 10; ++slot) {
        key.Ranges[At(slot)] = Range(slot);
        key.Checked[At(slot)] = checkBoxes_[At(slot)]->isChecked();
    }
    key.Colors = graph_.ChannelColors;
    key.ChannelCount = graph_.ChannelCount;
    key.ActiveSlot = graph_.ActiveSlot;
    key.ShowGrid = graph_.ShowGrid;
    key.BackgroundColor = graph_.BackgroundColor;
    key.GridColor = graph_.GridColor;
    key.LineWidth = graph_.LineWidth;
    key.ActiveLineWidth = graph_.ActiveLineWidth;
    key.HasData = graph_.HasData;
    key.WaitingForTrigger = graph_.TriggerState == trsWaitForStart;
    key.GlitchDetect = glitchDetect_;
    key.XYMode = XYMode();
    key.XAxisSlot = XAxisSlot();
    key.Measuring = measuring_;
    key.FinishedLastIndex = measuring_ ? -1 : lastSampleIndex_;
    key.PlotGeneration = plotGeneration_;
    scene.Graph = &graph_;
    scene.LastIndex = lastSampleIndex_;
    return scene;
}

void TGraphPage::BuildPlotPoints()
{
    graph_.BuildPlotPoints(glitchDetect_);
    ++plotGeneration_;
}

void TGraphPage::SetUnitLabels(const QString& text) { lblAxisSort_->setText(text); }

void TGraphPage::DrawGridAndScales(int slot)
{
    const TValueRange range = slot >= 0 && slot < 10 ? Range(slot) : TValueRange{};
    for (int k = 0; k <= 6; ++k) {
        const double value = k == 0   ? range.VMin
                             : k == 6 ? range.VMax
                                      : range.VMin + (static_cast<double>(range.VMax) - range.VMin) * k / 6;
        scaleLabels_[At(k)]->setText(ScaleValueText(value));
    }
    const double s = graph_.ViewStart / 1000.0;
    const double e = graph_.ViewEnd / 1000.0;
    if (!XYMode()) {
        for (int i = 1; i <= 7; ++i)
            scaleLabels_[At(6 + i)]->setVisible(false);
        lblTimeMin_->setText(SecondsToText(false, e, s));
        lblTimeMax_->setText(SecondsToText(true, 0, e));
        const QString perDivision = SecondsToText(true, 0, (graph_.ViewEnd - graph_.ViewStart) / 8000.0);
        StatLabel("lblTimePerDivVal")->setText(perDivision);
        lblTimePerDivChanVal_->setText(perDivision);
        return;
    }
    const TValueRange axis = Range(XAxisSlot());
    for (int i = 1; i <= 7; ++i) {
        QLabel* label = scaleLabels_[At(6 + i)];
        label->setText(ScaleValueText(axis.VMin + (static_cast<double>(axis.VMax) - axis.VMin) * i / 8));
        label->setVisible(true);
    }
    lblTimeMin_->setText(ScaleValueText(axis.VMin));
    lblTimeMax_->setText(ScaleValueText(axis.VMax));
    StatLabel("lblTimePerDivVal")->setText(QStringLiteral("0.0"));
    lblTimePerDivChanVal_->setText(QStringLiteral("0.0"));
}

void TGraphPage::DrawGraph()
{
    if (width_ <= 0) {
        graphLayer_->update();
        return;
    }
    DrawGridAndScales(graph_.ActiveSlot);
    const bool hasChannels = graph_.ChannelCount > 0;
    if (!hasChannels) {
        QPalette palette = activeShape_->palette();
        palette.setColor(QPalette::Window, this->palette().color(QPalette::Button));
        activeShape_->setPalette(palette);
        activeChanLbl_->setText(QString::fromLatin1(NoChannelsText));
        activeChanLbl_->setToolTip({});
        SetUnitLabels(QStringLiteral("-"));
        lblValue_->clear();
    } else {
        vertTabSet_->update();
        const int active = std::min<int>(graph_.ActiveSlot, GraphSlotCount - 1);
        const TChannel* channel = graph_.Channels[At(active)];
        QPalette palette = activeShape_->palette();
        palette.setColor(QPalette::Window, ColorRefToQColor(graph_.ChannelColors[At(active)]));
        activeShape_->setPalette(palette);
        if (channel) {
            activeChanLbl_->setText(FitTextToWidth(QString::fromStdString(channel->GetDisplayName()),
                                                   QFontMetrics(activeChanLbl_->font()), activeChanLbl_->width()));
            activeChanLbl_->setToolTip(QString::fromStdString(channel->GetLocationText()));
            SetUnitLabels(QString::fromStdString(channel->GetUnit()));
            lblValue_->setText(QString::fromStdString(channel->GetValueText()));
        }
    }
    PlaceCursors();
    btnLeftCursor_->setVisible(!XYMode());
    btnRightCursor_->setVisible(!XYMode());
    ShowStatistics();
    UpdateScrollBars();
    graphLayer_->update();
}

void TGraphPage::PlaceCursors()
{
    const TGraphViewport view = Viewport();
    const TCursorPlace left = PlaceCursor(view, graph_.LeftCursor);
    const TCursorPlace right = PlaceCursor(view, graph_.RightCursor);
    cursorX_[0] = static_cast<int>(left.Column);
    cursorX_[1] = static_cast<int>(right.Column);
    btnLeftCursor_->setText(QString::fromLatin1(left.Caption));
    btnRightCursor_->setText(QString::fromLatin1(right.Caption));
    PlaceCursorButton(0);
    PlaceCursorButton(1);
}

void TGraphPage::PlaceCursorButton(int cursor)
{
    QPushButton* button = cursor == 0 ? btnLeftCursor_ : btnRightCursor_;
    const int column = std::clamp(cursorX_[At(cursor)], -1, width_);
    // The cursor strip starts one button width left of the graph.
    button->move(column + CursorButtonWidth - CursorButtonWidth / 2, 1);
    ShowCursorHint(cursor);
}

QString TGraphPage::TimeText(int64_t timeMs) const
{
    if (measuring_ || graph_.HasData) {
        const TDateTime at = graph_.StartTime + static_cast<double>(timeMs / 1000) / 86400.0;
        return QStringLiteral("Time: ") + QString::fromStdString(TReportLocale().DateTimeText(at));
    }
    return QStringLiteral("Relative time: ") + SecondsToText(true, 0, timeMs / 1000.0);
}

void TGraphPage::ShowCursorHint(int cursor)
{
    QPushButton* button = cursor == 0 ? btnLeftCursor_ : btnRightCursor_;
    const QString hint = TimeText(cursor == 0 ? graph_.LeftCursor : graph_.RightCursor);
    button->setToolTip(hint);
    button->setStatusTip(hint);
}

void TGraphPage::PaintOverlay(QPainter& painter) const
{
    if (width_ <= 0 || height_ <= 0)
        return;
    painter.save();
    // Cursors and band invert what lies under them.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.setPen(QPen(Qt::white, 1));
    if (!XYMode()) {
        if (cursorX_[0] > 0)
            painter.drawLine(cursorX_[0], 0, cursorX_[0], height_);
        if (cursorX_[1] < width_)
            painter.drawLine(cursorX_[1], 0, cursorX_[1], height_);
    }
    if (banding_) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(bandAnchor_, bandCurrent_).normalized());
    }
    painter.restore();

    // Print tags: the slot number centred on its place.
    if (measuring_ || !graph_.HasData || graph_.ChannelCount <= 0 || XYMode())
        return;
    const TGraphViewport view = Viewport();
    const QFontMetrics metrics(painter.font());
    for (int slot = 0; slot < std::min(graph_.ChannelCount, GraphSlotCount); ++slot) {
        const TPrintTag& tag = printTags_[At(slot)];
        if (!tag.Present || !checkBoxes_[At(slot)]->isChecked())
            continue;
        const int x = static_cast<int>(view.TimeToPixel(RoundHalfEven(static_cast<double>(tag.Time) * 1000.0)));
        const int y = view.ValueToPixel(Range(slot), tag.Value);
        const QString number = QString::number(slot + 1);
        painter.setPen(ColorRefToQColor(graph_.ChannelColors[At(slot)]));
        painter.drawText(x - metrics.horizontalAdvance(number) / 2, y - metrics.height() / 2 + metrics.ascent(), number);
    }
}

void TGraphPage::UpdateScrollBars()
{
    if (!graph_.HasData) {
        timeScrollBar_->setEnabled(false);
        valueXScrollBar_->setEnabled(false);
        valueScrollBar_->setEnabled(false);
        return;
    }
    const bool xy = XYMode();
    timeScrollBar_->setEnabled(!xy);
    timeScrollBar_->setVisible(!xy);
    valueXScrollBar_->setEnabled(xy);
    valueXScrollBar_->setVisible(xy);
    if (xy)
        valueXScrollBar_->raise();
    const int interval = SampleInterval > 0 ? SampleInterval : 1;
    const int first = graph_.ViewStart / interval;
    const int length = (graph_.ViewEnd - graph_.ViewStart + 1) / interval;
    const QSignalBlocker blocker(timeScrollBar_);
    timeScrollBar_->setRange(0, std::max(0, lastSampleIndex_ - length + 1));
    timeScrollBar_->setPageStep(std::max(1, length));
    timeScrollBar_->setValue(first);
    valueScrollBar_->setEnabled(true);
}

void TGraphPage::DrawSampleSegment(int64_t fromMs, int64_t toMs, int slot, float value, float previous)
{
    graphLayer_->AddSampleSegment(slot, fromMs, toMs, value, previous);
}

// ---------------------------------------------------------------- log commands

void TGraphPage::ResetGraphView()
{
    lastSampleIndex_ = -1;
    RestoreChannelScales();
    cbXYmode_->setChecked(false);
    gbXY_->setEnabled(false);
    timeScrollBar_->setEnabled(false);
    valueScrollBar_->setEnabled(false);
    valueXScrollBar_->setEnabled(false);
    graph_.Clear();
    DrawGraph();
}

void TGraphPage::ShowOpenedLog()
{
    const int interval = SampleInterval > 0 ? SampleInterval : 1;
    lastSampleIndex_ = graph_.ViewEnd / interval - 1;
    zoomed_ = false;
    FillGraphChannels();
    BuildPlotPoints();
    LayoutGraph();
    UpdateStatistics();
    RemovePrintTags();
    DrawGraph();
}

void TGraphPage::GraphMeasuringStarted()
{
    measuring_ = true;
    zoomed_ = false;
    ShowStatistics();
    ResetGraphView();
}

void TGraphPage::SampleAdded(bool viewMoved)
{
    if (viewMoved)
        DrawGraph();
    const int active = graph_.ActiveSlot;
    const TChannel* channel = active < GraphSlotCount ? graph_.Channels[At(active)] : nullptr;
    if (channel && graph_.ChannelCount > 0)
        lblValue_->setText(QString::fromStdString(channel->GetValueText()));
}

bool TGraphPage::GraphMeasuringStopped()
{
    measuring_ = false;
    if (lastSampleIndex_ >= 20) {
        graph_.FinishLog(lastSampleIndex_);
        BuildPlotPoints();
        DrawGraph();
        return true;
    }
    ResetGraphView();
    return false;
}

QString TGraphPage::CopyLogAsText(const std::function<void(int)>& progress) const
{
    TLogTextInput input;
    input.Graph = &graph_;
    input.Description = applInfo_.GetDescription();
    input.VersionText = applInfo_.Version.GetText();
    input.StartTimeText = TReportLocale().DateTimeText(graph_.StartTime);
    input.LastIndex = lastSampleIndex_;
    for (int slot = 0; slot < std::min(graph_.ChannelCount, GraphSlotCount); ++slot)
        if (checkBoxes_[At(slot)]->isChecked())
            input.Slots.push_back(slot);
    input.Progress = progress;
    return QString::fromStdString(vexa::CopyLogAsText(input));
}

// ---------------------------------------------------------------- cursors

void TGraphPage::MoveLeftCursor(int& delta)
{
    delta = ClampLeftCursorDelta(cursorX_[0], cursorX_[1], delta);
    cursorX_[0] += delta;
    graph_.LeftCursor = static_cast<int32_t>(Viewport().PixelToTime(cursorX_[0]));
    PlaceCursorButton(0);
    UpdateStatistics();
    btnLeftCursor_->setText(graph_.LeftCursor < graph_.ViewStart ? QStringLiteral("<")
                            : graph_.LeftCursor > graph_.ViewEnd ? QStringLiteral(">")
                                                                 : QString());
    graphLayer_->update();
}

void TGraphPage::MoveRightCursor(int& delta)
{
    delta = ClampRightCursorDelta(cursorX_[0], cursorX_[1], width_, delta);
    cursorX_[1] += delta;
    graph_.RightCursor = static_cast<int32_t>(Viewport().PixelToTime(cursorX_[1]));
    PlaceCursorButton(1);
    UpdateStatistics();
    btnRightCursor_->setText(graph_.RightCursor < graph_.ViewStart ? QStringLiteral("<")
                             : graph_.RightCursor > graph_.ViewEnd ? QStringLiteral(">")
                                                                   : QString());
    graphLayer_->update();
}

void TGraphPage::LockCursor(int cursor, bool locked)
{
    (cursor == 0 ? btnLeftCursor_ : btnRightCursor_)->setEnabled(!locked);
}

void TGraphPage::CursorButtonMouse(int cursor, QMouseEvent* event)
{
    const int x = static_cast<int>(event->position().x());
    const Qt::KeyboardModifiers keys = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool leftOnly = event->buttons() == Qt::LeftButton;
    const size_t c = At(cursor);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (leftOnly && (keys == Qt::NoModifier || keys == Qt::ShiftModifier) && !cursorDragging_[c]) {
            cursorDragging_[c] = true;
            cursorDragStart_[c] = x;
        }
        break;
    case QEvent::MouseMove: {
        if (!cursorDragging_[c] || !leftOnly)
            break;
        int delta = x - cursorDragStart_[c];
        if (keys == Qt::NoModifier) {
            cursor == 0 ? MoveLeftCursor(delta) : MoveRightCursor(delta);
        } else if (keys == Qt::ShiftModifier) {
            // Both cursors move by the distance this one could move.
            if (cursor == 0) {
                MoveLeftCursor(delta);
                MoveRightCursor(delta);
            } else {
                MoveRightCursor(delta);
                MoveLeftCursor(delta);
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        cursorDragging_[c] = false;
        if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ControlModifier)) {
            // Ctrl+click puts cursor 1 at the log's start, cursor 2 at its end.
            if (cursor == 0)
                graph_.LeftCursor = 0;
            else
                graph_.RightCursor = static_cast<int32_t>(static_cast<int64_t>(SampleInterval) * lastSampleIndex_);
            DrawGraph();
        } else {
            UpdateStatistics();
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- statistics

void TGraphPage::UpdateStatistics()
{
    if (!graph_.HasData)
        return;
    TStatisticsInput input;
    input.T1 = graph_.LeftCursor;
    input.T2 = graph_.RightCursor;
    input.S = graph_.ViewStart;
    input.E = graph_.ViewEnd;
    input.SampleInterval = SampleInterval;
    const int active = std::min<int>(graph_.ActiveSlot, GraphSlotCount - 1);
    const TSingleList& samples = graph_.Samples[At(active)];
    // Only logged samples count.
    input.LastIndex = std::min<int64_t>(lastSampleIndex_, samples.Count() - 1);
    input.Sample = [&samples](int64_t index) { return samples.Data()[index]; };
    const TStatisticsTexts texts = StatisticsTexts(input);
    const QString values[] = {texts.Value1, texts.Value2, texts.Min, texts.Max, texts.PeakToPeak, texts.Mean,
                              texts.Rms,    texts.T1,     texts.T2,  texts.T2T1, texts.RiseFall};
    for (int i = 0; i < 11; ++i)
        StatLabel(StatValueNames[i])->setText(values[i]);
    if (!texts.RiseFallCaption.isEmpty())
        lblRiseFall_->setText(texts.RiseFallCaption);
}

void TGraphPage::ShowStatistics()
{
    if (!measuring_ && graph_.HasData && !XYMode()) {
        UpdateStatistics();
        return;
    }
    for (const char* name : StatValueNames)
        StatLabel(name)->clear();
}

// ---------------------------------------------------------------- zoom

void TGraphPage::ZoomOut()
{
    if (!graph_.HasData)
        return;
    zoomed_ = false;
    graph_.ViewStart = 0;
    graph_.ViewEnd = static_cast<int32_t>(static_cast<int64_t>(SampleInterval) * lastSampleIndex_);
    BuildPlotPoints();
    RestoreChannelScales();
    DrawGraph();
}

void TGraphPage::ViewCursorRange()
{
    if (!graph_.HasData)
        return;
    const TTimeWindow window = CursorRangeWindow(graph_.LeftCursor, graph_.RightCursor,
                                                 static_cast<int64_t>(SampleInterval) * lastSampleIndex_);
    graph_.ViewStart = static_cast<int32_t>(window.Start);
    graph_.ViewEnd = static_cast<int32_t>(window.End);
    zoomed_ = true;
    BuildPlotPoints();
    DrawGraph();
}

void TGraphPage::SetGlitchDetect(bool on)
{
    glitchDetect_ = on;
    pmiGlitchDetect_->setChecked(on);
    if (graph_.HasData)
        BuildPlotPoints();
    DrawGraph();
}

// ---------------------------------------------------------------- print tags

void TGraphPage::CreatePrintTags()
{
    if (!graph_.HasData || XYMode())
        return;
    const int slotCount = std::min(graph_.ChannelCount, GraphSlotCount);
    vexa::CreatePrintTags(printTags_, Viewport(), slotCount, [this](int slot, int column, float& value) {
        const TSingleList& values = graph_.PlotValues[At(slot)];
        if (column < 0 || column >= values.Count())
            return false;
        value = values.Data()[column];
        return true;
    });
    DrawGraph();
}

void TGraphPage::RemovePrintTags()
{
    vexa::RemovePrintTags(printTags_);
    if (graph_.ChannelCount > 0)
        DrawGraph();
}

bool TGraphPage::HasPrintTags() const { return vexa::HasPrintTags(printTags_, graph_.ChannelCount); }

TGraphPrintView TGraphPage::PrintView() const
{
    TGraphPrintView view;
    view.ScaleMin = ViewMin;
    view.ScaleMax = ViewMax;
    view.ShowEnvelope = glitchDetect_;
    view.PrintTags = printTags_;
    view.XYMode = XYMode();
    view.AxisSlot = XAxisSlot();
    return view;
}

// ---------------------------------------------------------------- mouse

bool TGraphPage::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                       type == QEvent::MouseButtonRelease;
    if (mouse && (watched == btnLeftCursor_ || watched == btnRightCursor_)) {
        CursorButtonMouse(watched == btnLeftCursor_ ? 0 : 1, static_cast<QMouseEvent*>(event));
        return false;
    }
    if (mouse && watched == graphLayer_) {
        auto* mouseEvent = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress)
            LayerMousePress(mouseEvent);
        else if (type == QEvent::MouseMove)
            LayerMouseMove(mouseEvent);
        else
            LayerMouseRelease(mouseEvent);
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        for (int slot = 0; slot < 10; ++slot) {
            if (watched != checkBoxes_[At(slot)])
                continue;
            auto* mouseEvent = static_cast<QMouseEvent*>(event);
            if (mouseEvent->buttons() == Qt::RightButton && mouseEvent->modifiers() == Qt::NoModifier &&
                OnEditChannel && graph_.ChannelCount > 0) {
                OnEditChannel(slot);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TGraphPage::ShowHint(const QString& text)
{
    graphLayer_->setToolTip(text);
    graphLayer_->setStatusTip(text);
    QStatusTipEvent tip(text);
    QCoreApplication::sendEvent(graphLayer_, &tip);
}

void TGraphPage::LayerMousePress(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const Qt::KeyboardModifiers keys = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool leftOnly = event->buttons() == Qt::LeftButton;
    if ((graph_.HasData && !banding_ && leftOnly && keys == Qt::NoModifier) || (leftOnly && keys == Qt::ShiftModifier)) {
        banding_ = true;
        bandAnchor_ = bandCurrent_ = at;
        return;
    }
    if (leftOnly && keys == Qt::ControlModifier && graph_.HasData && !banding_ && !XYMode() &&
        graph_.ChannelCount > 0) {
        // Ctrl+click tags the active curve at this column.
        const int active = std::min<int>(graph_.ActiveSlot, GraphSlotCount - 1);
        const TSingleList& values = graph_.PlotValues[At(active)];
        TPrintTag& tag = printTags_[At(active)];
        tag.Present = true;
        tag.Time = static_cast<float>(static_cast<double>(Viewport().PixelToTime(at.x())) / 1000.0);
        tag.Value = at.x() >= 0 && at.x() < values.Count() ? values.Data()[at.x()] : 0.0f;
        DrawGraph();
    }
}

void TGraphPage::LayerMouseMove(QMouseEvent* event)
{
    const int x = std::clamp(static_cast<int>(event->position().x()), 0, width_);
    const int y = static_cast<int>(event->position().y());
    const TGraphViewport view = Viewport();
    const int active = std::min<int>(graph_.ActiveSlot, GraphSlotCount - 1);
    const TValueRange range = Range(active);
    const QString unit = lblAxisSort_->text();
    const auto number = [](double value) { return QString::number(value, 'f', 2); };
    if (banding_) {
        if (event->modifiers().testFlag(Qt::ShiftModifier)) {
            bandAnchor_.setY(0);
            bandCurrent_ = QPoint(x, height_);
        } else {
            bandCurrent_ = QPoint(x, y);
        }
        const double height = static_cast<double>(view.PixelToValue(range, bandCurrent_.y())) -
                              view.PixelToValue(range, bandAnchor_.y());
        if (XYMode()) {
            const TValueRange axis = Range(XAxisSlot());
            const double width = static_cast<double>(view.PixelToXValue(axis, bandCurrent_.x())) -
                                 view.PixelToXValue(axis, bandAnchor_.x());
            ShowHint(QStringLiteral("Width: %1 ; Height: %2 %3").arg(number(width), number(height), unit));
        } else {
            const double span = static_cast<double>(view.PixelToTime(bandCurrent_.x()) - view.PixelToTime(bandAnchor_.x()));
            ShowHint(QStringLiteral("Width: %1; Height: %2 %3")
                         .arg(SecondsToText(true, 0, span / 1000.0), number(height), unit));
        }
        graphLayer_->update();
        return;
    }
    const double value = view.PixelToValue(range, y);
    if (measuring_ || graph_.HasData) {
        if (XYMode()) {
            ShowHint(QStringLiteral("Value X: %1; Value Y: %2 %3")
                         .arg(number(view.PixelToXValue(Range(XAxisSlot()), x)), number(value), unit));
        } else {
            const TDateTime at = graph_.StartTime + static_cast<double>(view.PixelToTime(x) / 1000) / 86400.0;
            ShowHint(QStringLiteral("Time: %1; Value: %2 %3")
                         .arg(QString::fromStdString(TReportLocale().DateTimeText(at)), number(value), unit));
        }
        return;
    }
    ShowHint(QStringLiteral("Relative time: %1; Value: %2 %3")
                 .arg(SecondsToText(true, 0, view.PixelToTime(x) / 1000.0), number(value), unit));
}

void TGraphPage::LayerMouseRelease(QMouseEvent*)
{
    if (!banding_)
        return;
    banding_ = false;
    graphLayer_->update();
    const QRect band = QRect(bandAnchor_, bandCurrent_).normalized();
    const int bandWidth = std::abs(bandCurrent_.x() - bandAnchor_.x());
    const int bandHeight = std::abs(bandCurrent_.y() - bandAnchor_.y());
    switch (BandAction(bandWidth, bandHeight)) {
    case TBandAction::Pick:
        PickCurve(bandCurrent_);
        break;
    case TBandAction::Nothing:
        break;
    case TBandAction::Zoom:
        if (graph_.HasData)
            ZoomToBand(band);
        break;
    }
}

void TGraphPage::PickCurve(QPoint at)
{
    if (!graph_.HasData || measuring_)
        return;
    const TGraphViewport view = Viewport();
    const bool xy = XYMode();
    const int axis = XAxisSlot();
    const int slotCount = std::min(graph_.ChannelCount, GraphSlotCount);
    const int points = std::min(width_, PlotPointCount);
    const int found = NearestCurve(at.x(), at.y(), width_, height_, slotCount,
                                   [&](int slot, int column, int& top, int& bottom) {
        const TSingleList& values = graph_.PlotValues[At(slot)];
        if (!checkBoxes_[At(slot)]->isChecked() || column >= points || values.Count() < points)
            return false;
        const TValueRange range = Range(slot);
        if (xy) {
            // In x/y mode the curve is picked at its points.
            if (slot == axis)
                return false;
            const TSingleList& xs = graph_.PlotValues[At(axis)];
            if (xs.Count() < points || view.XValueToPixel(Range(axis), xs.Data()[column]) != at.x())
                return false;
            top = bottom = view.ValueToPixel(range, values.Data()[column]);
            return true;
        }
        top = bottom = view.ValueToPixel(range, values.Data()[column]);
        if (column > 0) {
            const int previous = view.ValueToPixel(range, values.Data()[column - 1]);
            top = std::min(top, previous);
            bottom = std::max(bottom, previous);
        }
        if (glitchDetect_ && graph_.PlotMin[At(slot)].Count() >= points && graph_.PlotMax[At(slot)].Count() >= points) {
            const int lo = view.ValueToPixel(range, graph_.PlotMin[At(slot)].Data()[column]);
            const int hi = view.ValueToPixel(range, graph_.PlotMax[At(slot)].Data()[column]);
            top = std::min({top, lo, hi});
            bottom = std::max({bottom, lo, hi});
        }
        return true;
    });
    if (found < 0)
        return;
    // Curves of one colour count as the last slot of that colour.
    int slot = found;
    for (int other = 0; other < slotCount; ++other)
        if (graph_.ChannelColors[At(other)] == graph_.ChannelColors[At(found)])
            slot = other;
    if (slot != graph_.ActiveSlot)
        SetActiveTab(slot);
}

void TGraphPage::ZoomToBand(QRect band)
{
    const TGraphViewport view = Viewport();
    const bool xy = XYMode();
    const int axis = XAxisSlot();
    for (int slot = 0; slot < std::min(graph_.ChannelCount, GraphSlotCount); ++slot) {
        const TValueRange range = Range(slot);
        if (xy && slot == axis) {
            ViewMin[At(slot)] = view.PixelToXValue(range, band.left());
            ViewMax[At(slot)] = view.PixelToXValue(range, band.right());
        } else {
            ViewMin[At(slot)] = view.PixelToValue(range, band.bottom());
            ViewMax[At(slot)] = view.PixelToValue(range, band.top());
        }
    }
    if (!xy) {
        const TTimeWindow window =
            BandZoomWindow(view, band.left(), band.right(), static_cast<int64_t>(SampleInterval) * lastSampleIndex_);
        graph_.ViewStart = static_cast<int32_t>(window.Start);
        graph_.ViewEnd = static_cast<int32_t>(window.End);
    }
    zoomed_ = true;
    BuildPlotPoints();
    DrawGraph();
}

// ---------------------------------------------------------------- scroll bars

void TGraphPage::TimeScrollAction(int action)
{
    if (!graph_.HasData)
        return;
    const std::optional<TTimeWindow> window =
        ScrollTimeWindow({graph_.ViewStart, graph_.ViewEnd}, SampleInterval, lastSampleIndex_, ScrollCodeOf(action),
                         timeScrollBar_->sliderPosition());
    if (!window)
        return;
    graph_.ViewStart = static_cast<int32_t>(window->Start);
    graph_.ViewEnd = static_cast<int32_t>(window->End);
    const int interval = SampleInterval > 0 ? SampleInterval : 1;
    timeScrollBar_->setSliderPosition(static_cast<int>(window->Start / interval));
    BuildPlotPoints();
    DrawGraph();
}

void TGraphPage::ValueScrollAction(int action)
{
    const bool ended = action < 0;
    const TScrollCode code = ended ? TScrollCode::EndScroll : ScrollCodeOf(action);
    const int position = valueScrollBar_->sliderPosition();
    const int slotCount = std::min(graph_.ChannelCount, GraphSlotCount);
    if (CtrlHeldNow()) {
        // Only the active curve moves, and its channel keeps the new scale.
        const int active = std::min<int>(graph_.ActiveSlot, GraphSlotCount - 1);
        const double shift = ValueScrollShift(code, true, static_cast<double>(ViewMax[At(active)]) - ViewMin[At(active)],
                                              valueBarLast_, position);
        ViewMin[At(active)] = static_cast<float>(ViewMin[At(active)] + shift);
        ViewMax[At(active)] = static_cast<float>(ViewMax[At(active)] + shift);
        if (active < slotCount && graph_.Channels[At(active)]) {
            graph_.Channels[At(active)]->GraphMin = ViewMin[At(active)];
            graph_.Channels[At(active)]->GraphMax = ViewMax[At(active)];
        }
    } else {
        for (int slot = 0; slot < slotCount; ++slot) {
            if (XYMode() && slot == XAxisSlot())
                continue;
            const double shift = ValueScrollShift(code, false, static_cast<double>(ViewMax[At(slot)]) - ViewMin[At(slot)],
                                                  valueBarLast_, position);
            ViewMin[At(slot)] = static_cast<float>(ViewMin[At(slot)] + shift);
            ViewMax[At(slot)] = static_cast<float>(ViewMax[At(slot)] + shift);
        }
    }
    // Steps and the end of a drag put the bar back in its middle.
    if (code != TScrollCode::Track) {
        if (ended)
            valueScrollBar_->setValue(ValueBarRest);
        else
            valueScrollBar_->setSliderPosition(ValueBarRest);
        valueBarLast_ = ValueBarRest;
    } else {
        valueBarLast_ = position;
    }
    DrawGraph();
}

void TGraphPage::ValueXScrollAction(int action)
{
    const bool ended = action < 0;
    const TScrollCode code = ended ? TScrollCode::EndScroll : ScrollCodeOf(action);
    const int position = valueXScrollBar_->sliderPosition();
    const int axis = XAxisSlot();
    const double shift =
        ValueScrollShift(code, true, static_cast<double>(ViewMax[At(axis)]) - ViewMin[At(axis)], valueXBarLast_, position);
    ViewMin[At(axis)] = static_cast<float>(ViewMin[At(axis)] + shift);
    ViewMax[At(axis)] = static_cast<float>(ViewMax[At(axis)] + shift);
    if (code != TScrollCode::Track) {
        if (ended)
            valueXScrollBar_->setValue(ValueBarRest);
        else
            valueXScrollBar_->setSliderPosition(ValueBarRest);
        valueXBarLast_ = ValueBarRest;
    } else {
        valueXBarLast_ = position;
    }
    DrawGraph();
}

} // namespace vexa
