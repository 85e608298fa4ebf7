#pragma once
// A strip of notebook tabs with slanted edges, the common part of the
// horizontal and the vertical tab set. The captions live in `Tabs`; the
// selected one is `TabIndex` (-1 for none). When not all tabs fit, a two-arrow
// scroller at the far end of the strip moves the first tab shown.

#include "tool/controls/TabEdgePictures.h"
#include "tool/controls/TabList.h"
#include "tool/controls/TabStripLayout.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

class QShortcut;

namespace vexa {

class TTabScroller;

enum TTabStyle { tsStandard, tsOwnerDraw };
enum TTabPosition { tpTop, tpBottom };

using TNotifyEvent = std::function<void(QObject* Sender)>;
// Asked before the selected tab changes; AllowChange comes in true.
using TTabChangingEvent = std::function<void(QObject* Sender, int NewTab, bool& AllowChange)>;
// Told after the selected tab changed.
using TTabChangeEvent = std::function<void(QObject* Sender)>;
// In owner-draw style: the length of tab Index along the strip (comes in as
// the width of its caption).
using TMeasureTabEvent = std::function<void(QObject* Sender, int Index, int& TabHeight)>;
// In owner-draw style: draws the face of tab Index inside R.
using TDrawTabEvent = std::function<void(QObject* Sender, QPainter* TabCanvas, QRect R, int Index, bool Selected)>;

class THVTabSet : public QWidget {
    Q_OBJECT

public:
    ~THVTabSet() override;

    TTabList& Tabs() { return FTabs; }
    const TTabList& Tabs() const { return FTabs; }
    // Copies the captions; selects the first tab (with the change events) when there is one.
    void SetTabs(const QStringList& Value);

    int TabIndex() const { return FTabIndex; }
    // Throws Exception("Tab index out of bounds") for an index that names no tab.
    void SetTabIndex(int Value);
    bool CanChangeTo(int NewTab);
    // Moves the first shown tab so that the selected one is drawn.
    virtual void KeepSelectedVisible() = 0;

    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value);
    QColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(const QColor& Value);
    bool DitherBackground() const { return FDitherBackground; }
    void SetDitherBackground(bool Value);
    int StartMargin() const { return FStartMargin; }
    void SetStartMargin(int Value);
    int EndMargin() const { return FEndMargin; }
    void SetEndMargin(int Value);
    QColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(const QColor& Value);
    QColor UnselectedColor() const { return FUnselectedColor; }
    void SetUnselectedColor(const QColor& Value);
    TTabStyle Style() const { return FStyle; }
    void SetStyle(TTabStyle Value);
    // Number of tabs drawn at the last paint.
    int VisibleTabs() const { return FVisibleTabs; }
    int FirstVisibleTab() const { return FFirstVisibleTab; }
    // Extent of the tabs across the strip.
    int StripDepth() const { return FStripDepth; }
    // Where each tab was drawn at the last paint, along the strip.
    const std::vector<TDrawnTab>& DrawnTabs() const { return FDrawnTabs; }

    void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
    void SetOnDrawTab(TDrawTabEvent Value) { FOnDrawTab = std::move(Value); }
    void SetOnMeasureTab(TMeasureTabEvent Value) { FOnMeasureTab = std::move(Value); }

    TTabScroller* Scroller() const { return FScroller; }

protected:
    THVTabSet(TTabScroller* scroller, QWidget* parent);

    // Orientation: where the base line lies and how long the strip is.
    virtual TTabStripSide Side() const = 0;
    virtual bool Look3D() const = 0;
    virtual int StandardDepth() const = 0;
    virtual int OwnerDrawDepth() const = 0;
    int StripLength() const;
    int ScrollerLength() const;
    void PlaceScroller();

    virtual void FireDrawTab(QPainter* Canvas, QRect R, bool Selected, int Index);
    virtual void FireMeasureTab(int Index, int& Length);

    // The shared body of KeepSelectedVisible.
    void KeepSelectedVisibleAlongStrip();
    // Rebuilds the strip depth and the edge pieces.
    void RebuildEdges();
    void RebuildBackground();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

    TTabChangingEvent FOnChanging;
    TTabChangeEvent FOnChange;

private:
    friend class TTabList;

    void TabsChanged();
    void Click();
    void ScrollerClicked();
    std::vector<int> TabLengths();
    TTabStripMetrics Metrics() const;
    void Lay();
    QRect Band(int along, int alongLength, int fromBase, int acrossLength, int acrossSize) const;
    void DrawEdge(QPainter& painter, TTabEdgeKind kind, int along, int acrossSize) const;
    TTabEdgeColors EdgeColors() const;
    bool SelectAccelerator(QChar ch);
    void RebuildShortcuts();

    TTabList FTabs;
    int FTabIndex = -1;
    int FFirstVisibleTab = 0;
    int FVisibleTabs = 0;
    std::vector<TDrawnTab> FDrawnTabs;
    bool FRecheckFirstVisible = false;
    int FStripDepth = 0;
    QImage FBackgroundPattern;
    QImage FEdgePieces[4];
    TTabScroller* FScroller;
    std::vector<QShortcut*> FShortcuts;

    bool FAutoScroll = true;
    QColor FBackgroundColor;
    bool FDitherBackground = true;
    int FStartMargin = 5;
    int FEndMargin = 5;
    QColor FSelectedColor;
    QColor FUnselectedColor;
    TTabStyle FStyle = tsStandard;

    TNotifyEvent FOnClick;
    TDrawTabEvent FOnDrawTab;
    TMeasureTabEvent FOnMeasureTab;
};

} // namespace vexa
