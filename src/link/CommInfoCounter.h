#pragma once
// The counting of the link trace panel: started, paused (Wait), stopped and
// reset; once a second the panel shows the frame count, the whole seconds since
// the start and the frame rate. Time comes from a monotonic clock, so a long run
// never wraps.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexa {

class TCommInfoCounter {
public:
    using TTimePoint = std::chrono::steady_clock::time_point;

    // What the panel shows after a tick.
    struct TTexts {
        std::string Frames;                 // always
        std::optional<std::string> Time;    // only once a whole second has passed
        std::optional<std::string> Rate;
    };

    void Start(TTimePoint now);
    void Stop();
    void Wait();
    // Stop, and the elapsed time counts from now.
    void Reset(TTimePoint now);
    // A frame arrived: while waiting it starts counting anew.
    void FrameCounted(TTimePoint now);

    bool Counting() const { return counting_; }
    bool Waiting() const { return waiting_; }
    TTimePoint StartTick() const { return start_; }

    // The texts of a tick at now with the link's frame count; the rate is
    // written with the given decimal separator (the user's).
    TTexts Tick(TTimePoint now, uint32_t frameCount, std::string_view decimalSeparator) const;

    // A number as the panel shows it: followed by one blank.
    static std::string PanelText(const std::string& number) { return number + " "; }

private:
    TTimePoint start_{};
    bool counting_ = false;
    bool waiting_ = false;
};

} // namespace vexa
