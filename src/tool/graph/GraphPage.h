#pragma once
// TGraphPage: the body of the main window's "Graph" page. It plots up to ten
// measured channels of the graph log against time (or one against another in
// x/y mode): live while the graph page measures, afterwards the finished or
// opened log. At its right the active-channel indicator, the notebook with the
// channel check boxes and the statistics, and the vertical tab set that picks
// the active channel; above the graph the two cursor buttons, at its left the
// value scale, below it the time labels and the scroll bars.
//
// The page works on the graph log and the application it is given; the main
// window puts its log commands in the menus and tells it when measuring on the
// graph page starts, adds a sample and stops.

#include "reports/GraphPrintView.h"
#include "tool/graph/GraphCurvePainter.h"
#include "tool/graph/GraphStatistics.h"
#include "tool/graph/GraphViewport.h"
#include "tool/graph/PrintTags.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QMouseEvent;
class QPushButton;
class QScrollBar;
class QStackedWidget;

namespace vexa {

class TApplInfo;
class TGraphInfo;
class TGraphLayer;
class THorzTabSet;
class TVertTabSet;

class TGraphPage : public QWidget {
    Q_OBJECT

public:
    // The right panel (active channel, notebook, channel tabs) is this wide
    // at least, wider where its texts need it with the page's font.
    static constexpr int RightPanelMinWidth = 166;
    static constexpr const char* NoChannelsText = "No channels selected";

    TGraphPage(TGraphInfo& graph, TApplInfo& applInfo, QWidget* parent = nullptr);
    ~TGraphPage() override;

    // The channel list from the first ten measured channels (empty scales get
    // their kind's default).
    void FillGraphChannels();
    // Updates labels, cursors, statistics and scroll bars and repaints; the
    // curves are drawn again only when what they show changed.
    void DrawGraph();
    void DrawGridAndScales(int slot);
    // The graph log's sample event while measuring: one segment.
    void DrawSampleSegment(int64_t fromMs, int64_t toMs, int slot, float value, float previous);
    // Lays the graph area out for the page's size and rebuilds the plot
    // points of a log holding data.
    void LayoutGraph();
    // The right panel's width: the channel label's "No channels selected" on
    // one line beside the colour box, and every notebook page at its
    // smallest width beside the channel tabs.
    int RightPanelWidth() const;
    // The view forgets the log: scales of the channels, x/y off, bars off,
    // the log cleared.
    void ResetGraphView();
    // After a graph log file was read into the log.
    void ShowOpenedLog();
    // The plot points of the window, with the envelope when glitch detection is on.
    void BuildPlotPoints();

    // Measuring on the graph page: started (the view is reset), a sample was
    // added (viewMoved: the live window moved on), stopped. A stop with 20 or
    // more samples finishes the log and returns true (the document changed);
    // with fewer the view is reset.
    void GraphMeasuringStarted();
    void SampleAdded(bool viewMoved);
    bool GraphMeasuringStopped();
    bool Measuring() const { return measuring_; }
    // Index of the last sample of the log, -1 when empty (measuring writes it
    // through TGraphInfo::AddSample).
    int32_t& LastSampleIndex() { return lastSampleIndex_; }

    // The log as text for the clipboard; progress in percent while it is made.
    QString CopyLogAsText(const std::function<void(int)>& progress = {}) const;

    // Cursors: move by delta pixels (clamped in place).
    void MoveLeftCursor(int& delta);
    void MoveRightCursor(int& delta);
    void UpdateStatistics();
    void ShowStatistics();

    void ZoomOut();
    void ViewCursorRange();
    void SetGlitchDetect(bool on);
    bool GlitchDetect() const { return glitchDetect_; }
    bool Zoomed() const { return zoomed_; }
    void CreatePrintTags();
    void RemovePrintTags();
    bool HasPrintTags() const;
    const TPrintTags& PrintTags() const { return printTags_; }
    // What the graph printout takes from the view.
    TGraphPrintView PrintView() const;
    bool XYMode() const;
    int XAxisSlot() const;
    // A slot's channel got a new graph scale: the slot shows it.
    void ChannelScaleChanged(int slot);
    void SetUnitLabels(const QString& text);

