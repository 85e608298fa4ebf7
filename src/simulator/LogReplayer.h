#pragma once
// TLogReplayer: the replay of a graph log on the simulator's main window: the
// play/pause button, the stop button, the track bar and "&Start Playback".
// A run plays one sample per log interval from a timer on the window's
// thread (no nested loop, no busy wait): it hands the sample's input values
// to the panels, tells the tool the sample (501) and moves the track bar on;
// after the last sample the track bar returns to 0. A move of the track bar
// while idle applies that sample (EGAS and EPOS too) and tells the tool.

#include "simulator/ReplayMapping.h"
#include "simulator/ReplayStepping.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

class QAction;
class QSlider;
class QToolButton;

namespace vexa {
class TGraphInfo;
}

namespace vexa::sim {

inline constexpr const char* NoLogMessage = "No log file open.";

class TLogReplayer : public QObject {
    Q_OBJECT

public:
    struct THooks {
        // The values of one sample, for the panels.
        std::function<void(const std::vector<TReplayValue>&)> applyValues;
        // 501 to the tool.
        std::function<void(int32_t sample)> timeMarker;
        // "No log file open."
        std::function<void()> noLog;
    };

    TLogReplayer(QAction* miPlayback, QToolButton* sbPlay, QToolButton* sbStop, QSlider* tbReplay, THooks hooks,
                 QObject* parent = nullptr);

    // The log of an opened .idl file: idle controls, play enabled, one
    // track-bar position per sample. Null (any other file): every replay
    // control disabled. A running replay is stopped first.
    void SetLog(const TGraphInfo* log);
    const TGraphInfo* Log() const { return log_; }

    void SetReplayControls(bool Idle);
    // Play, or pause a running replay (the position is kept).
    void sbPlayClick();
    // Ends the replay and returns the track bar to 0.
    void sbStopClick();
    void miPlaybackClick();
    void tbReplayChange(int position);
    bool Replaying() const { return replaying_; }
    // Stops a running replay (before an open or the close).
    void StopRunning();

private:
    void Tick();
    bool Loaded() const;

    QAction* miPlayback_;
    QToolButton* sbPlay_;
    QToolButton* sbStop_;
    QSlider* tbReplay_;
    THooks hooks_;
    const TGraphInfo* log_ = nullptr;
    bool replaying_ = false;
    TReplayCursor cursor_;
    TReplaySchedule schedule_;
    QTimer timer_;
};

} // namespace vexa::sim
