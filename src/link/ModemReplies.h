#pragma once
// The result lines a modem answers its commands with.

#include <QString>

#include <cstdint>

namespace vexa {

enum class TModemReply { None, Ok, Connect, Busy, NoCarrier, NoDialtone, NoAnswer, Error };

// Reads one line (without its line end). For "CONNECT <rate>" rate is the rate
// given; a bare "CONNECT" leaves it 0.
TModemReply ParseModemReply(const QString& line, int32_t& rate);

} // namespace vexa
