#pragma once
// The modem under the link: a serial device spoken to with AT commands. A call
// opens the device at the modem's port rate, prepares the modem, dials and waits
// for its result; once connected, the link's frames go through the same device
// at the connection rate. Cancelling drops DTR where the device allows it, else
// escapes with "+++" between guard times and sends "ATH". A call that fails,
// ends or is lost (carrier dropped, device gone) puts the link back on its
// serial port and serial settings (TComInterface::ModemClosed) with a status.

#include "link/ModemSettings.h"

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>

namespace vexa {

class TComInterface;

enum class TModemState { Idle, Initializing, Dialing, Connected, HangingUp };

class TModemCall : public QObject {
    Q_OBJECT
public:
    TModemCall(TComInterface& link, QSettings& settings, QObject* parent = nullptr);
    ~TModemCall() override;

    // The devices a modem may sit on: the serial ports the system lists, and the
    // device named by "TAPIDevice" when it exists (pseudo-terminals are not
    // listed).
    QStringList Devices() const;
    // The selected device; selecting a name not in the list selects the first.
    QString GetModemDevice() const { return device_; }
    void SetModemDevice(const QString& name);

    // Starts a call (the number is checked first: a number with characters that
    // cannot be dialled ends the call at once with the refusal as its status).
    void Dial(const QString& number);
    // Cancels a call being made or ends the connection; the link goes back to the
    // serial line even when the modem does not confirm.
    void HangUp();

    TModemState State() const { return state_; }
    // Silence before and after "+++" (tests shorten it).
    void SetGuardTimeMs(int ms) { guardMs_ = ms; }

signals:
    // Progress of the call, e.g. "Dialing 0412..." (the dial dialog's progress).
    void TapiStatus(const QString& text);
    // Connected at the connection rate; the link's frames now go through the modem.
    void TapiPortOpened(int32_t rate);
    // The call failed or ended; the link is back on the serial line.
    void CallEnded(const QString& status);

private:
    void DataAvailable();
    void HandleLine(const QString& line);
    void Write(const QByteArray& bytes);
    void Connected(int32_t rate);
    // Escapes and hangs up the line (DTR or "+++"/"ATH").
    void HangUpLine();
    void WatchPort(bool data);
    void UnwatchPort();
    // Closes the device and returns the link to the serial line.
    void End(const QString& status);

    TComInterface& link_;
    QSettings& settings_;
    TModemSettings modem_;
    QString device_;
    QString number_;
    TModemState state_ = TModemState::Idle;
    QByteArray pending_;
    QTimer replyTimer_;
    QTimer dialTimer_;
    int guardMs_ = 1000;
    bool okSeen_ = false;
    QMetaObject::Connection dataConnection_;
    QMetaObject::Connection goneConnection_;
    QMetaObject::Connection carrierConnection_;
};

} // namespace vexa
