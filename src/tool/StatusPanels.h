#pragma once
// The main window's status bar: from left to right the message panel (hints and
// status texts, or a progress bar with its text), the application panel (lock
// and the application's description and version), the simulator panel (the
// link to the simulator), the link lamp (lime online, red offline) and the link
// status text filling the rest. Its own hint follows the panel under the
// pointer and what that panel shows, also when the pointer stays still; plain
// presses on the panels are announced as signals.

#include "tool/StatusBarColumns.h"
#include "tool/StatusPanelWidths.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace vexa {

// What the application panel shows; an empty application leaves it blank.
struct TApplicationPanel {
    bool empty = true;
    bool hasCode = false;
    QString text; // description, a blank and the version
};

class TStatusPanels : public QWidget {
    Q_OBJECT

public:
    explicit TStatusPanels(QWidget* parent = nullptr);

    void SetMessage(const QString& text);
    QString Message() const { return message_; }
    // A centred message panel shows StatusProgress percent of its width as a
    // bar under the text.
    void SetMessageCentred(bool centred);
    bool MessageCentred() const { return messageCentred_; }
    void SetStatusProgress(int percent);
    int StatusProgress() const { return statusProgress_; }
    // Where the application panel takes its content from each time it is drawn.
    void SetApplicationSource(std::function<TApplicationPanel()> source);
    TApplicationPanel Application() const;
    void SetSimulatorConnected(bool connected);
    bool SimulatorConnected() const { return simulatorConnected_; }
    // The blink phase of the simulator panel: its picture is hidden.
    void SetSimulatorLedHidden(bool hidden);
    // The link to the simulator was refused for this reason: the panel shows
    // no link picture but a red mark, its hint says why.
    void SetSimulatorLinkRefused(const QString& reason);
    QString SimulatorLinkRefused() const { return simulatorLinkRefused_; }
    bool SimulatorLedHidden() const { return simulatorLedHidden_; }
    void SetOnline(bool online);
    bool Online() const { return online_; }
    void SetLinkStatus(const QString& text);
    QString LinkStatus() const { return linkStatus_; }
    void SetWidths(TStatusPanelWidths widths);
    TStatusPanelWidths Widths() const { return widths_; }

    // The left edge of the link lamp: everything from here on belongs to the link.
    int LinkPanelsLeft() const { return widths_.message + widths_.application + SimulatorPanelWidth; }
    // The left edge and width of a panel (the link status reaches the right edge).
    QRect PanelRect(TStatusPanel panel) const;
    TStatusBarFacts Facts() const;
    QString HintAt(int x) const { return StatusBarHintAt(x, widths_, Facts()); }

    QSize sizeHint() const override;

signals:
    // Plain left click inside the simulator panel while a simulator is connected.
    void SimulatorFieldClicked();
    // Plain right click on the link lamp or the link status.
    void LinkPanelsRightClicked();
    // Plain left click inside the link lamp.
    void LinkLampClicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A double click is no click here.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ShowHintAt(int x);
    // The hint under the pointer follows a change of what the panels show.
    void FollowState();

    QString message_;
    bool messageCentred_ = false;
    int statusProgress_ = 0;
    std::function<TApplicationPanel()> applicationSource_;
    bool simulatorConnected_ = false;
    QString simulatorLinkRefused_;
    bool simulatorLedHidden_ = false;
    QString linkStatus_;
    bool online_ = false;
    TStatusPanelWidths widths_;
    // Where the pointer was last seen over the panels; -1 when it is elsewhere.
    int hintX_ = -1;
};

} // namespace vexa
