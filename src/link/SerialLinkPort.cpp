#include "link/SerialLinkPort.h"

#include "model/WaitInput.h"


#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <optional>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/serial.h>
#include <sys/prctl.h>
#endif

namespace vexa {

namespace {

// The user's clicks and keys reach a wait only while the window that owns it
// (the progress window) is up; elsewhere they wait for the end of the wait, as
// a command taken in there would run in the middle of the one that waits.
QEventLoop::ProcessEventsFlags WaitEventFlags()
{
    return WaitsTakeUserInput() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
}

// How often the driver's counters and the modem lines are read while the port is open.
constexpr int LinePollMs = 20;

// The pause after a byte: the thread sleeps through it.
void SleepMicroseconds(int us)
{
    timespec left{0, long(us) * 1000};
    while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
    }
}

// The kernel may end a sleep later by the thread's timer slack (50 us unless
// set), half the pause after a byte again: while a frame is written byte by
// byte the thread's sleeps are kept to within a microsecond.
class TFineSleeps {
public:
    TFineSleeps()
    {
#ifdef __linux__
        const int slack = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        if (slack > FineSlackNs && ::prctl(PR_SET_TIMERSLACK, FineSlackNs, 0, 0, 0) == 0)
            previous_ = slack;
#endif
    }
    ~TFineSleeps()
    {
#ifdef __linux__
        if (previous_ > 0)
            ::prctl(PR_SET_TIMERSLACK, previous_, 0, 0, 0);
#endif
    }
    TFineSleeps(const TFineSleeps&) = delete;
    TFineSleeps& operator=(const TFineSleeps&) = delete;

private:
    static constexpr int FineSlackNs = 1000;
    int previous_ = 0;
};

// A byte takes ten bit times on the line. Where that is no shorter than the
// pause after each byte, the line itself keeps the bytes that far apart.
bool LineKeepsTheGap(int32_t rate, int gapMicroseconds)
{
    return gapMicroseconds <= 0 || int64_t(gapMicroseconds) * rate <= 10'000'000;
}

} // namespace

TSerialLinkPort::TSerialLinkPort(QObject* parent) : TLinkPort(parent)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TLinkPort::TimerExpired);
    poll_.setInterval(LinePollMs);
    connect(&poll_, &QTimer::timeout, this, &TSerialLinkPort::PollLine);
    // Queued: QSerialPort does not announce new data while a readyRead handler
    // runs, and the link's handler may wait for a reply of its own.
    connect(&port_, &QSerialPort::readyRead, this, &TLinkPort::DataAvailable, Qt::QueuedConnection);
    connect(&port_, &QSerialPort::errorOccurred, this, &TSerialLinkPort::OnPortError);
}

TSerialLinkPort::~TSerialLinkPort()
{
    port_.disconnect(this);
    if (port_.isOpen())
        port_.close();
}

TPortOpenResult TSerialLinkPort::Open(QString& errorText)
{
    if (port_.isOpen())
        return TPortOpenResult::Opened;
    port_.setPortName(name_);
    if (!port_.open(QIODevice::ReadWrite)) {
        QSerialPort::SerialPortError error = port_.error();
        errorText = port_.errorString();
        port_.clearError();
        if (error == QSerialPort::DeviceNotFoundError)
            return TPortOpenResult::Missing;
        // Qt reports a device we may not open at all and one held by another
        // program alike; only the second is "busy".
        if (error == QSerialPort::PermissionError && QFileInfo(name_).isReadable() && QFileInfo(name_).isWritable())
            return TPortOpenResult::Busy;
        return TPortOpenResult::Failed;
    }
    port_.setBaudRate(baud_);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    port_.setRequestToSend(false);
    countsErrors_ = ReadLineCounts(counts_);
    watchesLines_ = CanReadModemLines();
    if (countsErrors_ || watchesLines_)
        poll_.start();
    emit OpenChanged(true);
    if (watchesLines_)
        PollModemLines();
    return TPortOpenResult::Opened;
}

void TSerialLinkPort::Close()
{
    if (!port_.isOpen())
        return;
    poll_.stop();
    timer_.stop();
    port_.close();
    dcd_ = false;
    if (dsr_) {
        dsr_ = false;
        emit DsrChanged(false);
    }
    emit OpenChanged(false);
}

void TSerialLinkPort::SetBaudRate(int32_t rate)
{
    baud_ = rate;
    if (port_.isOpen())
        port_.setBaudRate(rate);
}

