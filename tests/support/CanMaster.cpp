/*
 * Builds the master's frames, an identity request and a network command, both sent with
 * NetworkCommandId, and sends them through one TCanBusPeer. A background thread can resend a fixed
 * frame set every period until StopCycles is called. Answers are read back from the peer's
 * received frames by identifier.
 */
#include "CanMaster.h"

namespace vexa::test {

TMasterFrame IdentityRequestFrame(uint8_t object, uint8_t node)
{
    // The layout is the node in byte 0, the request code in byte 1 and the object in byte 2.
    QByteArray data(3, 0);
    data[0] = static_cast<char>(node);
    data[1] = static_cast<char>(IdentityRequest);
    data[2] = static_cast<char>(object);
    return {NetworkCommandId, data};
}

TMasterFrame NetworkCommandFrame(uint8_t node, uint8_t code)
{
    QByteArray data(3, 0);
    data[0] = static_cast<char>(node);
    // Byte 1 stays zero here, which is what tells a plain command apart from an identity request.
    data[2] = static_cast<char>(code);
    return {NetworkCommandId, data};
}

TCanMaster::TCanMaster(const QString& url) : peer_(url) {}

// The cycler thread uses peer_, so it must be joined before the members are destroyed.
TCanMaster::~TCanMaster() { StopCycles(); }

std::chrono::steady_clock::time_point TCanMaster::RequestIdentity(uint8_t object, uint8_t node)
{
    const TMasterFrame frame = IdentityRequestFrame(object, node);
    return peer_.Send(frame.first, frame.second);
}

std::chrono::steady_clock::time_point TCanMaster::NetworkCommand(uint8_t node, uint8_t code)
{
    const TMasterFrame frame = NetworkCommandFrame(node, code);
    return peer_.Send(frame.first, frame.second);
}

std::chrono::steady_clock::time_point TCanMaster::SendFrame(uint32_t id, const QByteArray& data)
{
    return peer_.Send(id, data);
}

void TCanMaster::StartCycles(std::chrono::milliseconds period, std::vector<TMasterFrame> frames)
{
    // Any running cycler is stopped first, so only one thread ever sends cycles.
    StopCycles();
    cycling_.store(true);
    cycler_ = std::thread([this, period, frames = std::move(frames)] {
        auto next = std::chrono::steady_clock::now();
        while (cycling_.load()) {
            peer_.SendMany(frames);
            ++cycles_;
            next += period;
            // Sleeping until an absolute time keeps the period from drifting by the time SendMany
            // takes. After an overrun, the rounds that fell behind go out back to back.
            std::this_thread::sleep_until(next);
        }
    });
}

void TCanMaster::StopCycles()
{
    cycling_.store(false);
    if (cycler_.joinable())
        cycler_.join();
}

std::vector<TPeerFrame> TCanMaster::Answers(uint32_t id, size_t from) const
{
    std::vector<TPeerFrame> answers;
    // A snapshot is taken, then filtered from the index given by from.
    const std::vector<TPeerFrame> received = peer_.Received();
    for (size_t i = from; i < received.size(); ++i)
        if (received[i].id == id)
            answers.push_back(received[i]);
    return answers;
}

std::optional<TPeerFrame> TCanMaster::AwaitAnswer(uint32_t id, int ms, size_t from) const
{
    return peer_.AwaitFrame([id](const TPeerFrame& frame) { return frame.id == id; }, ms, from);
}

} // namespace vexa::test
