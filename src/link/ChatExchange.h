#pragma once
// A chat with the operator at an HVQ master's display: the display message with
// two rows and up to three button captions, the wait for the key the operator
// presses, and the history's reply line for what came back. Only an HVQ master
// has the display; the identification tells.

#include "model/IDPMsg.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace vexa {

class TComInterface;

inline constexpr const char* ChatNotSupportedText = "Chat is not supported by remote VEXA system.";
inline constexpr const char* ChatOfflineHint = "Not connected to a master module.\rPlease connect and try again.";
inline constexpr const char* ChatOnlineHint =
    "Use this dialog to chat with the VEXA HVQ user. Enter your\rmessage (row 1 and 2). If you want to get a reply "
    "back you\rmust enter a timeout (1-60 seconds) and button text (F1-F3).\rYou can see old messages and replies in "
    "the \"History\" list.";
inline constexpr const char* NotSupportedByRemoteLine = "Not supported by remote";
inline constexpr const char* MessageDisplayedLine = "< Message displayed";
inline constexpr const char* CheckingCompatibilityLine = "< Checking compatibility...";

// The longest row and button caption, in characters.
inline constexpr int ChatRowLength = 29;
inline constexpr int ChatButtonLength = 9;
// The longest wait for the operator's key, in seconds (0: only shown).
inline constexpr uint16_t MaxChatTimeout = 60;

struct TChatMessage {
    std::string Row1;
    std::string Row2;
    std::array<std::string, 3> Buttons; // F1, F2, F3
    uint16_t Timeout = 20;              // seconds
};

// The button caption as it is sent: in capitals (save a letter whose capital
// the display cannot show), at most ChatButtonLength characters.
std::string ChatButtonCaption(const std::string& text);
// The display message (92 data bytes) for message.
TIDPMsg ChatDisplayMessage(const TChatMessage& message);
// "< Waiting for reply: N seconds left".
std::string WaitingForReplyLine(int secondsLeft);
// The history's reply line for the master's answer to message.
std::string ChatReplyLine(const TIDPMsg& reply, const TChatMessage& message);

// Identifies the master with the protocol version expected of an HVQ; true when
// it is one. Failures raise as the link's do.
bool IdentifyChatMaster(TComInterface& link);

struct TChatOutcome {
    std::string ReplyLine;
    bool NotSupported = false; // the master has no display message
};

// Sends message and waits for the operator (with a time-out above 0 the
// identification goes first, then waitStarted is called just before the wait).
// Every failure ends up in the outcome's reply line.
TChatOutcome SendChatMessage(TComInterface& link, const TChatMessage& message,
                             const std::function<void()>& waitStarted);

} // namespace vexa
