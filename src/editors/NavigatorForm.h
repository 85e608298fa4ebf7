#pragma once
// "Navigator": one channel in the middle, the channels it reads on the left,
// the channels that read it on the right, joined by lines. A click on a side
// label travels there and asks the main window to make that channel current;
// the main window then centres the navigator on it.

#include "desktop/FirstPlace.h"
#include "editors/NavigatorLayout.h"
#include "model/Identities.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPainter;
class QScrollArea;

namespace vexa {

class TApplInfo;
class TChannel;
class TNavigatorHost;

inline constexpr int NavigatorToolWindow = 2;

class TNavigatorForm : public QWidget {
    Q_OBJECT
public:
    TNavigatorForm(TNavigatorHost& host, QWidget* owner, bool alwaysOnTop);
    ~TNavigatorForm() override;

    // Rebuilds everything around channel (none empties it); nothing while hidden.
    void ShowChannel(TChannel* channel);
    // Re-captions the form and the centre label while the channel exists.
    void UpdateCaption();

    TChannelId ChannelId() const { return channelId_; }
    QLabel* CenterLabel() const { return stCenter; }
    const std::vector<QLabel*>& InputLabels() const { return inputLabels_; }
    const std::vector<QLabel*>& UserLabels() const { return userLabels_; }
    QScrollArea* Scroller() const { return scroller_; }
    int LabelHeight() const { return h_; }
    // Travels from the label to the centre and asks for its channel.
    void JumpTo(QLabel* label);

    // The canvas's painting (lines, counts, the self loop, the travel frame).
    void PaintCanvas(QPainter& painter);
    // Where the window opens on its first showing when no place was stored.
    void SetFirstPlace(TFirstPlace::TFinder finder) { firstPlace_.SetFinder(std::move(finder)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TChannel* ResolveChannel() const;
    void FreeLabels();
    QLabel* MakeSideLabel(const TChannel& channel);
    void ApplyLayout();
    void stCenterDblClick();

    TNavigatorHost& host_;
    QScrollArea* scroller_ = nullptr;
    QWidget* canvas_ = nullptr;
    QLabel* stCenter = nullptr;
    int h_ = 0;
    bool ready_ = false;
    TFirstPlace firstPlace_;
    TChannelId channelId_ = NoChannelId;
    std::vector<QLabel*> inputLabels_;
    std::vector<QLabel*> userLabels_;
    std::optional<TNavRect> travelFrame_;
};

} // namespace vexa