    // The visible value range of each slot.
    std::array<float, 10> ViewMin{};
    std::array<float, 10> ViewMax{};

    // The simulator's replay position: a line over the whole graph at the
    // column of that sample (none outside the graph), until the next full
    // redraw; a new marker takes the place of the old one.
    void ShowTimeMarker(int32_t sample);
    // The marker's column; -1 after a full redraw, 0 before the first marker.
    int64_t TimeMarkerX() const { return timeMarkerX_; }

    // The coordinate maps of the current window and size.
    TGraphViewport Viewport() const;
    TValueRange Range(int slot) const;
    int GraphWidth() const { return width_; }
    int GraphHeight() const { return height_; }
    int CursorX(int cursor) const { return cursorX_[cursor]; }

    // Adds "Clear &log", "&Zoom out", "&Create print tags" and "Remove &print
    // tags" to a menu (the Measure menu); UpdateMenuItems sets their enabled
    // states when it opens. clearLog runs "Clear &log".
    void AddMeasureMenuItems(QMenu* menu, const std::function<void()>& clearLog);
    void UpdateMenuItems();
    // After a menu closed its items' keys work again (the commands check themselves).
    void EnableShortcuts();
    // Adds a page to the notebook at the right with its tab (after "Stat").
    void AddNotebookPage(const QString& caption, QWidget* page);

    // A right click on a channel's check box asks for the channel's
    // properties (given by whoever provides that dialog; without it the click
    // does nothing). After a change the slot shows its new scale through
    // ChannelScaleChanged.
    std::function<void(int slot)> OnEditChannel;
    // Ctrl + the value scroll bar moved the active slot's range, and its
    // channel keeps it as its graph scale (the application changed).
    std::function<void(int slot)> OnChannelScaleKept;
    // The active slot changed (the trigger page follows it).
    std::function<void(int slot)> OnActiveSlotChanged;
    // The slots were filled again from the measured channels: the trigger or
    // the active slot's channel may have changed with them.
    std::function<void()> OnChannelsFilled;
    // The notebook at the right: a page may refuse to be left (false keeps
    // it), and the page shown after a change is told.
    std::function<bool(QWidget* leaving)> OnNotebookPageLeaving;
    std::function<void(QWidget* shown)> OnNotebookPageShown;
    QWidget* NotebookPage() const;

