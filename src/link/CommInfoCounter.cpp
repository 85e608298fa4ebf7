/*
 * Keeps the trace panel's counting state and turns it into panel texts. Start, Stop and Wait set
 * the two flags so that at most one of them is true. Reset also moves the start point, and
 * FrameCounted resumes a waiting counter. Tick reads the state without changing it, and derives
 * the frame count, the elapsed seconds and the rate from the caller's clock and frame count.
 */
#include "link/CommInfoCounter.h"

#include "model/Numbers.h"

namespace vexa {

void TCommInfoCounter::Start(TTimePoint now)
{
    waiting_ = false;
    counting_ = true;
    start_ = now;
}

void TCommInfoCounter::Stop()
{
    waiting_ = false;
    counting_ = false;
}

void TCommInfoCounter::Wait()
{
    waiting_ = true;
    counting_ = false;
}

void TCommInfoCounter::Reset(TTimePoint now)
{
    Stop();
    start_ = now;
}

void TCommInfoCounter::FrameCounted(TTimePoint now)
{
    // Only a waiting counter restarts. A counting or stopped one ignores the frame, so a running
    // count keeps its start point.
    if (waiting_)
        Start(now);
}

TCommInfoCounter::TTexts TCommInfoCounter::Tick(TTimePoint now, uint32_t frameCount,
                                                std::string_view decimalSeparator) const
{
    TTexts texts;
    texts.Frames = PanelText(std::to_string(frameCount));
    // The cast truncates, so 1.9 s counts as 1. Under one second, or a now before start_, gives 0
    // or less and only the frame text. This also keeps the rate from dividing by zero.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - start_).count();
    if (elapsed <= 0)
        return texts;
    texts.Time = PanelText(std::to_string(elapsed));
    // For example, 150 frames after 60 seconds give a rate of 2.5, written with the caller's
    // separator.
    texts.Rate = PanelText(FormatFixed(double(frameCount) / double(elapsed), 7, 1, decimalSeparator));
    return texts;
}

} // namespace vexa
