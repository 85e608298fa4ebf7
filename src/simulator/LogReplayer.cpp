/*
 * Replays a log from a single-shot timer: sbPlayClick starts the cursor and the schedule and calls
 * Tick at once, and each Tick steps the cursor, hands the sample to the hooks, moves the track bar
 * and restarts the timer. Every entry point shares replaying_, so a track-bar move made by the run
 * itself applies nothing a second time.
 */
#include "simulator/LogReplayer.h"

#include "model/GraphInfo.h"

#include <QAction>
#include <QApplication>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

namespace vexa::sim {

TLogReplayer::TLogReplayer(QAction* miPlayback, QToolButton* sbPlay, QToolButton* sbStop, QSlider* tbReplay,
                           THooks hooks, QObject* parent)
    : QObject(parent), miPlayback_(miPlayback), sbPlay_(sbPlay), sbStop_(sbStop), tbReplay_(tbReplay),
      hooks_(std::move(hooks))
{
    // Single-shot because each Tick restarts it with the delay the schedule works out, not with a
    // fixed period.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TLogReplayer::Tick);
    connect(sbPlay_, &QToolButton::clicked, this, &TLogReplayer::sbPlayClick);
    connect(sbStop_, &QToolButton::clicked, this, &TLogReplayer::sbStopClick);
    connect(miPlayback_, &QAction::triggered, this, &TLogReplayer::miPlaybackClick);
    connect(tbReplay_, &QSlider::valueChanged, this, &TLogReplayer::tbReplayChange);
    SetLog(nullptr);
}

// A log whose last replay position is below 0 has no sample to play, so it counts as not loaded.
bool TLogReplayer::Loaded() const { return log_ && ReplayLastPosition(*log_) >= 0; }

void TLogReplayer::SetLog(const TGraphInfo* log)
{
    StopRunning();
    log_ = log;
    if (!log_) {
        miPlayback_->setEnabled(false);
        for (QWidget* control : {static_cast<QWidget*>(sbPlay_), static_cast<QWidget*>(sbStop_),
                                 static_cast<QWidget*>(tbReplay_)})
            control->setEnabled(false);
        return;
    }
    SetReplayControls(true);
    sbPlay_->setEnabled(true);
    // A new log starts at its first sample without applying anything yet.
    const QSignalBlocker quiet(tbReplay_);
    // The max keeps the range valid when the log has no samples.
    tbReplay_->setRange(0, std::max(ReplayLastPosition(*log_), 0));
    tbReplay_->setValue(0);
}

void TLogReplayer::SetReplayControls(bool Idle)
{
    miPlayback_->setEnabled(true);
    tbReplay_->setEnabled(Idle);
    sbStop_->setEnabled(!Idle);
    miPlayback_->setText(Idle ? QStringLiteral("&Start playback") : QStringLiteral("&Stop playback"));
    sbPlay_->setIcon(QApplication::style()->standardIcon(Idle ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
}

void TLogReplayer::sbPlayClick()
{
    if (replaying_) {
        // Pause: the position stays where the run has put it.
        replaying_ = false;
        timer_.stop();
        cursor_.Stop();
        SetReplayControls(true);
        // SetReplayControls(true) has just disabled Stop; it is enabled again after a pause so the
        // user can still return to 0.
        sbStop_->setEnabled(true);
        return;
    }
    if (!Loaded()) {
        if (hooks_.noLog)
            hooks_.noLog();
        return;
    }
    replaying_ = true;
    SetReplayControls(false);
    // The run resumes from where the track bar sits (for example 120 after a pause there) and ends
    // at the log's last position.
    cursor_.Start(tbReplay_->value(), ReplayLastPosition(*log_));
    schedule_.Start(TReplaySchedule::TClock::now(), std::chrono::milliseconds(SampleInterval));
    // The first sample is applied at once, not one interval later.
    Tick();
}

void TLogReplayer::Tick()
{
    if (!replaying_ || !log_)
        return;
    const std::optional<int32_t> sample = cursor_.Step();
    if (!sample) {
        // Past the last sample: back to the start.
        replaying_ = false;
        // replaying_ is already false, so this move goes through tbReplayChange, which applies
        // sample 0 and disables Stop.
        tbReplay_->setValue(0);
        SetReplayControls(true);
        return;
    }
    if (hooks_.applyValues)
        hooks_.applyValues(ReplaySampleValues(*log_, *sample, TReplayKinds::Playing));
    if (hooks_.timeMarker)
        hooks_.timeMarker(*sample);
    // The tool's answer may have let a pause, a stop or an open run meanwhile.
    if (!replaying_)
        return;
    tbReplay_->setValue(cursor_.Position());
    // The delay until the next step comes from the schedule, measured from this moment.
    timer_.start(schedule_.StepTaken(TReplaySchedule::TClock::now()));
}

void TLogReplayer::sbStopClick()
{
    replaying_ = false;
    timer_.stop();
    cursor_.Stop();
    SetReplayControls(true);
    // replaying_ is cleared first, so when the bar was elsewhere this move applies sample 0
    // through tbReplayChange.
    tbReplay_->setValue(0);
}

void TLogReplayer::miPlaybackClick()
{
    if (replaying_) {
        miPlayback_->setText(QStringLiteral("&Start playback"));
        sbStopClick();
    } else {
        miPlayback_->setText(QStringLiteral("&Stop playback"));
        sbPlayClick();
    }
}

void TLogReplayer::tbReplayChange(int position)
{
    // The run applies its own samples.
    if (replaying_ || !log_)
        return;
    if (hooks_.applyValues)
        hooks_.applyValues(ReplaySampleValues(*log_, position, TReplayKinds::TrackBar));
    if (hooks_.timeMarker)
        hooks_.timeMarker(position);
    // Stop only serves to return to 0, so it is enabled only away from the start.
    sbStop_->setEnabled(position != 0);
}

void TLogReplayer::StopRunning()
{
    if (replaying_)
        sbStopClick();
}

} // namespace vexa::sim