    // The controls, by the names the page has always had.
    TGraphLayer* GraphLayer() const { return graphLayer_; }
    QMenu* PopupMenu() const { return pmGraph_; }
    QPushButton* LeftCursorButton() const { return btnLeftCursor_; }
    QPushButton* RightCursorButton() const { return btnRightCursor_; }
    QCheckBox* ChannelCheckBox(int slot) const { return checkBoxes_[static_cast<size_t>(slot)]; }
    QCheckBox* XYModeBox() const { return cbXYmode_; }
    QComboBox* XAxisCombo() const { return cbXYxaxis_; }
    TVertTabSet* ChannelTabs() const { return vertTabSet_; }
    THorzTabSet* NotebookTabs() const { return tstGraph_; }
    QScrollBar* TimeScrollBar() const { return timeScrollBar_; }
    QScrollBar* ValueScrollBar() const { return valueScrollBar_; }
    QScrollBar* ValueXScrollBar() const { return valueXScrollBar_; }
    QLabel* StatLabel(const char* name) const;
    QLabel* ActiveChannelLabel() const { return activeChanLbl_; }
    QLabel* ScaleLabel(int index) const { return scaleLabels_[static_cast<size_t>(index)]; }
    QAction* ZoomOutAction() const { return miZoomOut_; }
    QAction* GlitchDetectAction() const { return pmiGlitchDetect_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateRightPanel();
    void CreateChannelsPage();
    void CreateStatPage();
    void CreateGraphPanel();
    void CreatePopupMenu();
    void LayoutRightPanel();

    TCurveScene Scene() const;
    void PaintOverlay(QPainter& painter) const;
    void PlaceCursors();
    void PlaceCursorButton(int cursor);
    void ShowCursorHint(int cursor);
    QString TimeText(int64_t timeMs) const;
    void ShowHint(const QString& text);
    void UpdateScrollBars();
    void RestoreChannelScales();
    void SetActiveTab(int slot);

    void CheckBoxClick(int slot);
    void VertTabSetChange(int newTab, bool& allowChange);
    void VertTabSetDrawTab(QPainter* canvas, QRect r, int index, bool selected);
    void NotebookTabChanged();
    void XYModeClick();
    void XAxisChange();
    void MoveActiveTabOffAxis();
    void PopupAboutToShow();
    void LockCursor(int cursor, bool locked);

    void CursorButtonMouse(int cursor, QMouseEvent* event);
    void LayerMousePress(QMouseEvent* event);
    void LayerMouseMove(QMouseEvent* event);
    void LayerMouseRelease(QMouseEvent* event);
    void PickCurve(QPoint at);
    void ZoomToBand(QRect band);

    void TimeScrollAction(int action);
    void ValueScrollAction(int action);
    void ValueXScrollAction(int action);

    TGraphInfo& graph_;
    TApplInfo& applInfo_;
    bool fillingChecks_ = false;
    int32_t lastSampleIndex_ = -1;
    int64_t timeMarkerX_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::array<int, 2> cursorX_{0, 0};
    std::array<bool, 2> cursorDragging_{};
    std::array<int, 2> cursorDragStart_{};
    bool banding_ = false;
    QPoint bandAnchor_;
    QPoint bandCurrent_;
    bool zoomed_ = false;
    TPrintTags printTags_{};
    bool glitchDetect_ = true;
    bool measuring_ = false;
    uint64_t plotGeneration_ = 0;
    int valueBarLast_ = 50;
    int valueXBarLast_ = 50;

    QWidget* pnlRight_ = nullptr;
    QFrame* activeShape_ = nullptr;
    QLabel* activeChanLbl_ = nullptr;
    THorzTabSet* tstGraph_ = nullptr;
    QStackedWidget* nbGraph_ = nullptr;
    TVertTabSet* vertTabSet_ = nullptr;
    std::array<QCheckBox*, 10> checkBoxes_{};
    QCheckBox* cbXYmode_ = nullptr;
    QGroupBox* gbXY_ = nullptr;
    QComboBox* cbXYxaxis_ = nullptr;
    QGroupBox* gbValue_ = nullptr;
    QLabel* lblValue_ = nullptr;
    QLabel* lblTimePerDivChanVal_ = nullptr;
    QWidget* statPage_ = nullptr;
    TStatisticsCache statistics_;
    QLabel* lblRiseFall_ = nullptr;

    QWidget* pnlGraph_ = nullptr;
    QWidget* pnlCursors_ = nullptr;
    QPushButton* btnLeftCursor_ = nullptr;
    QPushButton* btnRightCursor_ = nullptr;
    // ScaleLbl0 .. ScaleLbl6, then ScaleLblX1 .. ScaleLblX7.
    std::array<QLabel*, 14> scaleLabels_{};
    QLabel* lblAxisSort_ = nullptr;
    QLabel* lblTimeMin_ = nullptr;
    QLabel* lblTimeMax_ = nullptr;
    QScrollBar* timeScrollBar_ = nullptr;
    QScrollBar* valueXScrollBar_ = nullptr;
    QScrollBar* valueScrollBar_ = nullptr;
    TGraphLayer* graphLayer_ = nullptr;

    QMenu* pmGraph_ = nullptr;
    QAction* pmiViewCursorRange_ = nullptr;
    QAction* miZoomOut_ = nullptr;
    QAction* pmiLockLeft_ = nullptr;
    QAction* pmiLockRight_ = nullptr;
    QAction* pmiCreatePrintTags_ = nullptr;
    QAction* pmiRemPrintTags_ = nullptr;
    QAction* pmiGlitchDetect_ = nullptr;
    QAction* miClearLog_ = nullptr;
    QAction* miCreatePrintTags_ = nullptr;
    QAction* miRemPrintTags_ = nullptr;
};

} // namespace vexa
