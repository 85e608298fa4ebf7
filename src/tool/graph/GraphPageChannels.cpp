// The graph page's channel list: check boxes, the active-channel tabs and x/y mode.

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

// ---------------------------------------------------------------- channels

namespace {

// Gives null for a negative slot or one at or past the logged channel count, so a combo index of
// -1 (no selection) yields no channel to follow.
const TChannel* LoggedChannel(const TGraphInfo& graph, int slot)
{
    return slot >= 0 && slot < std::min(graph.ChannelCount, GraphSlotCount) ? graph.Channels[At(slot)] : nullptr;
}

} // namespace

// Rebuilds the slot controls from graph_ in a fixed order: remember the x-axis channel, let the
// log reorder its slots, refresh each slot's box and view range, rebuild the x-axis combo, pick an
// active slot that is not the axis, and only then refill the tab set and notify.
void TGraphPage::FillGraphChannels()
{
    // Every box is hidden first so slots past the new count stay hidden; those inside the count
    // are shown again in the loop below.
    for (QCheckBox* box : checkBoxes_)
        box->setVisible(false);
    // The x axis stays on its channel when the slots follow a new order of
    // the measured channels; the active slot is the log's, which follows its
    // channel in the log itself (the first slot when its channel went).
    const int axis = cbXYxaxis_->currentIndex();
    // Taken before FollowChannels so the axis can be found again by its channel, not by its old
    // index.
    const TChannel* axisChannel = LoggedChannel(graph_, axis);
    vertTabSet_->Tabs().Clear();
    // Each entry names the old slot that now feeds that slot, e.g. {2, 0, 1} gives new slot 0 the
    // tag of old slot 2; an empty result means no reorder.
    const std::vector<int> from = graph_.FollowChannels(applInfo_.MeasuredChannels());
    if (!from.empty()) {
        // The print tags go with their slots; the plot points moved.
        const TPrintTags tags = printTags_;
        for (size_t slot = 0; slot < from.size(); ++slot)
            printTags_[slot] = tags[At(from[slot])];
        // The generation is part of the scene key built in Scene, so moved plot points give a key
        // that differs from the previous one.
        ++plotGeneration_;
    }
    const int count = std::min(graph_.ChannelCount, GraphSlotCount);
    // An active slot past the new count falls back to slot 0.
    int active = graph_.ActiveSlot < count ? graph_.ActiveSlot : 0;
    // X/Y mode needs at least two channels, one for the axis and one to plot against it.
    cbXYmode_->setEnabled(count > 1);
    if (count <= 1) {
        cbXYmode_->setChecked(false);
        gbXY_->setEnabled(false);
    }
    QStringList captions;
    QStringList tabs;
    const QFontMetrics metrics(activeChanLbl_->font());
    for (int i = 0; i < count; ++i) {
        const TChannel* channel = graph_.Channels[At(i)];
        QCheckBox* box = checkBoxes_[At(i)];
        QString caption;
        if (channel) {
            // Applied before the copy below so the view range starts from the default scale.
            ApplyDefaultGraphScale(*graph_.Channels[At(i)]);
            ViewMin[At(i)] = channel->GraphMin;
            ViewMax[At(i)] = channel->GraphMax;
            caption = FitTextToWidth(QString::fromStdString(channel->GetDisplayName()), metrics, box->width() - 20);
        }
        // fillingChecks_ makes CheckBoxClick ignore the toggle caused by setChecked, so filling
        // neither writes Visible back nor redraws once per box.
        fillingChecks_ = true;
        box->setText(caption);
        box->setToolTip(channel ? QString::fromStdString(channel->GetLocationText()) : QString());
        box->setVisible(true);
        box->setChecked(graph_.Visible[At(i)]);
        fillingChecks_ = false;
        captions.append(caption);
        // Tabs carry no text; VertTabSetDrawTab paints each one in its channel colour.
        tabs.append(QString());
    }
    // The x axis first: the tab set refuses the x axis's tab in x/y mode.
    int newAxis = axis;
    if (axisChannel)
        newAxis = std::max(0, graph_.SlotOfChannel(axisChannel));
    cbXYxaxis_->clear();
    cbXYxaxis_->addItems(captions);
    // An index outside the new list falls back to 0, or to -1 when the list is empty.
    cbXYxaxis_->setCurrentIndex(newAxis >= 0 && newAxis < captions.size() ? newAxis : (captions.isEmpty() ? -1 : 0));
    // E.g. with the axis on slot 0 and slot 0 active, slot 1 becomes active; with the axis
    // anywhere else, slot 0 does.
    if (XYMode() && count > 1 && active == XAxisSlot())
        active = XAxisSlot() == 0 ? 1 : 0;
    vertTabSet_->Tabs().AddStrings(tabs);
    // The change of the tab tells the drawing and the "Trig" page.
    graph_.ActiveSlot = 0;
    if (active < vertTabSet_->Tabs().Count())
        vertTabSet_->SetTabIndex(active);
    graph_.ActiveSlot = static_cast<uint8_t>(active);
    vertTabSet_->KeepSelectedVisible();
    if (XYMode())
        for (int slot = 0; slot < count; ++slot)
            checkBoxes_[At(slot)]->setEnabled(slot != XAxisSlot());
    if (OnChannelsFilled)
        OnChannelsFilled();
}

