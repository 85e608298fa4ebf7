#pragma once
// The groups of lines that several channel kinds share in the text report:
// the current-output lines, the two message forms and the J1939 lines.

#include <string>

namespace vexa {

class TChannel;
class TTextReport;

// COUT and PWM: dither (an odd COUT reports the dither it shares with its even
// partner, without taking it over), check, BWL window, auto mode, the modes
// with their adjustable copies and the twelve limits.
void WriteCurrentOutputLines(const TChannel& channel, TTextReport& report);

// CMSG: the left text, bar graph and channel and the right part.
void WriteLeftRightMessageLines(const TChannel& channel, TTextReport& report);
// IMSG: one text and one channel.
void WriteSingleMessageLines(const TChannel& channel, TTextReport& report);

enum class TJ1939DataLines { OffsetAndLength, BitOffsetOnly };
// "J1939:", priority, PGN, source address, formatting, the data lines, the
// transmission rate and, withSpn, the SPN.
void WriteJ1939Lines(const TChannel& channel, TJ1939DataLines dataLines, bool withSpn, TTextReport& report);

// The byte length of the standard formatting: 2 to the power of (code - 1),
// "0" for code 0 and "?" for a code above 32.
std::string J1939ByteLengthText(uint32_t lengthCode);

} // namespace vexa
