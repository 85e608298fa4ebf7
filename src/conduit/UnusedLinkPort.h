#pragma once
// The port under the handheld sync's link: it never opens, so a sync leaves
// the serial port to the tool. Nothing is ever written or read through it.

#include "link/LinkPort.h"

namespace vexa {

class TUnusedLinkPort : public TLinkPort {
public:
    using TLinkPort::TLinkPort;

    QString PortName() const override { return name_; }
    void SetPortName(const QString& name) override { name_ = name; }
    TPortOpenResult Open(QString& errorText) override;
    void Close() override {}
    bool IsOpen() const override { return false; }
    bool Dsr() const override { return false; }
    int32_t BaudRate() const override { return baud_; }
    void SetBaudRate(int32_t rate) override { baud_ = rate; }
    bool WriteSlowly(std::span<const uint8_t> bytes, int gapMicroseconds, QString& errorText) override;
    void Drain() override {}
    size_t BytesAvailable() const override { return 0; }
    size_t Read(uint8_t*, size_t) override { return 0; }
    void FlushInput() override {}
    void ArmTimer(uint32_t) override {}
    void DisarmTimer() override {}
    bool TimerArmed() const override { return false; }
    int64_t NowMs() const override { return 0; }
    void WaitUntil(const std::function<bool()>&) override {}
    void WaitFor(uint32_t) override {}
    bool WaitForInput(uint32_t, const std::function<bool()>&) override { return false; }
    bool SetRts(bool) override { return false; }

private:
    QString name_;
    int32_t baud_ = 9600;
};

} // namespace vexa
