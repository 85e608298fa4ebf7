#pragma once
// The 39 channel kinds with their short and long names, the group captions of the
// module pages, the protocol message type of the older channel transfer, and the
// two orders in which kinds are listed: the display order (first part of a
// channel's sort key) and the order of the kind groups on a module page.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace vexa {

enum TChannelType : uint8_t {
    ctVIN, ctDIN, ctFIN, ctDAC, ctMAC, ctMDC, ctIAC, ctIDC, ctPID, ctCOUT,
    ctDOUT, ctEGAS, ctECNT, ctCMSG, ctFP, ctALRM, ctTMR, ctHCNT, ctDFIN, ctPWM,
    ctEPOS, ctJAIN, ctJGAS, ctPCNT, ctELD, ctILC, ctJDIN, ctJLIC, ctJDGN, ctSSC,
    ctMSC, ctIMSG, ctMEM, ctELOG, ctMDGN, ctJAOUT, ctJDOUT, ctSMSOUT, ctSMSIN,
    ctNone
};

inline constexpr size_t ChannelKindCount = 39;

extern const std::array<const char*, ChannelKindCount> ChannelKindAbbrevs;
extern const std::array<const char*, ChannelKindCount> ChannelKindNames;
// With the accelerator "&".
extern const std::array<const char*, ChannelKindCount> ChannelKindMenuCaptions;
extern const std::array<uint8_t, ChannelKindCount> ChannelKindFormIds;
// Kinds by display position, and kinds by position on a module page.
extern const std::array<uint8_t, ChannelKindCount> ChannelKindDisplayOrder;
extern const std::array<uint8_t, ChannelKindCount> ChannelKindPageOrder;
// The display position of each kind: ChannelKindDisplayOrder inverted.
extern const std::array<uint8_t, ChannelKindCount> ChannelKindDisplayPos;

// A set of channel kinds: bit k stands for kind k (40 bits are used, ctNone included).
using TChannelKindSet = uint64_t;

constexpr TChannelKindSet KindSet(std::initializer_list<TChannelType> kinds)
{
    TChannelKindSet set = 0;
    for (TChannelType kind : kinds)
        set |= TChannelKindSet{1} << kind;
    return set;
}

constexpr bool InKindSet(TChannelKindSet set, unsigned kind)
{
    return kind < 64 && (set >> kind & 1u) != 0;
}

} // namespace vexa
