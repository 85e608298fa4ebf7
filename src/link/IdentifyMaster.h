#pragma once
// What the identification of the master (TComInterface::IdentifyMaster) uses:
// the request, the handheld's id and reply time, the type of an unknown master,
// and the application code an old master reports.

#include "model/IDPMsg.h"

namespace vexa {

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

// The application code a master below protocol 6.00 reports in its
// identification reply, unscrambled ("" when it reports none).
std::string HeldApplicationCode(const TIDPMsg& reply);

} // namespace vexa
