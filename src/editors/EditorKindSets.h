#pragma once
// The kind sets of the channel editor's pickers and operand lists.

#include "model/ChannelKinds.h"

namespace vexa {

inline constexpr TChannelKindSet AnalogKinds =
    KindSet({ctVIN, ctFIN, ctDAC, ctMAC, ctIAC, ctPID, ctCOUT, ctEGAS, ctECNT, ctFP, ctTMR, ctHCNT, ctPWM, ctEPOS,
             ctJAIN, ctJGAS, ctELD, ctILC, ctJDGN, ctMEM, ctMDGN, ctJAOUT, ctSMSIN});

inline constexpr TChannelKindSet DigitalKinds =
    KindSet({ctDIN, ctMDC, ctIDC, ctDOUT, ctCMSG, ctALRM, ctJDIN, ctJLIC, ctELOG, ctJDOUT, ctSMSOUT});

// Every one of the 39 kinds.
inline constexpr TChannelKindSet AllKinds = (TChannelKindSet{1} << ChannelKindCount) - 1;

// The channels a value-or-channel field may take its value from.
inline constexpr TChannelKindSet ParameterKinds = KindSet({ctMAC, ctFP, ctSMSIN});

inline constexpr TChannelKindSet ILCInputKinds =
    KindSet({ctVIN, ctFIN, ctDAC, ctMAC, ctIAC, ctPID, ctCOUT, ctEGAS, ctPWM, ctEPOS, ctJAIN, ctJGAS, ctELD, ctILC,
             ctMEM, ctMDGN});

inline constexpr TChannelKindSet J1939OutputInputKinds = AnalogKinds | KindSet({ctSSC, ctMSC, ctIMSG});

} // namespace vexa
