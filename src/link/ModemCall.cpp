/*
 * Drives one modem call as a state machine. Dial opens the device and sends the init command, and
 * each reply line moves the state from Initializing to Dialing to Connected. Two single-shot
 * timers end a stage that gets no answer. While the modem talks, this object reads the port in
 * place of the link; on connecting, reading goes back to the link. Every ending except a refused
 * number passes through End, which resets the state to Idle and hands the link back to its serial
 * settings.
 */
#include "link/ModemCall.h"

#include "link/ComInterface.h"
#include "link/DialString.h"
#include "link/ModemReplies.h"

#include <QFileInfo>
#include <QSerialPortInfo>

namespace vexa {

namespace {

// How long the modem may take to answer a command.
constexpr int CommandReplyMs = 5000;
// How long DTR stays low to make the modem hang up.
constexpr uint32_t DtrDropMs = 500;

} // namespace

TModemCall::TModemCall(TComInterface& link, QSettings& settings, QObject* parent)
    : QObject(parent), link_(link), settings_(settings)
{
    replyTimer_.setSingleShot(true);
    dialTimer_.setSingleShot(true);
    connect(&replyTimer_, &QTimer::timeout, this, [this] {
        // The reply timer guards only the init command; a firing after the state has moved on is
        // ignored.
        if (state_ == TModemState::Initializing)
            End(QStringLiteral("Modem does not answer"));
    });
    connect(&dialTimer_, &QTimer::timeout, this, [this] {
        if (state_ != TModemState::Dialing)
            return;
        // A dial that outlasts DialTimeoutSeconds is hung up before the call is ended, so the
        // modem does not keep dialling.
        HangUpLine();
        End(QStringLiteral("No answer"));
    });
    // Selecting through SetModemDevice falls back to the first listed device when the stored name
    // is no longer present.
    SetModemDevice(ReadModemDeviceName(settings_));
}

TModemCall::~TModemCall()
{
    UnwatchPort();
}

QStringList TModemCall::Devices() const
{
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    const QString named = ReadModemDeviceName(settings_);
    // A stored name is added only when the file exists and is not already listed, so it never
    // appears twice.
    if (!named.isEmpty() && !devices.contains(named) && QFileInfo::exists(named))
        devices << named;
    return devices;
}

void TModemCall::SetModemDevice(const QString& name)
{
    const QStringList devices = Devices();
    // With no devices at all, device_ becomes empty, which Dial reports as "No modem device".
    if (devices.contains(name))
        device_ = name;
    else
        device_ = devices.isEmpty() ? QString() : devices.first();
}

void TModemCall::WatchPort(bool data)
{
    TLinkPort& port = link_.Port();
    // Each connection is made only while its handle is empty, so calling WatchPort again (HangUp
    // after Dial) does not double the handlers. Data watching is optional because after connecting
    // the link reads the port itself.
    if (data && !dataConnection_)
        dataConnection_ = connect(&port, &TLinkPort::DataAvailable, this, &TModemCall::DataAvailable);
    if (!goneConnection_)
        goneConnection_ = connect(&port, &TLinkPort::Gone, this, [this] {
            // Losing the device while connected is reported as a dropped carrier, and during setup
            // as a missing port. Idle and HangingUp ignore it so that an ending already under way
            // is not ended twice.
            if (state_ != TModemState::Idle && state_ != TModemState::HangingUp)
                End(state_ == TModemState::Connected ? QStringLiteral("NO CARRIER") : QStringLiteral("Port is missing"));
        });
    if (!carrierConnection_)
        carrierConnection_ = connect(&port, &TLinkPort::CarrierLost, this, [this] {
            if (state_ == TModemState::Connected)
                End(QStringLiteral("NO CARRIER"));
        });
}

void TModemCall::UnwatchPort()
{
    disconnect(dataConnection_);
    disconnect(goneConnection_);
    disconnect(carrierConnection_);
    // Clearing the handles makes WatchPort connect afresh on its next call.
    dataConnection_ = {};
    goneConnection_ = {};
    carrierConnection_ = {};
}

void TModemCall::Dial(const QString& number)
{
    // A Dial during a call is ignored rather than restarting it.
    if (state_ != TModemState::Idle)
        return;
    QString dialable;
    QChar refused;
    if (!DialableNumber(number, dialable, refused)) {
        emit CallEnded(RefusedDialCharText(refused));
        return;
    }
    // The modem settings are reread on each call, so edits take effect without a new object.
    modem_ = ReadModemSettings(settings_);
    number_ = dialable;
    // The serial link is closed first because the modem device is then opened through the same
    // port object.
    if (link_.IsOpen())
        link_.SetOpen(false);
    // The link stays deaf while the modem talks AT commands on its port.
    link_.DisconnectEvents();
    // The connection rate stays 0 until a CONNECT reply supplies one.
    link_.SetModemConnection(true, 0);
    link_.SetBaudRate(modem_.PortRate);
    TLinkPort& port = link_.Port();
    port.SetPortName(device_);
    // The state is set before opening so that End, on a failed open, and the Gone handler both see
    // a call in progress.
    state_ = TModemState::Initializing;
    emit TapiStatus(QStringLiteral("Opening %1...").arg(device_));
    QString failure;
    if (device_.isEmpty() || port.Open(failure) != TPortOpenResult::Opened) {
        End(device_.isEmpty() ? QStringLiteral("No modem device") : failure);
        return;
    }
    // Leftover partial lines and buffered input are discarded, so the first line parsed answers
    // the init command.
    pending_.clear();
    port.FlushInput();
    WatchPort(true);
    emit TapiStatus(QStringLiteral("Initializing modem..."));
    replyTimer_.start(CommandReplyMs);
    // An empty init command still sends a bare AT, so an OK arrives to move the call on to
    // dialling.
    Write(modem_.InitCommand.isEmpty() ? QByteArray("AT\r") : modem_.InitCommand.toLatin1() + '\r');
}

void TModemCall::Write(const QByteArray& bytes)
{
    QString error;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    link_.Port().WriteSlowly(std::span<const uint8_t>(data, static_cast<size_t>(bytes.size())), 0, error);
}

void TModemCall::DataAvailable()
{
    TLinkPort& port = link_.Port();
    uint8_t buffer[256];
    // Drains everything available in 256-byte reads first, then splits the buffer into lines.
    while (port.IsOpen() && port.BytesAvailable() > 0) {
        const size_t n = port.Read(buffer, sizeof buffer);
        if (n == 0)
            break;
        pending_.append(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(n));
    }
    qsizetype end;
    // Either CR or LF ends a line, and CR is looked for first. So "OK\r\n" gives "OK", then an
    // empty line that is skipped.
    while ((end = pending_.indexOf('\r')) >= 0 || (end = pending_.indexOf('\n')) >= 0) {
        const QString line = QString::fromLatin1(pending_.left(end)).trimmed();
        pending_.remove(0, end + 1);
        if (!line.isEmpty())
            HandleLine(line);
        // Once the call is connected or ended, further lines are no longer parsed as modem
        // replies.
        if (state_ == TModemState::Connected || state_ == TModemState::Idle)
            break;
    }
}

void TModemCall::HandleLine(const QString& line)
{
    int32_t rate = 0;
    const TModemReply reply = ParseModemReply(line, rate);
    switch (state_) {
    // During hang-up only OK matters; it releases the wait in HangUpLine.
    case TModemState::HangingUp:
        if (reply == TModemReply::Ok)
            okSeen_ = true;
        return;
    case TModemState::Initializing:
        if (reply == TModemReply::Ok) {
            replyTimer_.stop();
            state_ = TModemState::Dialing;
            emit TapiStatus(QStringLiteral("Dialing %1...").arg(number_));
            // DialTimeoutSeconds is clamped to 1..600 when read, so this is at most 600000 ms and
            // fits an int.
            dialTimer_.start(modem_.DialTimeoutSeconds * 1000);
            Write(modem_.DialPrefix.toLatin1() + number_.toLatin1() + '\r');
        } else if (reply != TModemReply::None) {
            End(line);
        }
        return;
    case TModemState::Dialing:
        // A bare CONNECT carries no rate, so the port rate is used as the connection rate. OK and
        // unrecognised lines are ignored while dialling. Any other result, such as BUSY or NO
        // ANSWER, ends the call with the modem's own words.
        if (reply == TModemReply::Connect)
            Connected(rate > 0 ? rate : modem_.PortRate);
        else if (reply != TModemReply::None && reply != TModemReply::Ok)
            End(line);
        return;
    default:
        return;
    }
}

void TModemCall::Connected(int32_t rate)
{
    dialTimer_.stop();
    state_ = TModemState::Connected;
    // From here the link reads the port; keeping this handler would consume bytes meant for the
    // link.
    disconnect(dataConnection_);
    dataConnection_ = {};
    link_.SetModemConnection(true, rate);
    link_.ReconnectEvents();
    emit TapiStatus(QStringLiteral("Connected at %1 baud").arg(rate));
    emit TapiPortOpened(rate);
}

void TModemCall::HangUp()
{
    if (state_ == TModemState::Idle || state_ == TModemState::HangingUp)
        return;
    // A connected call has handed the port to the link. It is taken back, with data watching, so
    // that the OK answering ATH can be seen.
    if (state_ == TModemState::Connected) {
        link_.DisconnectEvents();
        WatchPort(true);
    }
    HangUpLine();
    End(QStringLiteral("Disconnected"));
}

void TModemCall::HangUpLine()
{
    replyTimer_.stop();
    dialTimer_.stop();
    TLinkPort& port = link_.Port();
    if (!port.IsOpen())
        return;
    const bool wasConnected = state_ == TModemState::Connected;
    state_ = TModemState::HangingUp;
    emit TapiStatus(QStringLiteral("Hanging up..."));
    // Dropping DTR is tried first. When the device accepts it, a fixed 500 ms wait replaces the
    // escape sequence, and no confirmation is awaited.
    if (port.SetDtr(false)) {
        port.WaitFor(DtrDropMs);
        return;
    }
    // The "+++" escape is needed only when connected, since before CONNECT the modem is still in
    // command mode.
    if (wasConnected) {
        port.WaitFor(static_cast<uint32_t>(guardMs_));
        Write("+++");
        port.WaitFor(static_cast<uint32_t>(guardMs_));
    }
    okSeen_ = false;
    pending_.clear();
    Write("ATH\r");
    // The modem's confirmation is welcome but not needed: the device is closed
    // in any case.
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    // The lambda captures timedOut by reference. limit is destroyed in this same frame, which ends
    // that connection before timedOut goes out of scope.
    connect(&limit, &QTimer::timeout, this, [&timedOut] { timedOut = true; });
    limit.start(CommandReplyMs);
    // Returns on the modem's OK, after five seconds, or when the device closes underneath.
    port.WaitUntil([&] { return okSeen_ || timedOut || !port.IsOpen(); });
}

void TModemCall::End(const QString& status)
{
    replyTimer_.stop();
    dialTimer_.stop();
    // Port watching stops before the state resets, so no late port signal ends the call a second
    // time. ModemClosed then restores the serial link, and the status reaches the link, the dial
    // dialog and the caller, in that order.
    UnwatchPort();
    state_ = TModemState::Idle;
    pending_.clear();
    link_.ReconnectEvents();
    link_.ModemClosed(settings_);
    emit link_.OnStatus(status);
    emit TapiStatus(status);
    emit CallEnded(status);
}

} // namespace vexa
