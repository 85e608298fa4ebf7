// The graph page: its controls, their layout, the popup and the Measure menu items.

#include "tool/graph/GraphPage.h"

#include "desktop/LocaleDecimalSeparator.h"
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
#include "tool/graph/GraphPageParts.h"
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

using namespace graphpage;

// Build order matters: LayoutRightPanel reads the check boxes, group boxes and notebook pages that
// the Create calls make, and CreatePopupMenu makes the zoom-out action that AddMeasureMenuItems
// later puts in the Measure menu. The widget's size here is whatever it has before the first
// resize, and resizeEvent lays everything out again.
TGraphPage::TGraphPage(TGraphInfo& graph, TApplInfo& applInfo, QWidget* parent)
    : QWidget(parent), graph_(graph), applInfo_(applInfo)
{
    setObjectName(QStringLiteral("GraphPage"));
    CreateRightPanel();
    CreateGraphPanel();
    CreatePopupMenu();
    LayoutRightPanel();
    // Every slot starts with the value range 0 to 100, so Range gives usable numbers before any
    // channel supplies a scale.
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
    // The captions are set after both pages exist, in the order they were added to nbGraph_, and
    // AddNotebookPage appends to both, so a tab's index matches its page's index in the stack.
    tstGraph_->SetTabs({QStringLiteral("Channels"), QStringLiteral("Stat")});
    tstGraph_->SetOnChange([this](QObject*) { NotebookTabChanged(); });
    // A page may refuse to be left: the handler gets the page shown now, and false cancels the
    // switch. Without a handler every switch is allowed.
    tstGraph_->SetOnChanging([this](QObject*, int, bool& allowChange) {
        if (OnNotebookPageLeaving && !OnNotebookPageLeaving(nbGraph_->currentWidget()))
            allowChange = false;
    });

    vertTabSet_ = new TVertTabSet(pnlRight_);
    vertTabSet_->setObjectName(QStringLiteral("VertTabSet"));
    vertTabSet_->setToolTip(QStringLiteral("Choose active channel"));
    vertTabSet_->setStatusTip(QStringLiteral("Choose active channel"));
    vertTabSet_->SetStyle(tsOwnerDraw);
    vertTabSet_->SetTabWidth(16);
    // The owner-drawn channel tabs are each 11 pixels high and 16 wide; VertTabSetDrawTab paints
    // them, and VertTabSetChange can refuse a new tab through allow.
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
    // Ten check boxes, one per slot, start hidden, and the page's eventFilter also sees their
    // events.
    for (int slot = 0; slot < 10; ++slot) {
        auto* box = new QCheckBox(page);
        box->setObjectName(QStringLiteral("CheckBox") + QString::number(slot));
        box->setVisible(false);
        box->installEventFilter(this);
        // Connected to toggled, which Qt emits for a programmatic setChecked as well as for a
        // click, so checking boxes in code also runs CheckBoxClick for each box that changes.
        connect(box, &QCheckBox::toggled, this, [this, slot] { CheckBoxClick(slot); });
        checkBoxes_[At(slot)] = box;
    }
    cbXYmode_ = new QCheckBox(QStringLiteral("&x/y mode"), page);
    cbXYmode_->setObjectName(QStringLiteral("cbXYmode"));
    cbXYmode_->setEnabled(false);
    // Unlike toggled, clicked fires only on user interaction, so checking this box in code does
    // not run XYModeClick.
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
    // Likewise, activated fires only for a choice the user makes, not for setCurrentIndex.
    connect(cbXYxaxis_, &QComboBox::activated, this, [this] { XAxisChange(); });
    gbValue_ = new QGroupBox(page);
    gbValue_->setObjectName(QStringLiteral("gbValue"));
    auto* valueLayout = new QGridLayout(gbValue_);
    valueLayout->setContentsMargins(4, 2, 4, 4);
    lblValue_ = MakeLabel(gbValue_, "lblValue");
    valueLayout->addWidget(MakeLabel(gbValue_, "lblValueCaption", QStringLiteral("Value")), 0, 0);
    valueLayout->addWidget(lblValue_, 0, 1);
    // The placeholder goes through LocaleNumberText so it shows the user's decimal separator, e.g.
    // 2,5 where the comma is used.
    lblTimePerDivChanVal_ = MakeLabel(gbValue_, "lblTimePerDivChanVal", LocaleNumberText("2.5"));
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
    // Twelve caption and value rows, so StatCaptions and StatValueNames are read at indices 0 to
    // 11.
    for (int row = 0; row < 12; ++row) {
        // The panel is narrow: a long value keeps its width and its caption
        // wraps between words, so neither is cut.
        auto* caption = new QLabel(QString::fromLatin1(StatCaptions[row]), statPage_);
        caption->setWordWrap(true);
        // Row 10's caption is the only one given an object name and kept as a member.
        if (row == 10) {
            caption->setObjectName(QStringLiteral("lblRiseFall"));
            lblRiseFall_ = caption;
        }
        // The value labels get object names so that StatLabel can find them later.
        auto* value = MakeLabel(statPage_, StatValueNames[row]);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(caption, row, 0);
        layout->addWidget(value, row, 1);
    }
    // Stretch on the empty row below the last one keeps the twelve rows packed at the top.
    layout->setRowStretch(12, 1);
    // This relies on lblTimePerDivVal being among StatValueNames, because StatLabel returns
    // nullptr otherwise.
    StatLabel("lblTimePerDivVal")->setText(LocaleNumberText("2.5"));
    nbGraph_->addWidget(statPage_);
}

