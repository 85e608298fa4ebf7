#pragma once
// The link's port on a real serial device (QSerialPort). Qt reports neither
// framing nor parity errors nor breaks, nor changes of the modem lines, so while
// the port is open the driver's error and break counters (TIOCGICOUNT) and the
// DSR line (QSerialPort::pinoutSignals) are polled where the device keeps them.
// A device that hangs up or goes away (end of file on the line) closes the
// port at once instead of being read again and again.

#include "link/LinkPort.h"

#include <QSerialPort>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <span>
#include <utility>

namespace vexa {

class TSerialLinkPort : public TLinkPort {
    Q_OBJECT
public:
    explicit TSerialLinkPort(QObject* parent = nullptr);
    ~TSerialLinkPort() override;

    QString PortName() const override { return name_; }
    void SetPortName(const QString& name) override { name_ = name; }
    TPortOpenResult Open(QString& errorText) override;
    void Close() override;
    bool IsOpen() const override { return port_.isOpen(); }
    bool Dsr() const override { return dsr_; }
    bool SetDtr(bool on) override;
    int32_t BaudRate() const override { return baud_; }
    void SetBaudRate(int32_t rate) override;
    bool WriteSlowly(std::span<const uint8_t> bytes, int gapMicroseconds, QString& errorText) override;
    void Drain() override;
    size_t BytesAvailable() const override;
    size_t Read(uint8_t* buffer, size_t count) override;
    void FlushInput() override;
    void ArmTimer(uint32_t milliseconds) override;
    void DisarmTimer() override;
    bool TimerArmed() const override { return timer_.isActive(); }
    int64_t NowMs() const override;
    void WaitUntil(const std::function<bool()>& done) override;
    void WaitFor(uint32_t milliseconds) override;
    bool WaitForInput(uint32_t milliseconds, const std::function<bool()>& stop) override;
    bool SetRts(bool on) override;

    // Called before each part of a write is handed to the driver, with the
    // bytes of the write and how many of them are written; a result above 0
    // hands over at most that many next. Tests stall the writer there in the
    // middle of a frame, as a loaded machine does.
    using TBeforeWriteHook = std::function<size_t(std::span<const uint8_t> bytes, size_t written)>;
    void SetBeforeWriteHook(TBeforeWriteHook hook) { beforeWrite_ = std::move(hook); }

    // True while the device's error counters are being polled.
    bool PollsLineErrors() const { return poll_.isActive() && countsErrors_; }
    // True while the device's modem lines are being polled.
    bool PollsModemLines() const { return poll_.isActive() && watchesLines_; }

private:
    struct TLineCounts {
        uint64_t Errors = 0;
        uint64_t Breaks = 0;
    };

    void OnPortError(QSerialPort::SerialPortError error);
    // The device has hung up or gone (it keeps reporting itself readable with
    // nothing to read).
    bool DeviceGone() const;
    // Closes the port once the current notice is over, then reports it gone.
    void LoseDevice();
    // QSerialPort stops watching the device for input after a ResourceError
    // of a read: it watches again.
    void ResumeReading();
    void PollLine();
    void PollLineCounts();
    void PollModemLines();
    bool ReadLineCounts(TLineCounts& counts) const;
    bool CanReadModemLines() const;

    QSerialPort port_;
    QString name_;
    int32_t baud_ = 9600;
    QTimer timer_;
    QTimer poll_;
    bool countsErrors_ = false;
    bool watchesLines_ = false;
    TLineCounts counts_;
    bool dsr_ = false;
    bool dcd_ = false;
    bool losing_ = false;
    TBeforeWriteHook beforeWrite_;
};

} // namespace vexa