bool TSerialLinkPort::WriteSlowly(std::span<const uint8_t> bytes, int gapMicroseconds, QString& errorText)
{
    if (!port_.isOpen()) {
        errorText = QStringLiteral("Port is closed");
        return false;
    }
    // Where the line keeps the bytes apart the driver gets the frame whole;
    // on a faster line one byte at a time, the thread sleeping for the pause
    // after each.
    const bool bytewise = !LineKeepsTheGap(baud_, gapMicroseconds);
    std::optional<TFineSleeps> fineSleeps;
    if (bytewise)
        fineSleeps.emplace();
    size_t written = 0;
    bool ok = true;
    while (written < bytes.size()) {
        size_t piece = bytewise ? 1 : bytes.size() - written;
        if (beforeWrite_)
            if (const size_t most = beforeWrite_(bytes, written); most > 0)
                piece = std::min(piece, most);
        const char* data = reinterpret_cast<const char*>(bytes.data() + written);
        if (port_.write(data, qint64(piece)) != qint64(piece)) {
            ok = false;
            break;
        }
        written += piece;
        // Hand the bytes to the driver now.
        port_.flush();
        if (bytewise)
            SleepMicroseconds(gapMicroseconds);
    }
    if (ok && port_.bytesToWrite() > 0 && !port_.waitForBytesWritten(1000))
        ok = false;
    if (!ok) {
        errorText = port_.errorString();
        // Written to a line that has gone: it is closed now, which ends the
        // request that was being sent.
        if (DeviceGone()) {
            Close();
            emit Gone();
        }
    }
    if (written > 0)
        emit BytesWritten(qint64(written));
    return ok;
}

void TSerialLinkPort::Drain()
{
    if (!port_.isOpen())
        return;
    while (port_.bytesToWrite() > 0 && port_.waitForBytesWritten(1000)) {
    }
    ::tcdrain(static_cast<int>(port_.handle()));
}

size_t TSerialLinkPort::BytesAvailable() const
{
    return port_.isOpen() ? static_cast<size_t>(port_.bytesAvailable()) : 0;
}

size_t TSerialLinkPort::Read(uint8_t* buffer, size_t count)
{
    qint64 n = port_.read(reinterpret_cast<char*>(buffer), static_cast<qint64>(count));
    return n > 0 ? static_cast<size_t>(n) : 0;
}

void TSerialLinkPort::FlushInput()
{
    if (!port_.isOpen())
        return;
    port_.clear(QSerialPort::Input);
    port_.readAll();
}

void TSerialLinkPort::ArmTimer(uint32_t milliseconds)
{
    timer_.start(std::chrono::milliseconds(milliseconds));
}

void TSerialLinkPort::DisarmTimer()
{
    timer_.stop();
}

int64_t TSerialLinkPort::NowMs() const
{
    // QTimer runs on the monotonic clock too.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TSerialLinkPort::WaitUntil(const std::function<bool()>& done)
{
    // The window system's input held back meanwhile is handed on by the event
    // loop's next pass, which its next event would otherwise start (a key
    // pressed in the wait would act only at the next key or mouse move): the
    // loop is woken at the end of the wait, as a nested loop's quit does.
    bool heldInput = false;
    const auto wake = qScopeGuard([&heldInput] {
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(); heldInput && dispatcher)
            dispatcher->wakeUp();
    });
    while (!done()) {
        const QEventLoop::ProcessEventsFlags flags = WaitEventFlags();
        heldInput = heldInput || flags.testFlag(QEventLoop::ExcludeUserInputEvents);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | flags);
    }
}

bool TSerialLinkPort::WaitForInput(uint32_t milliseconds, const std::function<bool()>& stop)
{
    // Woken by incoming bytes, by the deadline, and now and then to look at stop().
    QElapsedTimer elapsed;
    elapsed.start();
    while (BytesAvailable() == 0 && !stop()) {
        const qint64 left = qint64(milliseconds) - elapsed.elapsed();
        if (left <= 0)
            break;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(this, &TLinkPort::DataAvailable, &loop, &QEventLoop::quit);
        timer.start(static_cast<int>(std::min<qint64>(left, qint64{StopCheckMs})));
        loop.exec(WaitEventFlags());
    }
    return BytesAvailable() > 0;
}

