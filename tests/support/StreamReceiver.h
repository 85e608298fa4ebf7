#pragma once
// A receiver for the tests of cyclic requests: keeps the command and the running
// count (data bytes 0-3) of every stream frame it gets, a copy of each, and the
// errors.

#include "link/Receiver.h"
#include "model/IDPMsg.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vexa::test {

class StreamReceiver : public TReceiver {
public:
    void HandleReply(const TIDPMsg& msg) override
    {
        commands.push_back(msg.GetCommand());
        counts.push_back(msg.GetLongInt(0));
        messages.push_back(msg);
    }
    void HandleError(int errorCode, int) override { errors.push_back(errorCode); }
    std::vector<uint16_t> commands;
    std::vector<int32_t> counts;
    std::vector<TIDPMsg> messages;
    std::vector<int> errors;
};

} // namespace vexa::test

namespace vexa::test {

// A receiver of the measuring stream (222): the time stamp of every frame and
// its channel records (id, measured value in 1/256, status).
class MeasuredValuesReceiver : public TReceiver {
public:
    struct Record {
        int32_t Id = 0;
        int32_t Value = 0;
        uint8_t Status = 0;
    };
    struct Frame {
        uint32_t Stamp = 0;
        int64_t ArrivedUs = 0; // by Clock, when set
        std::vector<Record> Records;
    };
    void HandleReply(const TIDPMsg& msg) override
    {
        Frame frame;
        frame.Stamp = static_cast<uint32_t>(msg.GetLongInt(0));
        frame.ArrivedUs = Clock ? Clock() : 0;
        const uint16_t count = msg.GetDataLength() >= 6 ? msg.GetWord(4) : 0;
        for (uint16_t i = 0, pos = 6; i < count && pos + 10 <= msg.GetDataLength(); ++i, pos += 10) {
            const int32_t value = msg.GetByte(pos + 6) | msg.GetByte(pos + 7) << 8 | msg.GetByte(pos + 8) << 16;
            frame.Records.push_back({msg.GetLongInt(pos), value << 8 >> 8, msg.GetByte(pos + 9)});
        }
        frames.push_back(std::move(frame));
    }
    void HandleError(int errorCode, int) override { errors.push_back(errorCode); }
    // The values of one channel, frame by frame.
    std::vector<int32_t> ValuesOf(int32_t id) const
    {
        std::vector<int32_t> values;
        for (const Frame& frame : frames)
            for (const Record& record : frame.Records)
                if (record.Id == id)
                    values.push_back(record.Value);
        return values;
    }
    std::function<int64_t()> Clock;
    std::vector<Frame> frames;
    std::vector<int> errors;
};

} // namespace vexa::test
