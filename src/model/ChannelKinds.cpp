/*
 * Holds the per-kind lookup tables, each indexed by the TChannelType value and holding
 * ChannelKindCount entries. Short names, long names, menu captions and form message ids are plain
 * parallel arrays. The display order lists kind values by their listing position, and its inverse,
 * ChannelKindDisplayPos, is computed from it at compile time, so the two always agree. The page
 * order is a separate permutation.
 */
#include "model/ChannelKinds.h"

namespace vexa {

// Entries follow the enum order, so the entry at index 9 ("COUT") belongs to ctCOUT. Inserting a
// kind means inserting at the same index in every table.
const std::array<const char*, ChannelKindCount> ChannelKindAbbrevs = {
    "VIN",  "DIN",  "FIN",  "DAC",  "MAC",  "MDC",   "IAC",   "IDC",    "PID",   "COUT",
    "DOUT", "EGAS", "ECNT", "CMSG", "FP",   "ALRM",  "TMR",   "HCNT",   "DFIN",  "PWM",
    "EPOS", "JAIN", "JGAS", "PCNT", "ELD",  "ILC",   "JDIN",  "JLIC",   "JDGN",  "SSC",
    "MSC",  "IMSG", "MEM",  "ELOG", "MDGN", "JAOUT", "JDOUT", "SMSOUT", "SMSIN",
};

const std::array<const char*, ChannelKindCount> ChannelKindNames = {
    "Voltage in",
    "Digital in",
    "Frequency in",
    "Directional analog",
    "Math, analog",
    "Math, digital",
    "Internal analog",
    "Internal digital",
    "PID",
    "Current out",
    "Digital out",
    "E-Gas out",
    "Event counter",
    "Conditional message",
    "Function parameter",
    "Alarm out",
    "Timer",
    "Hour counter",
    "Directional frequency in",
    "PWM out",
    "E-Gas position",
    "J1939 analog in",
    "J1939 throttle out",
    "Pulse counter in",
    "Engine load",
    "Integrating limiting",
    "J1939 digital in",
    "J1939 lamp indicator",
    "J1939 diagnostic",
    "State selection",
    "Mode selection",
    "Interactive message",
    "Memorizing",
    "Event log",
    "Module diagnostic",
    "J1939 analog out",
    "J1939 digital out",
    "SMS output",
    "SMS Input",
};

const std::array<const char*, ChannelKindCount> ChannelKindMenuCaptions = {
    "V&oltage in",
    "&Digital in",
    "Fre&quency in",
    "Di&rectional analog",
    "Math, &analog",
    "Ma&th, digital",
    "&Internal analog",
    "I&nternal digital",
    "PI&D",
    "&Current out",
    "Di&gital out",
    "E-Gas o&ut",
    "Eve&nt counter",
    "Con&ditional message",
    "F&unction parameter",
    "&Alarm out",
    "&Timer",
    "Ho&ur counter",
    "&Directional frequency in",
    "&PWM out",
    "E-G&as position",
    "J&1939 analog in",
    "J19&39 throttle out",
    "&Pulse counter in",
    "Engine &load",
    "Integrating &limiting",
    "J1&939 digital in",
    "J1939 lamp indica&tor",
    "J1939 &diagnostic",
    "State se&lection",
    "Mo&de selection",
    "I&nteractive message",
    "Memori&zing",
    "Event l&og",
    "Module di&agnostic",
    "J1939 &analog out",
    "J1939 digital &out",
    "SMS o&utput",
    "SMS inpu&t",
};

// The kinds added after the older channel transfer share one message type.
const std::array<uint8_t, ChannelKindCount> ChannelKindFormIds = {
    46, 47, 48, 60, 49, 50, 51, 52, 53, 54,
    55, 56, 57, 58, 59, 61, 62, 63, 64, 65,
    70, 75, 77, 69, 73, 74, 76, 78, 79, 200,
    200, 200, 200, 200, 200, 200, 200, 200, 200,
};

namespace {

// Each entry is a kind value, and its index is the listing position: DFIN (18) comes right after
// FIN at position 3. Each of the 39 kinds appears exactly once.
constexpr std::array<uint8_t, ChannelKindCount> DisplayOrder = {
    0, 1, 2, 18, 23, 3, 20, 14, 21, 26, 34, 28, 27, 38, 24, 4, 5, 6, 7, 8,
    12, 16, 17, 25, 29, 30, 9, 19, 10, 13, 31, 11, 22, 15, 33, 32, 35, 36, 37,
};

constexpr std::array<uint8_t, ChannelKindCount> Inverted(const std::array<uint8_t, ChannelKindCount>& order)
{
    // positions[order[i]] = i. For example, order[3] = 18 gives positions[18] = 3. Because the
    // order holds each kind once, every position is written.
    std::array<uint8_t, ChannelKindCount> positions{};
    for (size_t i = 0; i < ChannelKindCount; ++i)
        positions[order[i]] = static_cast<uint8_t>(i);
    return positions;
}

} // namespace

const std::array<uint8_t, ChannelKindCount> ChannelKindDisplayOrder = DisplayOrder;
// constinit forces the inverse to be computed at compile time, so it is ready before any dynamic
// initializer reads it.
constinit const std::array<uint8_t, ChannelKindCount> ChannelKindDisplayPos = Inverted(DisplayOrder);

// Matches the display order up to MDC; after that it moves PID (8) and ILC (25) up, directly
// behind MDC.
const std::array<uint8_t, ChannelKindCount> ChannelKindPageOrder = {
    0, 1, 2, 18, 23, 3, 20, 14, 21, 26, 34, 28, 27, 38, 24, 4, 5, 8, 25, 6,
    7, 12, 16, 17, 29, 30, 9, 19, 10, 13, 31, 11, 22, 15, 33, 32, 35, 36, 37,
};

} // namespace vexa
