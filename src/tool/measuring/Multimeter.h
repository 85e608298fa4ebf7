#pragma once
// TMeasureForm: the multimeter, a small tool window that lists every measured
// channel in a row (name, live value, unit, status lamp, status text). Rows can
// be highlighted; while one is, only highlighted rows show values. A row's
// popup menu goes to the channel, highlights it, or takes it (or all channels)
// out of the measured set through the main window.

#include "desktop/FirstPlace.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QHeaderView;
class QLabel;
class QMenu;
class QScrollArea;
class QStandardItemModel;

namespace vexa {

class TApplInfo;
class TChannel;
class TMeasureForm;
class TRoundLed;

// The status text of a row: the status code's text, or "Unknown status: " and
// the number for a status never received (256 or more).
QString MultimeterStatusText(int status);

// What the multimeter asks of the main window.
struct TMeasureFormHost {
    std::function<bool()> measuring;
    std::function<bool()> graphMeasuring;
    std::function<bool()> graphHasData;
    std::function<void()> clearGraphLog;
    std::function<void()> refreshViews;
    std::function<void()> resetSelected;
    std::function<void(int channelId)> gotoChannel;
    // The hint of the tool button that shows and hides the window.
    std::function<void(const QString&)> setButtonHint;
};

class TChannelPanel : public QWidget {
    Q_OBJECT
public:
    TChannelPanel(TMeasureForm& form, TChannel* channel, int rowIndex);

    TChannel* Channel() const { return channel_; }
    // A move replaced the row's channel by a new object.
    void ReplaceChannel(TChannel* replacement);
    bool Highlighted() const { return highlighted_; }
    void UpdateLayout();
    void UpdateValue();
    void ToggleHighlight();

    QLabel* ValueLabel() const { return valueLabel_; }
    QLabel* StatusLabel() const { return statusLabel_; }
    QLabel* NameLabel() const { return nameLabel_; }
    QLabel* UnitLabel() const { return unitLabel_; }
    TRoundLed* Lamp() const { return lamp_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PanelMouseDown(Qt::MouseButton button, const QPoint& globalPos);

    TMeasureForm& form_;
    QLabel* valueLabel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* unitLabel_ = nullptr;
    TRoundLed* lamp_ = nullptr;
    TChannel* channel_ = nullptr;
    int32_t lastStatus_ = -1;
    bool highlighted_ = false;
};

class TMeasureForm : public QWidget {
    Q_OBJECT
public:
    TMeasureForm(QWidget* parent, TApplInfo& appl, TMeasureFormHost host);

    // The rows of the measured channels; while hidden, none.
    void RebuildRows();
    // The application frees its channels: the rows go with them.
    void ForgetRows();
    // A move replaced a channel object by a new one: its row takes it.
    void ReplaceChannel(const TChannel* old, TChannel* replacement);
    void UpdateRowLayouts();
    void UpdateValues();
    void FitStatusSection();

    int HighlightCount() const { return highlightCount_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    TChannelPanel* Row(int index) const { return rows_[size_t(index)]; }
    QHeaderView* Header() const { return header_; }
    QMenu* PopupMenu() const { return popupMenu_; }
    TChannelPanel* PopupRow() const { return popupRow_; }
    void SetPopupRow(TChannelPanel* row) { popupRow_ = row; }
    int SectionWidth(int section) const;
    bool Measuring() const { return host_.measuring && host_.measuring(); }

    void PopupMenuPopup();
    void miGotoClick();
    void miHighlightClick();
    void miDeselectClick();
    void miDeselectAllClick();
    // Where the window opens on its first showing when no place was stored.
    void SetFirstPlace(TFirstPlace::TFinder finder) { firstPlace_.SetFinder(std::move(finder)); }

    QAction* miGoto = nullptr;
    QAction* miHighlight = nullptr;
    QAction* miDeselect = nullptr;
    QAction* miDeselectAll = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class TChannelPanel;
    void HeaderSectionResize(int section, int oldSize, int newSize);
    // The bounds stored in "MeasForm" (Width 480 and Height 200 by default).
    void ReadBounds();

    TApplInfo& appl_;
    TMeasureFormHost host_;
    QHeaderView* header_ = nullptr;
    QStandardItemModel* headerModel_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    QWidget* rowArea_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    int highlightCount_ = 0;
    std::vector<TChannelPanel*> rows_;
    QPointer<TChannelPanel> popupRow_;
    bool adjusting_ = false;
    TFirstPlace firstPlace_;
};

} // namespace vexa