void TGraphPage::CreateGraphPanel()
{
    pnlGraph_ = new QWidget(this);
    pnlGraph_->setObjectName(QStringLiteral("pnlGraph"));
    pnlCursors_ = new QWidget(pnlGraph_);
    pnlCursors_->setObjectName(QStringLiteral("pnlCursors"));
    // The cursor buttons take keyboard focus and are two pixels lower than the cursor bar; their
    // events also go to the page's eventFilter.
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

    // Indices 0 to 6 hold the value scale labels, from the bottom line up, as LayoutGraph places
    // them.
    for (int k = 0; k <= 6; ++k) {
        QLabel* label = MakeLabel(pnlGraph_, ("ScaleLbl" + std::to_string(k)).c_str());
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        scaleLabels_[At(k)] = label;
    }
    // ScaleLblX1 to ScaleLblX7 fill indices 7 to 13 and start hidden; LayoutGraph spreads them
    // below the plot at eighths of its width.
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
    // Both value bars start at ValueBarRest. The horizontal one also starts hidden, since
    // LayoutGraph gives it the time bar's place.
    valueXScrollBar_->setValue(ValueBarRest);
    valueXScrollBar_->setEnabled(false);
    valueXScrollBar_->setVisible(false);
    connect(valueXScrollBar_, &QScrollBar::actionTriggered, this, &TGraphPage::ValueXScrollAction);
    // A release is reported as action -1, which is none of QAbstractSlider's action values, so the
    // handler can tell the end of a drag from a step.
    connect(valueXScrollBar_, &QScrollBar::sliderReleased, this, [this] { ValueXScrollAction(-1); });
    valueScrollBar_ = new QScrollBar(Qt::Vertical, pnlGraph_);
    valueScrollBar_->setObjectName(QStringLiteral("ValueScrollBar"));
    // The vertical value bar runs from 1 to 100 and pages by 10, unlike the horizontal bar's 0 to
    // 100.
    valueScrollBar_->setRange(1, 100);
    valueScrollBar_->setPageStep(10);
    valueScrollBar_->setValue(ValueBarRest);
    valueScrollBar_->setEnabled(false);
    connect(valueScrollBar_, &QScrollBar::actionTriggered, this, &TGraphPage::ValueScrollAction);
    connect(valueScrollBar_, &QScrollBar::sliderReleased, this, [this] { ValueScrollAction(-1); });

    graphLayer_ = new TGraphLayer(pnlGraph_);
    // These callbacks run when the layer calls them, not now, so they see the page's state at that
    // time.
    graphLayer_->SetSceneSource([this] { return Scene(); });
    graphLayer_->SetOverlayPainter([this](QPainter& painter) { PaintOverlay(painter); });
    graphLayer_->installEventFilter(this);
    graphLayer_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request gives a point in layer coordinates, and mapToGlobal turns it into the screen
    // position that popup needs.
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
    // The lock items report through toggled, with 0 for the left cursor and 1 for the right.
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
    // glitchDetect_ starts true, so the item starts checked. triggered does not fire for
    // setChecked, so a check mark set in code does not call SetGlitchDetect.
    pmiGlitchDetect_->setChecked(glitchDetect_);
    connect(pmiGlitchDetect_, &QAction::triggered, this, [this](bool on) { SetGlitchDetect(on); });
    // PopupAboutToShow can disable the shared zoom-out action, so the Measure shortcuts are
    // enabled again when the popup closes.
    connect(pmGraph_, &QMenu::aboutToShow, this, &TGraphPage::PopupAboutToShow);
    connect(pmGraph_, &QMenu::aboutToHide, this, &TGraphPage::EnableShortcuts);
}

