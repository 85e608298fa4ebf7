#pragma once
// "Popup hints" of the simulator: while switched off, no control of the
// program shows its hint (the status bar still does).

#include <QObject>

namespace vexa::sim {

// The simulator's hints show at once and stay five seconds.
inline constexpr int SimulatorHintPause = 0;
inline constexpr int SimulatorHintHidePause = 5000;

class TPopupHintFilter : public QObject {
    Q_OBJECT

public:
    // Watches the whole application; the filter goes with its parent.
    explicit TPopupHintFilter(QObject* parent);
    ~TPopupHintFilter() override;

    bool Shown() const { return shown_; }
    void SetShown(bool shown) { shown_ = shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool shown_ = true;
};

} // namespace vexa::sim
