#pragma once
// TSimStatusBar: the simulator's status bar of five panels (hint text,
// application description, CAN traffic bar, CAN light, CAN state). The two
// owner-drawn panels follow StatusBarRules; a left click on the light alone
// emits LightClicked; the hint of the panel under the mouse is its tool tip.

#include "simulator/StatusBarRules.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

namespace vexa::sim {

class TSimStatusBar : public QWidget {
    Q_OBJECT

public:
    explicit TSimStatusBar(QWidget* parent = nullptr);

    void SetPanelText(int panel, const QString& text);
    QString PanelText(int panel) const { return texts_[static_cast<size_t>(panel)]; }
    void SetPanelWidth(int panel, int width);
    int PanelWidth(int panel) const { return widths_[static_cast<size_t>(panel)]; }
    QRect PanelRect(int panel) const;
    // The panel at x, or -1.
    int PanelAt(int x) const;

    void SetTrafficLevel(int level);
    int TrafficLevel() const { return trafficLevel_; }
    void SetCanState(TCanState state);
    TCanState CanState() const { return canState_; }

    // The hint for a panel (the window knows the texts).
    void SetHintSource(std::function<QString(int panel)> hintOf) { hintOf_ = std::move(hintOf); }
    QString HintAt(int x) const;
    // Clears the tool tip shown.
    void ClearHint();

    QSize sizeHint() const override;

signals:
    void LightClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::array<QString, StatusPanelCount> texts_;
    std::array<int, StatusPanelCount> widths_;
    int trafficLevel_ = 0;
    TCanState canState_ = CanStopped;
    std::function<QString(int)> hintOf_;
};

} // namespace vexa::sim
