#pragma once
// The master-module emulator on the fake line, with what it sends kept in the
// form the link fuzz targets' masters read their input: each frame as its
// command, data length and data (the checksum left out, as they add it), and
// each single byte of a module in its boot mode as it is. For seeds of runs in
// which every request frame gets its one reply.

#include "FakeMasterConnection.h"

#include "link/FakeLinkPort.h"
#include "model/IDPMsg.h"

#include <cstdint>
#include <vector>

namespace vexa::test {

class TReplyRecorder : public TFakeMasterConnection {
public:
    explicit TReplyRecorder(TFakeLinkPort& port) : TFakeMasterConnection(port) {}
    TReplyRecorder(const TReplyRecorder&) = delete;
    TReplyRecorder& operator=(const TReplyRecorder&) = delete;

    const std::vector<uint8_t>& Replies() const { return replies_; }

    // TEmulatorHost
    void SendBytes(const std::vector<uint8_t>& bytes) override
    {
        const bool frame = bytes.size() >= FrameOverhead;
        replies_.insert(replies_.end(), bytes.begin(), frame ? bytes.end() - 1 : bytes.end());
        TFakeMasterConnection::SendBytes(bytes);
    }

private:
    std::vector<uint8_t> replies_;
};

} // namespace vexa::test
