#pragma once
// The port under the link: byte writes and block reads, an input flush, one
// one-shot timer, notices of written bytes, line errors, breaks, the DSR line
// and opening and closing, and the two waits the link
// needs (a nested wait until a request is done, and a pause that keeps handling
// events). The program uses the serial port; tests use an in-process fake with a
// virtual clock.

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace vexa {

enum class TPortOpenResult { Opened, Missing, Busy, Failed };

// A wait for input looks at its stop condition when it begins, when bytes come
// in and at least this often in between.
inline constexpr uint32_t StopCheckMs = 20;

class TLinkPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TLinkPort() override = default;

    virtual QString PortName() const = 0;
    // Takes effect at the next open.
    virtual void SetPortName(const QString& name) = 0;
    // Opens the port; on failure errorText tells why.
    virtual TPortOpenResult Open(QString& errorText) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The DSR line as far as the port can tell: false while closed and where the
    // device does not report its modem lines.
    virtual bool Dsr() const = 0;
    // Sets the DTR line; false where the device has no such line.
    virtual bool SetDtr(bool on)
    {
        (void)on;
        return false;
    }

    virtual int32_t BaudRate() const = 0;
    virtual void SetBaudRate(int32_t rate) = 0;

    // Writes the bytes with a pause of at least gapMicroseconds after each
    // before the next begins (a line on which a byte takes that long keeps them
    // apart by itself). Returns false with errorText when the port cannot take
    // them.
    virtual bool WriteSlowly(std::span<const uint8_t> bytes, int gapMicroseconds, QString& errorText) = 0;
    // Returns when every written byte has left the port.
    virtual void Drain() = 0;

    virtual size_t BytesAvailable() const = 0;
    // Reads up to count bytes; returns how many were read.
    virtual size_t Read(uint8_t* buffer, size_t count) = 0;
    virtual void FlushInput() = 0;

    // The one-shot timer: arming replaces an armed time.
    virtual void ArmTimer(uint32_t milliseconds) = 0;
    virtual void DisarmTimer() = 0;
    // Armed and not yet expired.
    virtual bool TimerArmed() const = 0;

    // A steady count of milliseconds (from an arbitrary start) on the clock the
    // timer runs on: what bounds a reply measures its time with.
    virtual int64_t NowMs() const = 0;

    // The waits below take the user's input only while the window that owns
    // them is up (model/WaitInput.h: a modal progress window); otherwise it
    // waits until they end.
    // Handles events until done() is true.
    virtual void WaitUntil(const std::function<bool()>& done) = 0;
    // Handles events for the given time.
    virtual void WaitFor(uint32_t milliseconds) = 0;
    // Handles events until a byte has come in, stop() is true or the time has
    // passed; true when a byte is there to read. stop() is looked at as
    // StopCheckMs says: a byte that comes in soon after it turned true is
    // still there to read when the wait returns.
    virtual bool WaitForInput(uint32_t milliseconds, const std::function<bool()>& stop) = 0;

    // Raises or lowers the RTS line; false where the device has no such line
    // (a pseudo-terminal), which callers tolerate.
    virtual bool SetRts(bool on) = 0;

signals:
    void DataAvailable();
    void TimerExpired();
    // Bytes were handed to the line.
    void BytesWritten(qint64 count);
    // An overrun, framing or parity error or a break on the line.
    void LineError();
    // A break on the line (announced before its LineError).
    void LineBreak();
    void DsrChanged(bool on);
    // The DCD line dropped (where the device reports it): a modem lost its carrier.
    void CarrierLost();
    void OpenChanged(bool open);
    // The device went away (an adapter unplugged, the line hung up): the port
    // has been closed (OpenChanged came first).
    void Gone();
};

} // namespace vexa