// clearLog is copied into the connection, and an empty function makes the item do nothing. Until
// this runs, the Measure actions other than zoom-out are null, which is why UpdateMenuItems and
// EnableShortcuts test them.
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
    connect(menu, &QMenu::aboutToHide, this, &TGraphPage::EnableShortcuts);
}

void TGraphPage::UpdateMenuItems()
{
    const bool hasData = graph_.HasData;
    if (miClearLog_)
        miClearLog_->setEnabled(hasData);
    // Zoom out needs data and a previous zoom. Print tags need data and are not offered in x/y
    // mode.
    miZoomOut_->setEnabled(hasData && zoomed_);
    if (miCreatePrintTags_)
        miCreatePrintTags_->setEnabled(hasData && !XYMode());
    if (miRemPrintTags_)
        miRemPrintTags_->setEnabled(hasData);
}

// Only the four Measure items are enabled again, and a null one is skipped. The popup's own items
// keep the states that PopupAboutToShow gave them.
void TGraphPage::EnableShortcuts()
{
    // The enabled states are those of an open menu; closed, the keys reach
    // the commands, which check for themselves whether they can run.
    for (QAction* item : {miClearLog_, miZoomOut_, miCreatePrintTags_, miRemPrintTags_})
        if (item)
            item->setEnabled(true);
}

// The two lock items are not touched here, so they stay enabled with or without data.
void TGraphPage::PopupAboutToShow()
{
    const bool hasData = graph_.HasData;
    pmiViewCursorRange_->setEnabled(hasData);
    pmiRemPrintTags_->setEnabled(hasData);
    pmiGlitchDetect_->setEnabled(hasData);
    pmiCreatePrintTags_->setEnabled(hasData && !XYMode());
    miZoomOut_->setEnabled(hasData && zoomed_);
}

// Reparents the page into the notebook and appends its tab. LayoutGraph follows because the new
// page's minimum width can widen the right panel and so narrow the plot.
void TGraphPage::AddNotebookPage(const QString& caption, QWidget* page)
{
    page->setParent(nbGraph_);
    nbGraph_->addWidget(page);
    tstGraph_->Tabs().Add(caption);
    LayoutGraph();
}

QWidget* TGraphPage::NotebookPage() const { return nbGraph_->currentWidget(); }

// findChild searches every descendant of the Stat page by object name and returns nullptr for a
// name it lacks.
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

void TGraphPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new font changes the text widths and line heights that RightPanelWidth and
    // LayoutRightPanel measure.
    if (event->type() == QEvent::FontChange)
        LayoutGraph();
}

int TGraphPage::RightPanelWidth() const
{
    const int labelWidth = ActiveLabelLeft + activeChanLbl_->fontMetrics().horizontalAdvance(
                                                 QString::fromLatin1(NoChannelsText)) + 4;
    int pageWidth = 0;
    // Only pages with a layout give a useful minimumSizeHint. The Channels page places its
    // children by hand and has no layout, so it is skipped.
    for (int i = 0; i < nbGraph_->count(); ++i)
        if (const QWidget* page = nbGraph_->widget(i); page->layout())
            pageWidth = std::max(pageWidth, page->minimumSizeHint().width());
    // The widest need wins: a page needing 180 pixels gives 180 + TabStripWidth whenever that is
    // more than 166 and more than the label's width.
    return std::max({RightPanelMinWidth, labelWidth, pageWidth + TabStripWidth});
}