// Resets each filled slot's view range to its channel's stored scale; empty slots keep their
// range, and nothing is redrawn here.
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
    // Out-of-range or empty slots are ignored, so no redraw happens for them.
    if (slot < 0 || slot >= std::min(graph_.ChannelCount, GraphSlotCount) || !graph_.Channels[At(slot)])
        return;
    ViewMin[At(slot)] = graph_.Channels[At(slot)]->GraphMin;
    ViewMax[At(slot)] = graph_.Channels[At(slot)]->GraphMax;
    DrawGraph();
}

void TGraphPage::CheckBoxClick(int slot)
{
    // Skips the toggles caused by FillGraphChannels setting the boxes.
    if (fillingChecks_)
        return;
    graph_.Visible[At(slot)] = checkBoxes_[At(slot)]->isChecked();
    DrawGraph();
}

void TGraphPage::VertTabSetChange(int newTab, bool& allowChange)
{
    // Outside X/Y mode the caller's allowChange is left as it came.
    if (XYMode())
        allowChange = newTab != XAxisSlot();
    // A negative tab, a refused tab or the already active one changes nothing.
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
    // CanChangeTo is asked first so a tab the set would refuse, such as the x axis in X/Y mode, is
    // never forced.
    if (slot >= 0 && slot < vertTabSet_->Tabs().Count() && vertTabSet_->CanChangeTo(slot))
        vertTabSet_->SetTabIndex(slot);
}

void TGraphPage::VertTabSetDrawTab(QPainter* canvas, QRect r, int index, bool selected)
{
    // Guards the per-slot colour and box arrays, which hold GraphSlotCount entries.
    if (index < 0 || index >= GraphSlotCount)
        return;
    // The face is inset 3 pixels from the left and 2 from the top of the tab rectangle.
    const QRect face(QPoint(r.left() + 3, r.top() + 2), r.bottomRight());
    canvas->setPen(QPen(Qt::black, 1));
    canvas->setBrush(ColorRefToQColor(graph_.ChannelColors[At(index)]));
    canvas->drawRect(face);
    // The selected tab gets a dark top and left edge and a light bottom edge.
    if (selected) {
        canvas->setPen(palette().color(QPalette::Dark));
        canvas->drawLine(r.left() + 3, r.bottom() - 1, r.left() + 3, r.top() + 2);
        canvas->drawLine(r.left() + 3, r.top() + 2, r.right(), r.top() + 2);
        canvas->setPen(palette().color(QPalette::Light));
        canvas->drawLine(r.left() + 3, r.bottom() - 1, r.right(), r.bottom() - 1);
    }
    // A visible slot is marked with a cross drawn as two diagonal lines.
    if (checkBoxes_[At(index)]->isChecked()) {
        canvas->setPen(QPen(Qt::black, 1));
        canvas->drawLine(r.left() + 6, r.top() + 4, r.left() + 11, r.top() + 9);
        canvas->drawLine(r.left() + 6, r.top() + 8, r.left() + 11, r.top() + 3);
    }
}

void TGraphPage::NotebookTabChanged()
{
    const int index = tstGraph_->TabIndex();
    // A tab index with no matching page is ignored.
    if (index < 0 || index >= nbGraph_->count())
        return;
    nbGraph_->setCurrentIndex(index);
    // The statistics page is refreshed only when it becomes the shown page.
    if (nbGraph_->currentWidget() == statPage_)
        ShowStatistics();
    if (OnNotebookPageShown)
        OnNotebookPageShown(nbGraph_->currentWidget());
}

void TGraphPage::XYModeClick()
{
    // Tags are removed on every switch; they are neither created nor drawn in X/Y mode.
    RemovePrintTags();
    // A log with one channel or none cannot enter X/Y mode, so the click is undone.
    if (graph_.ChannelCount <= 1)
        cbXYmode_->setChecked(false);
    const bool on = XYMode();
    gbXY_->setEnabled(on);
    cbXYxaxis_->setEnabled(on);
    // Gives the combo a selection so XAxisSlot names a real slot.
    if (cbXYxaxis_->currentIndex() < 0 && cbXYxaxis_->count() > 0)
        cbXYxaxis_->setCurrentIndex(0);
    const int axis = XAxisSlot();
    // All ten boxes are set; only the axis box is disabled, and only while X/Y mode is on.
    for (int slot = 0; slot < 10; ++slot)
        checkBoxes_[At(slot)]->setEnabled(!(on && slot == axis));
    // When the axis is the active slot the active tab must move, which also redraws.
    if (on && axis == graph_.ActiveSlot)
        MoveActiveTabOffAxis();
    else
        DrawGraph();
    if (on)
        cbXYxaxis_->setFocus();
}

void TGraphPage::XAxisChange()
{
    // The axis choice matters only in X/Y mode.
    if (!XYMode())
        return;
    const int axis = XAxisSlot();
    const int count = std::min(graph_.ChannelCount, GraphSlotCount);
    for (int slot = 0; slot < count; ++slot)
        checkBoxes_[At(slot)]->setEnabled(slot != axis);
    if (axis == graph_.ActiveSlot)
        MoveActiveTabOffAxis();
    else
        DrawGraph();
}

void TGraphPage::MoveActiveTabOffAxis()
{
    // Slot 1 when the axis is slot 0, otherwise slot 0; DrawGraph follows even when the tab set
    // refuses the change.
    SetActiveTab(XAxisSlot() == 0 ? 1 : 0);
    DrawGraph();
}

} // namespace vexa
