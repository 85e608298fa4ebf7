#pragma once
// One input of the link-receiver fuzz target: the bytes are what a master
// answers on the serial line, in pieces. The link (on the in-process port with
// its virtual clock) makes its requests one after another: a request for any
// reply, a request for one reply command and a cyclic measuring request; each
// time it writes (a request, a repeat, the baud-rate frame, the stop frame) the
// master's side puts the next piece on the line. A piece is a length byte and
// that many bytes (length 0: the master stays silent); with the length's high
// bit set the piece after it follows at once, so a frame may arrive split at
// any byte. Only the protocol's own failures are expected; anything else (an
// exception, a sanitizer report, a request left running, a reply that breaks
// the frame's bounds) is a finding. Shared by the libFuzzer target and the
// corpus replay test.

#include "FuzzCoreApplication.h"
#include "FuzzScratchFile.h"

#include "link/ComInterface.h"
#include "link/FakeLinkPort.h"
#include "link/VirtualClock.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"

#include <QCoreApplication>
#include <QSettings>

#include <cstdlib>
#include <memory>

namespace vexafuzz {

// The master's side of the line: answers every write with the next piece(s).
class TPiecesMaster : public vexa::TFakePortPeer {
public:
    TPiecesMaster(vexa::TFakeLinkPort& port, const uint8_t* data, size_t size)
        : port_(port), data_(data), size_(size)
    {
    }

    void ReceiveFromTool(const std::vector<uint8_t>&) override
    {
        bool more = true;
        while (more && at_ < size_) {
            const uint8_t head = data_[at_++];
            more = (head & 0x80) != 0;
            const size_t length = std::min<size_t>(head & 0x7F, size_ - at_);
            if (length > 0)
                port_.SendToTool(std::vector<uint8_t>(data_ + at_, data_ + at_ + length), port_.BaudRate());
            at_ += length;
        }
    }
    int32_t PeerBaudRate() const override { return port_.BaudRate(); }
    bool Exhausted() const { return at_ >= size_; }

private:
    vexa::TFakeLinkPort& port_;
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Counts the blocks of a cyclic request and checks each reply's bounds.
class TCountingReceiver : public vexa::TReceiver {
public:
    void HandleReply(const vexa::TIDPMsg& msg) override
    {
        if (msg.GetDataLength() > vexa::MaxDataLength)
            std::abort();
        ++replies;
    }
    void HandleError(int, int) override { ++errors; }
    int replies = 0;
    int errors = 0;
};

inline void CheckIdle(const vexa::TComInterface& link)
{
    if (link.State() != vexa::lsIdle && link.State() != vexa::lsFailed)
        std::abort();
}

// Returns how many requests got their reply.
inline int FuzzLinkReceiver(const uint8_t* data, size_t size)
{
    using namespace vexa;
    EnsureCoreApplication();
    static QSettings settings(QString::fromStdString((ScratchFolder() / "link.ini").string()), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Communication/BaudRate"), 57600);
    settings.setValue(QStringLiteral("Communication/ComPort"), QStringLiteral("1"));

    TVirtualClock clock;
    auto owned = std::make_unique<TFakeLinkPort>(clock);
    TFakeLinkPort& port = *owned;
    TComInterface link(std::move(owned), settings, true);
    TPiecesMaster master(port, data, size);
    port.SetPeer(&master);

    TIDPMsg identify(cmdIdentify);
    TIDPMsg status(cmdGetModuleStatus);
    TIDPMsg measure(cmdGetMeasValues);
    int answered = 0;
    for (int round = 0; round < 8 && !master.Exhausted(); ++round) {
        if (const TIDPMsg* reply = link.SendAndWait(identify, 0, true)) {
            if (reply->GetDataLength() > MaxDataLength)
                std::abort();
            ++answered;
        }
        CheckIdle(link);
        try {
            const TIDPMsg& reply = link.SendAndWaitOrRaise(status, cmdModuleStatus, 0, round % 2 == 0);
            if (reply.GetCommand() != cmdModuleStatus)
                std::abort();
            ++answered;
        } catch (const ECommError&) {
        }
        CheckIdle(link);
        TCountingReceiver receiver;
        link.StartCyclicRequest(measure, &receiver, cmdAck, cmdMeasValues, 0);
        port.WaitFor(3000);
        link.StopCyclicRequest();
        link.RemoveReceiver(&receiver);
        answered += receiver.replies;
    }
    port.SetPeer(nullptr);
    return answered;
}

} // namespace vexafuzz
