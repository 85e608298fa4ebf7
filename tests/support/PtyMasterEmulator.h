#pragma once
// The master-module emulator on a pseudo-terminal, in real time: the tool opens
// SlavePath() as its serial port. Output is paced at the emulator's baud rate
// (ten bit times per byte) unless made unpaced; input is taken as fast as the
// pseudo-terminal passes it unless PaceInput() is set. As a master does, it
// drops an incomplete frame after a silence of DefaultFrameGapUs (the
// emulator's FrameGapUs). The emulator runs on its own thread; reach it before
// Start() or through Locked().

#include "MasterEmulator.h"
#include "ModemFront.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace vexa::test {

class TPtyMasterEmulator : public TEmulatorHost {
public:
    // The silence after which the master drops an incomplete frame.
    static constexpr int64_t DefaultFrameGapUs = 100'000;

    explicit TPtyMasterEmulator(bool paced = true);
    ~TPtyMasterEmulator() override;
    TPtyMasterEmulator(const TPtyMasterEmulator&) = delete;
    TPtyMasterEmulator& operator=(const TPtyMasterEmulator&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    TMasterEmulator& Emulator() { return emulator_; }

    // Puts a modem in front of the master (before Start): the tool then dials it.
    TModemFront& UseModemFront();
    TModemFront* ModemFront() { return front_.get(); }
    // The remote end drops the modem call: "NO CARRIER", then the line hangs up
    // (a pseudo-terminal has no carrier line to drop).
    void DropModemCall();

    // Takes the tool's bytes at the emulator's baud rate (ten bit times a
    // byte, each block once its last byte would have come in) instead of as
    // fast as the pseudo-terminal passes them: a line's pace both ways. Set
    // before Start().
    void PaceInput(bool paced) { pacedInput_ = paced; }

    void Start();
    void Stop();
    // The line goes away as an unplugged adapter does: the emulator stops and
    // closes its end of the pseudo-terminal, which hangs up the tool's end.
    void HangUp();

    // Bytes that came from the tool, and that went out to it (are on the
    // line for the tool to read), so far.
    uint64_t BytesFromTool() const { return bytesFromTool_; }
    uint64_t BytesToTool() const { return bytesToTool_; }

    // When bytes went out to the tool, on the steady clock (NowUs()): a test
    // whose premise is a master that answered in time measures it instead of
    // assuming it, as a busy machine may keep the emulator's thread waiting.
    // MarkSilences() starts a new watch, its moment counting as a write;
    // LongestSilenceUs() is the longest time without a write since then, up
    // to the latest write, and LastWriteUs() when the latest bytes went out.
    void MarkSilences();
    int64_t LongestSilenceUs() const { return longestSilenceUs_; }
    int64_t LastWriteUs() const { return lastWriteUs_; }

    // Runs fn with the emulator while its thread keeps off it.
    template <typename Fn>
    auto Locked(Fn&& fn)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return fn(emulator_);
    }

    // TEmulatorHost (called on the emulator's thread)
    int64_t NowUs() const override;
    void SendBytes(const std::vector<uint8_t>& bytes) override;
    void After(int64_t delayUs, std::function<void()> fn) override;

private:
    void Run();
    void WriteDue(int64_t now);
    void Deliver(std::span<const uint8_t> bytes);
    int64_t NextDeadline() const;

    bool paced_;
    bool pacedInput_ = false;
    // When the last byte from the tool is in, on a paced input.
    int64_t inputFreeUs_ = 0;
    int masterFd_ = -1;
    int slaveFd_ = -1;
    std::string slavePath_;
    std::mutex mutex_;
    TMasterEmulator emulator_;
    std::unique_ptr<TModemFront> front_;
    std::deque<uint8_t> output_;
    int64_t nextByteUs_ = 0;
    std::multimap<int64_t, std::function<void()>> timers_;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> bytesFromTool_{0};
    std::atomic<uint64_t> bytesToTool_{0};
    std::atomic<int64_t> lastWriteUs_{0};
    std::atomic<int64_t> longestSilenceUs_{0};
    std::thread thread_;
};

} // namespace vexa::test
