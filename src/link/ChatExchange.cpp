/*
 * Builds the HVQ display message and turns the master's answer into the history's reply line.
 * SendChatMessage ties these together. With a time-out it identifies the master first, then sends
 * the display message and accepts any reply within the time-out plus the link's reply time.
 * Without a time-out it only waits for an acknowledgement. Every failure is caught and becomes the
 * reply line; the error reply with code peInvalidForm becomes "Not supported by remote", which
 * also sets NotSupported.
 */
#include "link/ChatExchange.h"

#include "link/ComInterface.h"
#include "link/IdentifyMaster.h"
#include "model/Codepage.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/ModuleTypes.h"
#include "model/ProtocolErrors.h"
#include "model/Version.h"

#include <QString>

namespace vexa {

namespace {

// Row 1 at 0, row 2 at 30, three 10-byte captions at 60, 70 and 80, and the time-out word at 90:
// 92 bytes in all.
constexpr uint16_t DisplayMessageLength = 92;

// The cut counts QString units, not the bytes of the UTF-8 string, so a row of accented letters is
// not split inside a character.
std::string Cut(const std::string& text, int length)
{
    return QString::fromStdString(text).left(length).toStdString();
}

} // namespace

std::string ChatButtonCaption(const std::string& text)
{
    QString caption;
    for (const char32_t character : QString::fromStdString(text).toUcs4()) {
        const QString small = QString::fromUcs4(&character, 1);
        const QString capital = small.toUpper();
        // A letter whose capital the display cannot show ("ÿ", "µ") stays as
        // it is, so that the display shows what the history does.
        caption += CharactersOemLacks(capital.toStdString()).empty() ? capital : small;
    }
    return caption.left(ChatButtonLength).toStdString();
}

TIDPMsg ChatDisplayMessage(const TChatMessage& message)
{
    TIDPMsg msg(cmdDisplayMessage);
    msg.SetDataLength(DisplayMessageLength);
    msg.SetOemString(0, Cut(message.Row1, ChatRowLength));
    msg.SetOemString(30, Cut(message.Row2, ChatRowLength));
    // Captions land at 60, 70 and 80, each already cut to 9 characters by ChatButtonCaption, so
    // none runs into the next slot.
    for (size_t i = 0; i < message.Buttons.size(); ++i)
        msg.SetOemString(uint16_t(60 + 10 * i), ChatButtonCaption(message.Buttons[i]));
    // A time-out of 0 asks only for display; SendChatMessage then waits for cmdAck instead of a
    // key.
    msg.SetWord(90, message.Timeout);
    return msg;
}

std::string WaitingForReplyLine(int secondsLeft)
{
    return "< Waiting for reply: " + std::to_string(secondsLeft) + " seconds left";
}

std::string ChatReplyLine(const TIDPMsg& reply, const TChatMessage& message)
{
    // Any other reply means the master does not know the display message.
    if (reply.GetCommand() != cmdDisplayAnswer && reply.GetCommand() != cmdAck)
        return NotSupportedByRemoteLine;
    // No key was awaited, so an acknowledgement or answer just confirms the display.
    if (message.Timeout == 0)
        return MessageDisplayedLine;
    // Only a display answer carrying its key word tells which key was pressed.
    if (reply.GetCommand() != cmdDisplayAnswer || reply.GetDataLength() < 2)
        return "< Unknown button pressed (error)";
    switch (reply.GetWord(0)) {
    case 0: return "< No button pressed (timeout)";
    case 1: return "< ESC pressed";
    case 2: return "< DN pressed";
    case 3: return "< UP pressed";
    // Key codes 4 to 6 run from F3 down to F1; for example code 6 gives "< F1: " followed by
    // Buttons[0] as captioned.
    case 4: return "< F3: " + ChatButtonCaption(message.Buttons[2]);
    case 5: return "< F2: " + ChatButtonCaption(message.Buttons[1]);
    case 6: return "< F1: " + ChatButtonCaption(message.Buttons[0]);
    default: return "< Unknown button pressed (error)";
    }
}

namespace {

const TIDPMsg& SendHvqIdentification(TComInterface& link)
{
    // The shared IdentifyMessage gets the HVQ's expected major and minor version in bytes 1 and 2
    // before each send.
    const TVersion& expected = ExpectedIdpVersions[size_t(mtHVQ)];
    IdentifyMessage.SetByte(1, expected.Major());
    IdentifyMessage.SetByte(2, expected.Minor());
    return link.SendAndWaitOrRaise(IdentifyMessage, cmdIdentifyReply, ReplyTimeout, true);
}

} // namespace

bool IdentifyChatMaster(TComInterface& link)
{
    const TIDPMsg& reply = SendHvqIdentification(link);
    // The master is an HVQ when the reply holds at least 6 bytes and its word at 2 is the HVQ's OS
    // id.
    return reply.GetDataLength() >= 6 && reply.GetWord(2) == ModuleTypeOsIds[size_t(mtHVQ)];
}

TChatOutcome SendChatMessage(TComInterface& link, const TChatMessage& message,
                             const std::function<void()>& waitStarted)
{
    TChatOutcome outcome;
    try {
        const TIDPMsg msg = ChatDisplayMessage(message);
        TIDPMsg reply(0);
        if (message.Timeout > 0) {
            SendHvqIdentification(link);
            if (waitStarted)
                waitStarted();
            // Reply command -1 accepts whatever comes back, and the wait is the operator's time
            // plus the link's; for example Timeout 20 gives 20000 ms plus ReplyTimeout.
            reply = link.SendAndWaitOrRaise(msg, -1, message.Timeout * 1000u + ReplyTimeout, false);
        } else {
            reply = link.SendAndWaitOrRaise(msg, cmdAck, ReplyTimeout, true);
        }
        // A master without the display message answers it with the error reply, code 2.
        if (reply.GetCommand() == cmdError && reply.GetDataLength() >= 2 && reply.GetWord(0) == peInvalidForm)
            throw ECommError(ProtocolErrorText(peInvalidForm));
        outcome.ReplyLine = ChatReplyLine(reply, message);
    } catch (const ECommError& e) {
        // The not-supported case is recognised by the error's text, as the error reply was raised
        // with that text.
        if (e.Message() == ProtocolErrorText(peInvalidForm))
            outcome.ReplyLine = NotSupportedByRemoteLine;
        else
            outcome.ReplyLine = "< " + e.Message();
    } catch (const Exception& e) {
        outcome.ReplyLine = "< " + e.Message();
    } catch (const std::exception& e) {
        outcome.ReplyLine = std::string("< ") + e.what();
    }
    outcome.NotSupported = outcome.ReplyLine == NotSupportedByRemoteLine;
    return outcome;
}

} // namespace vexa
