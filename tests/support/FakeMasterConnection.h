#pragma once
// The master-module emulator on the other end of the fake port, on the port's
// virtual clock.

#include "MasterEmulator.h"

#include "link/FakeLinkPort.h"

namespace vexa::test {

class TFakeMasterConnection : public TFakePortPeer, public TEmulatorHost {
public:
    explicit TFakeMasterConnection(TFakeLinkPort& port) : port_(&port), emulator_(*this) { port_->SetPeer(this); }
    ~TFakeMasterConnection() override { port_->SetPeer(nullptr); }

    TMasterEmulator& Emulator() { return emulator_; }
    // The line now ends in another port (of a tool started again); the master
    // goes on as it was. Both ports share the clock.
    void MoveTo(TFakeLinkPort& port)
    {
        port_->SetPeer(nullptr);
        port_ = &port;
        port_->SetPeer(this);
    }

    // TFakePortPeer
    void ReceiveFromTool(const std::vector<uint8_t>& bytes) override { emulator_.Receive(bytes); }
    int32_t PeerBaudRate() const override { return emulator_.BaudRate(); }

    // TEmulatorHost
    int64_t NowUs() const override { return port_->Clock().NowUs(); }
    void SendBytes(const std::vector<uint8_t>& bytes) override { port_->SendToTool(bytes, emulator_.BaudRate()); }
    void After(int64_t delayUs, std::function<void()> fn) override { port_->Clock().ScheduleAfter(delayUs, std::move(fn)); }

private:
    TFakeLinkPort* port_;
    TMasterEmulator emulator_;
};

} // namespace vexa::test