void TGraphPage::LayoutRightPanel()
{
    const int h = height();
    const int panelWidth = RightPanelWidth();
    pnlRight_->setGeometry(width() - panelWidth, 0, panelWidth, h);
    // Above the channel tabs, so it takes the panel's width; as high as a line.
    const int labelHeight = std::max(16, activeChanLbl_->fontMetrics().height());
    activeChanLbl_->setGeometry(ActiveLabelLeft, 4, panelWidth - ActiveLabelLeft - 2, labelHeight);
    // The 12-pixel colour box is centred on the label line; with a 16-pixel line its top is 4 +
    // (16 - 12) / 2 = 6.
    activeShape_->setGeometry(6, 4 + (labelHeight - 12) / 2, 12, 12);
    // The notebook and the channel tabs start 4 pixels below the label (24 with a 16-pixel line)
    // and end above the bottom tabs. In a window too short for that they get height 0, not a
    // negative one.
    const int bodyTop = 4 + labelHeight + 4;
    const int bodyHeight = std::max(0, h - bodyTop - NotebookTabHeight);
    const int pageWidth = panelWidth - TabStripWidth;
    nbGraph_->setGeometry(0, bodyTop, pageWidth, bodyHeight);
    vertTabSet_->setGeometry(pageWidth, bodyTop, TabStripWidth, bodyHeight);
    tstGraph_->setGeometry(0, h - NotebookTabHeight, panelWidth, NotebookTabHeight);
    // The channels' check boxes one under the other, a line of the font high.
    const int boxHeight = std::max(17, checkBoxes_[0]->sizeHint().height());
    for (int slot = 0; slot < GraphSlotCount; ++slot)
        checkBoxes_[At(slot)]->setGeometry(4, 4 + slot * (boxHeight + 1), pageWidth - 8, boxHeight);
    // From the bottom of the channel page: value group 7 pixels above it, the
    // x/y group right above, the x/y box 2 pixels above that.
    const int valueHeight = std::max(56, gbValue_->minimumSizeHint().height());
    const int xyHeight = std::max(50, gbXY_->minimumSizeHint().height());
    const int xyBoxHeight = std::max(18, cbXYmode_->sizeHint().height());
    // For example, a 400-pixel body with the 56, 50 and 18 minimums puts the value group at 337,
    // the x/y group at 287 and the x/y box at 267.
    const int valueTop = bodyHeight - 7 - valueHeight;
    gbValue_->setGeometry(2, valueTop, pageWidth - 4, valueHeight);
    gbXY_->setGeometry(2, valueTop - xyHeight, pageWidth - 4, xyHeight);
    cbXYmode_->setGeometry(4, valueTop - xyHeight - 2 - xyBoxHeight, pageWidth - 8, xyBoxHeight);
}

void TGraphPage::LayoutGraph()
{
    // The right panel is placed first because the plot takes the width it leaves.
    LayoutRightPanel();
    const int panelWidth = std::max(0, width() - pnlRight_->width());
    pnlGraph_->setGeometry(0, 0, panelWidth, height());
    // The plot size is clamped at 0, so a tiny window gives an empty plot rather than negative
    // geometry.
    width_ = std::max(0, panelWidth - ScaleWidth - RightMargin);
    height_ = std::max(0, height() - CursorBarHeight - BottomHeight);
    // This is set before BuildPlotPoints below runs with the new width.
    PlotPointCount = width_;
    graphLayer_->setGeometry(ScaleWidth, CursorBarHeight, width_, height_);
    valueScrollBar_->setGeometry(ScaleWidth + width_ + 2, CursorBarHeight, 11, height_);
    const int below = CursorBarHeight + height_;
    lblTimeMin_->setGeometry(ScaleWidth, below + 2, 120, 14);
    lblTimeMax_->setGeometry(ScaleWidth + width_ - 120, below + 2, 120, 14);
    timeScrollBar_->setGeometry(ScaleWidth, below + 18, width_, 14);
    valueXScrollBar_->setGeometry(ScaleWidth, below + 18, width_, 14);
    // The cursor bar reaches one button width past each side of the plot.
    pnlCursors_->setGeometry(ScaleWidth - CursorButtonWidth, 0, width_ + 2 * CursorButtonWidth, CursorBarHeight);
    for (int k = 0; k <= 6; ++k)
        scaleLabels_[At(k)]->setGeometry(0, CursorBarHeight + height_ * (6 - k) / 6 - 5, ScaleWidth - 3, 14);
    // The top label would start 5 pixels above the plot, over the cursor bar, so it is moved down
    // to the plot's top edge.
    scaleLabels_[6]->move(0, CursorBarHeight);
    lblAxisSort_->setGeometry(0, CursorBarHeight + height_ + 5, ScaleWidth - 3, 14);
    for (int i = 1; i <= 7; ++i)
        scaleLabels_[At(6 + i)]->setGeometry(ScaleWidth + i * width_ / 8 - 5, below + 2, 60, 14);
    // Plot points are rebuilt only for a log holding data, but DrawGraph runs either way, so the
    // labels and bars follow the new size.
    if (graph_.HasData)
        BuildPlotPoints();
    DrawGraph();
}

// ---------------------------------------------------------------- coordinates

TGraphViewport TGraphPage::Viewport() const
{
    // Built anew on each call from the log's view window and the plot's pixel size, so it follows
    // resizes and view changes.
    return TGraphViewport(graph_.ViewStart, graph_.ViewEnd, width_, height_);
}

TValueRange TGraphPage::Range(int slot) const { return {ViewMin[At(slot)], ViewMax[At(slot)]}; }

bool TGraphPage::XYMode() const { return cbXYmode_->isChecked(); }

// currentIndex is -1 for an empty combo or when nothing is chosen, and that counts as slot 0.
int TGraphPage::XAxisSlot() const { return std::max(0, cbXYxaxis_->currentIndex()); }

} // namespace vexa
