/*
 * Three parallel tables, each indexed by module type, describe the module pages. Page i of a type
 * carries the caption ModulePageCaptions[type][i] and shows the channel kinds in
 * ModulePageKinds[type][i]. The single set in ModulePageLeftKinds decides, for every page of that
 * type, which of its kinds go to the left column. A row's position is the type value it is looked
 * up by, and the rows of all three tables must stay in the same order. HZ2 has no captions and no
 * kinds, so it gets no pages.
 */
#include "model/ModulePages.h"

namespace vexa {

// A page can have a caption but no kinds: HVB's "&GUI" page pairs with an empty kind set.
const std::array<std::array<const char*, ModulePageSlots>, ModuleTypeCount> ModulePageCaptions = {{
    {"F&P", "Ms&gs", "&Calc", "&Other", ""},               // HVQ
    {"&I/O", "&GUI", "&Calc", "&Other", "&J1939"},         // HVB
    {"All channels", "", "", "", ""},                      // GJA
    {"All channels", "", "", "", ""},                      // GJE
    {"All channels", "", "", "", ""},                      // Nuv
    {"All channels", "", "", "", ""},                      // GJA2
    {"All channels", "", "", "", ""},                      // GJH
    {"&I/O", "Ca&lc", "&J1939", "Othe&r", ""},             // WYK8
    {"&Physical I/O", "&J1939", "", "", ""},               // GJF2
    {"", "", "", "", ""},                                  // HZ2
    {"All channels", "", "", "", ""},                      // WYK2
}};

// 0 is a set with no kinds. A kind may appear on only one page of a type; for example, ctMDGN sits
// on HVQ's fourth page.
const std::array<std::array<TChannelKindSet, ModulePageSlots>, ModuleTypeCount> ModulePageKinds = {{
    // HVQ
    {KindSet({ctFP}),
     KindSet({ctCMSG, ctALRM, ctIMSG, ctSMSOUT, ctSMSIN}),
     KindSet({ctMAC, ctMDC, ctIAC, ctIDC, ctPID, ctILC}),
     KindSet({ctECNT, ctTMR, ctHCNT, ctSSC, ctMSC, ctMEM, ctELOG, ctMDGN}),
     0},
    // HVB
    {KindSet({ctVIN, ctDIN, ctFIN, ctCOUT, ctDOUT, ctPWM}),
     0,
     KindSet({ctMAC, ctMDC, ctIAC, ctIDC, ctPID, ctILC}),
     KindSet({ctECNT, ctFP, ctTMR, ctHCNT, ctSSC, ctMSC, ctMEM, ctELOG, ctMDGN}),
     KindSet({ctJAIN, ctJGAS, ctJDIN, ctJLIC, ctJDGN})},
    // GJA
    {KindSet({ctVIN, ctFIN, ctCOUT, ctDOUT, ctMDGN}), 0, 0, 0, 0},
    // GJE
    {KindSet({ctVIN, ctDIN, ctDOUT, ctMDGN}), 0, 0, 0, 0},
    // Nuv
    {KindSet({ctVIN, ctDIN, ctDAC, ctDOUT, ctMDGN}), 0, 0, 0, 0},
    // GJA2
    {KindSet({ctVIN, ctFIN, ctCOUT, ctDOUT, ctPWM, ctMDGN}), 0, 0, 0, 0},
    // GJH
    {KindSet({ctVIN, ctDIN}), 0, 0, 0, 0},
    // WYK8
    {KindSet({ctVIN, ctDIN, ctFIN, ctCOUT, ctDOUT, ctPWM}),
     KindSet({ctMAC, ctMDC, ctIAC, ctIDC, ctPID, ctILC}),
     KindSet({ctJAIN, ctJGAS, ctJDIN, ctJLIC, ctJDGN, ctJAOUT, ctJDOUT}),
     KindSet({ctECNT, ctFP, ctALRM, ctTMR, ctHCNT, ctSSC, ctMSC, ctMEM, ctELOG, ctMDGN, ctSMSOUT, ctSMSIN}),
     0},
    // GJF2
    {KindSet({ctVIN, ctFIN, ctCOUT, ctDOUT, ctEGAS, ctPWM, ctEPOS, ctELD, ctMDGN}),
     KindSet({ctJAIN, ctJGAS, ctJDIN, ctJLIC, ctJDGN, ctJAOUT, ctJDOUT}),
     0, 0, 0},
    // HZ2
    {0, 0, 0, 0, 0},
    // WYK2
    {KindSet({ctVIN, ctDIN, ctMAC, ctIDC, ctPID, ctCOUT, ctFP, ctTMR, ctPWM, ctILC, ctMDGN}), 0, 0, 0, 0},
}};

// The set only matters for kinds that appear on one of the type's pages. On WYK8's second page,
// for example, ctMAC, ctMDC, ctPID and ctILC go left, while ctIAC and ctIDC, which are not in the
// set, go right.
const std::array<TChannelKindSet, ModuleTypeCount> ModulePageLeftKinds = {
    // HVQ
    KindSet({ctMAC, ctMDC, ctPID, ctECNT, ctCMSG, ctFP, ctTMR, ctHCNT, ctEPOS, ctILC, ctMDGN, ctSMSIN}),
    // HVB
    KindSet({ctVIN, ctDIN, ctFIN, ctMAC, ctMDC, ctPID, ctECNT, ctFP, ctTMR, ctHCNT, ctEPOS, ctJAIN, ctILC, ctJDIN,
             ctMDGN}),
    // GJA
    KindSet({ctVIN, ctFIN, ctMDGN}),
    // GJE
    KindSet({ctVIN, ctDIN, ctMDGN}),
    // Nuv
    KindSet({ctVIN, ctDIN, ctDAC, ctMDGN}),
    // GJA2
    KindSet({ctVIN, ctFIN, ctMDGN}),
    // GJH
    KindSet({ctVIN, ctDIN}),
    // WYK8
    KindSet({ctVIN, ctDIN, ctFIN, ctMAC, ctMDC, ctPID, ctFP, ctJAIN, ctILC, ctJDIN, ctJDGN, ctELOG, ctMDGN, ctSMSIN}),
    // GJF2
    KindSet({ctVIN, ctFIN, ctEPOS, ctJAIN, ctELD, ctJDIN, ctJDGN, ctMDGN}),
    // HZ2
    0,
    // WYK2
    KindSet({ctVIN, ctDIN, ctIDC, ctFP, ctMDGN}),
};

} // namespace vexa
