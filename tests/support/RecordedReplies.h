#pragma once
// The master-module emulator on the fake line, with what it sends kept in the
// form the link fuzz targets' masters read their input: each frame as its
// command, data length and data (the checksum left out, as they add it), and
// each single byte of a module in its boot mode as it is. For seeds of runs in
// which every request frame gets its one reply.

#include "MasterEmulator.h"

#include "link/FakeLinkPort.h"
#include "model/IDPMsg.h"

#include <cstdint>
#include <vector>

namespace vexa::test {

class TReplyRecorder : public TFakePortPeer, public TEmulatorHost {
public:
    explicit TReplyRecorder(TFakeLinkPort& port) : port_(port), emulator_(*this) { port_.SetPeer(this); }
    ~TReplyRecorder() override { port_.SetPeer(nullptr); }
    TReplyRecorder(const TReplyRecorder&) = delete;
    TReplyRecorder& operator=(const TReplyRecorder&) = delete;

    TMasterEmulator& Emulator() { return emulator_; }
    const std::vector<uint8_t>& Replies() const { return replies_; }

    // TFakePortPeer
    void ReceiveFromTool(const std::vector<uint8_t>& bytes) override { emulator_.Receive(bytes); }
    int32_t PeerBaudRate() const override { return emulator_.BaudRate(); }

    // TEmulatorHost
    int64_t NowUs() const override { return port_.Clock().NowUs(); }
    void SendBytes(const std::vector<uint8_t>& bytes) override
    {
        const bool frame = bytes.size() >= FrameOverhead;
        replies_.insert(replies_.end(), bytes.begin(), frame ? bytes.end() - 1 : bytes.end());
        port_.SendToTool(bytes, emulator_.BaudRate());
    }
    void After(int64_t delayUs, std::function<void()> fn) override
    {
        port_.Clock().ScheduleAfter(delayUs, std::move(fn));
    }

private:
    TFakeLinkPort& port_;
    TMasterEmulator emulator_;
    std::vector<uint8_t> replies_;
};

} // namespace vexa::test
