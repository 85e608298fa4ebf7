/*
 * Drives CanBus() through the start sequence (reset, find and configure, open), logs each step,
 * and turns the outcome into the text and message the window shows. BeginCanReopen and
 * CancelCanReopen wrap BeginOpen and CancelOpen, and report the result through a callback that may
 * run on another thread. LogCanReturn and CanLossLine build the log lines for a connection that
 * returns or is lost. ClickCanLight handles the CAN light: it stops a running interface; otherwise
 * it resets and starts, and falls back to close, reset and reconfigure, leaving the open to the
 * caller.
 */
#include "simulator/CanStart.h"

#include "simulator/CanBinding.h"
#include "simulator/DebugLog.h"

#include <chrono>
#include <exception>
#include <thread>

namespace vexa::sim {

namespace {

void LogStep(const QString& word, TCanStatus status)
{
    // For example, word "open" with Ok gives the interface name, " open: " and CanBus()'s text for
    // Ok.
    WriteDebugLine(CanInterfaceName + QLatin1Char(' ') + word + QStringLiteral(": ") + CanBus().StatusText(status));
}

void Announce(const QString& word) { WriteDebugLine(CanInterfaceName + QLatin1Char(' ') + word); }

void ResetLogged()
{
    LogStep(QStringLiteral("reset"), CanBus().ResetInterface());
}

} // namespace

TCanStartResult StartCanInterface()
{
    TCanStartResult result;
    try {
        // The reset's status is only logged, never checked; configuration follows whatever it
        // returned.
        ResetLogged();
        Announce(QStringLiteral("config"));
        TCanStatus status = OpenCanInterface(true);
        LogStep(QStringLiteral("config"), status);
        // A failed configuration skips the open; each failure path resets the interface again
        // before filling in the text and message.
        if (status != TCanStatus::Ok) {
            ResetLogged();
            result.text = QStringLiteral("Not configured");
            result.message = QString::fromLatin1(NotConfiguredMessage);
        } else {
            Announce(QStringLiteral("open"));
            status = CanBus().Open();
            LogStep(QStringLiteral("open"), status);
            if (status != TCanStatus::Ok) {
                ResetLogged();
                result.text = QStringLiteral("Not opened");
                result.message = QString::fromLatin1(NotOpenedMessage);
            } else {
                // Only this path sets active, which the header ties to the receive thread being
                // allowed to start.
                result.active = true;
                result.state = CanRunning;
                result.text = QStringLiteral("Connected");
            }
        }
    } catch (const std::exception&) {
        // Only std::exception is caught; the reset inside its own try swallows anything, so a
        // second failure cannot leave the handler.
        WriteDebugLine(QStringLiteral("Exception!"));
        try {
            ResetLogged();
        } catch (...) {
        }
        // Starts from a fresh result so that no field set on the interrupted path survives.
        result = TCanStartResult();
        result.text = QStringLiteral("Grave error");
        result.message = QString::fromLatin1(GraveErrorMessage);
    }
    // Runs after every path, the exception included, so the interface's time restarts at 0
    // whatever the outcome.
    CanBus().SetTime(0);
    return result;
}

void BeginCanReopen(std::function<void(bool opened)> opened)
{
    // The status is narrowed to a bool; when BeginOpen refuses to begin, `opened` is called right
    // here on the caller's thread, so the caller hears of the failed try either way.
    const bool begun = CanBus().BeginOpen([opened](TCanStatus status) { opened(status == TCanStatus::Ok); });
    if (!begun)
        opened(false);
}

void CancelCanReopen() { CanBus().CancelOpen(); }

void LogCanReturn(bool note, QStringList* lastWritten)
{
    // The notes are taken before the decision, whether or not they are then written.
    const QStringList notes = CanBus().TakeOpenNotes();
    // Not to be noted and the same notes as last time: nothing is written, so a bus that keeps
    // returning the same way does not repeat its lines.
    if (!note && notes == *lastWritten)
        return;
    *lastWritten = notes;
    for (const QString& note : notes)
        WriteDebugLine(note);
    // The closing line always reads as a successful step: the interface name, " reopen: " and the
    // Ok status text.
    LogStep(QStringLiteral("reopen"), TCanStatus::Ok);
}

QString CanLossLine(const QString& statusText, int unnoted)
{
    QString line = CanInterfaceName + QStringLiteral(" lost: ") + statusText;
    // Zero or a negative count adds nothing; 3 gives "... lost: <status> (3 losses since the last
    // one noted)".
    if (unnoted > 0)
        line += QStringLiteral(" (%1 losses since the last one noted)").arg(unnoted);
    return line;
}

TCanLightResult ClickCanLight(TCanState canState, const std::function<void()>& beforeReopen)
{
    TCanLightResult result;
    TCanInterface& can = CanBus();
    // Timed out and lost count as running here: any state but CanStopped stops the interface, and
    // state stays CanStopped.
    if (canState != CanStopped) {
        can.Stop();
        result.text = QStringLiteral("Stopped");
        return result;
    }
    // A successful reset skips the rebuild and only Start is tried; a failed start leaves state
    // CanStopped and the text empty.
    if (can.Reset() == TCanStatus::Ok) {
        if (can.Start() == TCanStatus::Ok) {
            result.state = CanRunning;
            result.text = QStringLiteral("OK");
        }
        return result;
    }
    // The reset failed, so the interface is rebuilt: beforeReopen runs before Close.
    try {
        if (beforeReopen)
            beforeReopen();
        can.Close();
        can.ResetInterface();
        // A 10 ms pause separates the reset from the new configuration.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Only the configuration happens here; openToBegin hands the open itself to the caller,
        // and the text stays empty until then.
        result.openToBegin = OpenCanInterface(true) == TCanStatus::Ok;
    } catch (const std::exception&) {
        // A throw from any step, beforeReopen included, gives "Grave error" with state CanStopped;
        // exceptions not derived from std::exception are not caught.
        result.state = CanStopped;
        result.text = QStringLiteral("Grave error");
    }
    return result;
}

} // namespace vexa::sim
