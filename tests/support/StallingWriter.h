#pragma once
// Stalls the link's writer in the middle of chosen frames, as a loaded desktop
// does: the first half of the frame is handed to the driver, the
// user-interface thread sleeps for the stall (real time, on the real serial
// port code), then the rest follows. A cut names a frame by its command and by
// its place among the frames of that command written (1 the first), and how
// many tries of it in a row are cut. Given the count of frames the master has
// dropped, a stall lasts until the master has dropped the frame's first half
// as well (at most ten seconds), so a master thread that a busy machine wakes
// late still sees the cut.

#include "link/SerialLinkPort.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <thread>
#include <utility>
#include <vector>

namespace vexa::test {

struct TFrameCut {
    uint16_t Command = 0;
    int Occurrence = 1;
    int Tries = 1;
};

class TStallingWriter {
public:
    TStallingWriter(TSerialLinkPort& port, std::vector<TFrameCut> cuts, std::function<int()> droppedByMaster = {},
                    std::chrono::milliseconds stall = std::chrono::milliseconds(150))
        : port_(port), cuts_(std::move(cuts)), dropped_(std::move(droppedByMaster)), stall_(stall)
    {
        port_.SetBeforeWriteHook([this](std::span<const uint8_t> bytes, size_t written) { return Before(bytes, written); });
    }
    ~TStallingWriter() { port_.SetBeforeWriteHook(nullptr); }
    TStallingWriter(const TStallingWriter&) = delete;
    TStallingWriter& operator=(const TStallingWriter&) = delete;

    // Frames cut so far.
    int Stalls() const { return stalls_; }

private:
    // Before each part of a write: a frame to cut goes out in two halves, the
    // stall between them.
    size_t Before(std::span<const uint8_t> bytes, size_t written)
    {
        if (bytes.size() < 5)
            return 0;
        const uint16_t command = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
        const size_t half = bytes.size() / 2;
        if (written == 0)
            ++seen_[command];
        if (!IsCut(command))
            return 0;
        if (written < half)
            return half - written;
        if (written == half)
            Stall();
        return 0;
    }

    void Stall()
    {
        ++stalls_;
        const int dropped = dropped_ ? dropped_() : 0;
        std::this_thread::sleep_for(stall_);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (dropped_ && dropped_() <= dropped && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    bool IsCut(uint16_t command)
    {
        for (const TFrameCut& cut : cuts_)
            if (cut.Command == command && seen_[command] >= cut.Occurrence &&
                seen_[command] < cut.Occurrence + cut.Tries)
                return true;
        return false;
    }

    TSerialLinkPort& port_;
    std::vector<TFrameCut> cuts_;
    std::function<int()> dropped_;
    std::chrono::milliseconds stall_;
    std::map<uint16_t, int> seen_;
    int stalls_ = 0;
};

} // namespace vexa::test
