#pragma once
// The identification of the master: its model (by the id of its system
// software), its protocol version and, for masters below protocol 6.00, the
// application code it holds. It sends only through the link's blocking
// operations, so a derived link answers it too.

#include "model/IDPMsg.h"

namespace vexa {

class TComInterface;

// The identification request (cmdIdentify, 10 data bytes: 5, then the major and
// minor number of the protocol version expected of the assumed master, set
// before each use, then zeros).
extern TIDPMsg IdentifyMessage;

// The system-software id of the handheld that stands in for a master.
inline constexpr uint16_t HandheldOsId = 10027;
// The extra reply time while a handheld answers.
inline constexpr uint32_t HandheldReplyTimeout = 4500;
// The module type of a master that is not known (or the handheld).
inline constexpr int UnknownMasterType = 11;

// Identifies the master. masterType is the assumed master type (0-10) or
// UnknownMasterType; on return it holds the master's type. exact asks for the
// protocol version to be exactly the expected one (an older master passes
// otherwise). Sets ConnectedIdpVersion and ReplyTimeout. Raises ECommError (no
// reply), EIdError (another or an unknown master, or a held application code the
// user cannot give) or EVersionError. The reply belongs to the link.
const TIDPMsg& IdentifyMaster(TComInterface& link, bool exact, int& masterType);

// The application code a master below protocol 6.00 reports in its
// identification reply, unscrambled ("" when it reports none).
std::string HeldApplicationCode(const TIDPMsg& reply);

} // namespace vexa