bool TSerialLinkPort::SetRts(bool on)
{
    // A pseudo-terminal has no modem lines: the caller goes on without.
    if (!port_.isOpen())
        return false;
    if (port_.setRequestToSend(on))
        return true;
    port_.clearError();
    return false;
}

void TSerialLinkPort::WaitFor(uint32_t milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(milliseconds), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(WaitEventFlags());
}

void TSerialLinkPort::OnPortError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::NoError:
        break;
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        // Qt takes a read that finds nothing for an error, of the kind that
        // the thread's last error (errno) happens to give: a ResourceError
        // when that was EAGAIN, as a thread that also reads non-blocking
        // connections (the window system's) is mostly left. A line hung up or
        // unplugged reads so over and over; a device still there reads so
        // once when its input was flushed between the notice of new bytes
        // and Qt's read of them (the link flushes it while the line falls
        // quiet). Only a device that is gone is lost.
        port_.clearError();
        if (DeviceGone())
            LoseDevice();
        else if (error == QSerialPort::ResourceError)
            ResumeReading();
        break;
    default:
        break;
    }
}

void TSerialLinkPort::ResumeReading()
{
    // Setting the read buffer's size has QSerialPort watch the device for
    // input again.
    port_.setReadBufferSize(port_.readBufferSize());
}

bool TSerialLinkPort::DeviceGone() const
{
    if (!port_.isOpen())
        return false;
    pollfd line{static_cast<int>(port_.handle()), POLLIN, 0};
    if (::poll(&line, 1, 0) < 0)
        return false;
    return (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void TSerialLinkPort::LoseDevice()
{
    if (losing_)
        return;
    losing_ = true;
    // Not closed inside the port's own notice: the close frees what is
    // reporting the error.
    QMetaObject::invokeMethod(
        this,
        [this] {
            losing_ = false;
            if (!port_.isOpen())
                return;
            Close();
            emit Gone();
        },
        Qt::QueuedConnection);
}

bool TSerialLinkPort::ReadLineCounts(TLineCounts& counts) const
{
#ifdef __linux__
    serial_icounter_struct c{};
    if (::ioctl(static_cast<int>(port_.handle()), TIOCGICOUNT, &c) != 0)
        return false;
    counts.Errors = uint64_t(unsigned(c.frame)) + unsigned(c.overrun) + unsigned(c.parity) + unsigned(c.buf_overrun);
    counts.Breaks = unsigned(c.brk);
    return true;
#else
    (void)counts;
    return false;
#endif
}

bool TSerialLinkPort::CanReadModemLines() const
{
    // Asked of the driver directly: QSerialPort would report a device without
    // modem lines (a pseudo-terminal) as a port error.
    int lines = 0;
    return ::ioctl(static_cast<int>(port_.handle()), TIOCMGET, &lines) == 0;
}

void TSerialLinkPort::PollLine()
{
    if (countsErrors_)
        PollLineCounts();
    // A notice may have closed the port.
    if (watchesLines_ && port_.isOpen())
        PollModemLines();
    if (!port_.isOpen() || (!countsErrors_ && !watchesLines_))
        poll_.stop();
}

void TSerialLinkPort::PollLineCounts()
{
    TLineCounts counts;
    if (!port_.isOpen() || !ReadLineCounts(counts)) {
        countsErrors_ = false;
        return;
    }
    const bool broken = counts.Breaks != counts_.Breaks;
    const bool failed = broken || counts.Errors != counts_.Errors;
    counts_ = counts;
    // A break garbles what is being received, so it is a line error as well.
    if (broken)
        emit LineBreak();
    if (failed)
        emit LineError();
}

void TSerialLinkPort::PollModemLines()
{
    const QSerialPort::PinoutSignals lines = port_.pinoutSignals();
    const bool dcd = lines.testFlag(QSerialPort::DataCarrierDetectSignal);
    const bool carrierLost = dcd_ && !dcd;
    dcd_ = dcd;
    const bool dsr = lines.testFlag(QSerialPort::DataSetReadySignal);
    if (dsr != dsr_ && port_.isOpen()) {
        dsr_ = dsr;
        emit DsrChanged(dsr);
    }
    if (carrierLost && port_.isOpen())
        emit CarrierLost();
}

bool TSerialLinkPort::SetDtr(bool on)
{
    return port_.isOpen() && watchesLines_ && port_.setDataTerminalReady(on);
}

} // namespace vexa
