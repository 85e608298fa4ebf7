/*
 * Builds the connection diagram of each module type at compile time from small builders and hands
 * it out by module type. Singles, Pairs, Fixed and Alarms each fill one TDiagramGroup from the
 * struct defaults. Pairs starts from Singles, and Alarms from Pairs, so each only adds its own
 * fields. Every type keeps its fixed cells, RET connector lists and groups in static constexpr
 * arrays that the spans point into, so the returned pointer and all its spans stay valid for the
 * program's life. ModuleDiagramOf is the lookup for callers and gives null where no table exists.
 */
#include "reports/ModuleDiagrams.h"

#include "model/ChannelKinds.h"
#include "model/ModuleTypes.h"

#include <array>

namespace vexa {

namespace {

// A channel-kind group of single cells.
constexpr TDiagramGroup Singles(TDiagramColumn column, int headingRow, int kind, int pinKind = -1,
                                char firstLetter = 'A')
{
    // Starting from the member defaults leaves heading null and cells empty. The group counts as a
    // kind group only because a kind of 0 or more is set.
    TDiagramGroup group;
    group.column = column;
    group.headingRow = headingRow;
    group.kind = kind;
    group.pinKind = pinKind;
    // Only Nuv's DAC group passes a letter other than 'A' ('X').
    group.firstLetter = firstLetter;
    return group;
}

// A channel-kind group of output pairs, with or without +RET and -RET rows.
constexpr TDiagramGroup Pairs(TDiagramColumn column, int headingRow, int kind,
                              std::span<const char* const> plusRet = {}, std::span<const char* const> minusRet = {})
{
    // Pair groups always keep pinKind -1, so their connectors come from their own kind's pins.
    TDiagramGroup group = Singles(column, headingRow, kind);
    group.pairs = true;
    // Every table here gives both RET lists together, with equal lengths: 6, 4 or 2 entries. The
    // empty defaults mean no RET rows.
    group.plusRet = plusRet;
    group.minusRet = minusRet;
    return group;
}

// kind stays -1, so IsKindGroup is false and the group is drawn from its heading and listed cells
// alone.
constexpr TDiagramGroup Fixed(TDiagramColumn column, int headingRow, const char* heading,
                              std::span<const TFixedCell> cells)
{
    TDiagramGroup group;
    group.column = column;
    group.headingRow = headingRow;
    group.heading = heading;
    group.cells = cells;
    return group;
}

// The alarm outputs of a master: one double cell on a connector of its own,
// looked up on module number 0.
constexpr TDiagramGroup Alarms(int headingRow, const char* connector)
{
    // Alarm outputs are always a right-column ALRM pair group without RET rows. The literal
    // connector replaces the pin table's text.
    TDiagramGroup group = Pairs(dcRight, headingRow, ctALRM);
    group.connector = connector;
    group.onModuleZero = true;
    return group;
}

// HVQ.
constexpr TFixedCell HvqPower[] = {{"-BAT", "C1:3"}, {"+BAT", "C1:6"}, {"+RTC", "C1:5"}};
constexpr TFixedCell HvqCan[] = {{"CAN-H", "C1:4"}, {"CAN-L", "C1:1"}};
constexpr TDiagramGroup HvqGroups[] = {
    Fixed(dcLeft, 1, "Power", HvqPower),
    Fixed(dcLeft, 6, "CAN", HvqCan),
    Alarms(1, "C1:2"),
};

// GJA.
constexpr TFixedCell GjaPower[] = {{"-BAT", "C1:14"},    {"+BAT-A", "C1:28"}, {"+BAT-B", "C1:29"},
                                   {"+BAT-C", "C1:42"},  {"-VREF", "C1:1"},   {"+VREF", "C1:15"},
                                   {"-BAT", "CAN1:1"},   {"+BAT", "CAN1:5"},  {"-BAT", "CAN2:1"},
                                   {"+BAT", "CAN2:5"}};
constexpr TFixedCell GjaCan1[] = {{"CAN-H", "CAN1:2"}, {"CAN-L", "CAN1:6"}, {"ADDR", "CAN1:3"}, {"ADDR", "CAN1:4"}};
constexpr TFixedCell GjaCan2[] = {{"CAN-H", "CAN2:2"}, {"CAN-L", "CAN2:6"}, {"ADDR", "CAN2:3"}, {"ADDR", "CAN2:4"}};
constexpr const char* GjaPlusRet[] = {"C1:22", "C1:23", "C1:24", "C1:25", "C1:26", "C1:27"};
constexpr const char* GjaMinusRet[] = {"C1:36", "C1:37", "C1:38", "C1:39", "C1:40", "C1:41"};
// Rows must not collide within a column. For example, Power's heading at 33 has ten cells on rows
// 34 to 43, leaving row 44 free before the CAN1 heading at 45. CAN1's four cells end on row 49,
// inside boxRows 51.
constexpr TDiagramGroup GjaGroups[] = {
    Singles(dcLeft, 1, ctVIN),
    Singles(dcLeft, 11, ctFIN),
    Fixed(dcLeft, 33, "Power", GjaPower),
    Fixed(dcLeft, 45, "CAN1", GjaCan1),
    Pairs(dcRight, 1, ctCOUT, GjaPlusRet, GjaMinusRet),
    Pairs(dcRight, 27, ctDOUT),
    Fixed(dcRight, 45, "CAN2", GjaCan2),
};

// GJE.
constexpr TFixedCell GjePower[] = {{"-BAT", "C1:14"}, {"+BAT-A", "C1:28"}, {"-VREF", "C1:1"}, {"+VREF", "C1:15"},
                                   {"-BAT", "CAN1:1"}, {"+BAT", "CAN1:5"},  {"-BAT", "CAN2:1"}, {"+BAT", "CAN2:5"}};
// The CAN cell lists of GJA are reused because their function and connector texts are the same for
// GJE.
constexpr TDiagramGroup GjeGroups[] = {
    Singles(dcLeft, 1, ctVIN),
    Singles(dcLeft, 13, ctDIN),
    Fixed(dcLeft, 31, "Power", GjePower),
    Fixed(dcLeft, 41, "CAN1", GjaCan1),
    Pairs(dcRight, 1, ctDOUT),
    Fixed(dcRight, 41, "CAN2", GjaCan2),
};

// Nuv.
constexpr TFixedCell NuvPower[] = {{"-BAT", "C1:1"},   {"+BAT", "C1:4"},  {"-BAT", "C1:2"},  {"+BAT", "C1:5"},
                                   {"-BAT", "C2:12"},  {"+BAT", "C2:9"},  {"-VREF", "C2:7"}, {"+VREF", "C2:8"}};
constexpr TFixedCell NuvCan[] = {{"CAN-H", "C1:6/12"}, {"CAN-L", "C1:3/9"}, {"ADDR-H", "C1:8"}, {"ADDR-L", "C1:7"}};
constexpr TDiagramGroup NuvGroups[] = {
    Singles(dcLeft, 1, ctVIN),
    Singles(dcLeft, 5, ctDIN),
    Singles(dcLeft, 17, ctDAC, -1, 'X'),
    Fixed(dcLeft, 22, "Power", NuvPower),
    Pairs(dcRight, 1, ctDOUT),
    Fixed(dcRight, 22, "CAN", NuvCan),
};

// GJA2.
constexpr TFixedCell Gja2Power[] = {{"+BAT", "C1:28"},   {"-BAT", "C1:15"},   {"+BAT2", "C1:42"},  {"-BAT2", "C1:29"},
                                    {"+VREF-A", "C1:2"}, {"-VREF-A", "C1:4"}, {"+VREF-B", "C1:5"}, {"-VREF-B", "C1:7"},
                                    {"+VREF-C", "C1:8"}, {"-VREF-C", "C1:10"}, {"+VREF-D", "C1:11"},
                                    {"-VREF-D", "C1:13"}};
constexpr TFixedCell Gja2Can[] = {{"CAN-H", "C1:16/27"}, {"CAN-L", "C1:30/41"}, {"ADDR-H", "C1:1"}, {"ADDR-L", "C1:14"}};
constexpr const char* Gja2PlusRet[] = {"C1:18", "C1:20", "C1:24", "C1:26"};
constexpr const char* Gja2MinusRet[] = {"C1:32", "C1:34", "C1:38", "C1:40"};
// The right-column CAN heading at 35 puts its four cells on rows 36 to 39, inside the box's 41
// rows.
constexpr TDiagramGroup Gja2Groups[] = {
    Singles(dcLeft, 1, ctVIN),
    Singles(dcLeft, 7, ctFIN),
    Fixed(dcLeft, 27, "Power", Gja2Power),
    Pairs(dcRight, 1, ctCOUT, Gja2PlusRet, Gja2MinusRet),
    Pairs(dcRight, 19, ctDOUT),
    Pairs(dcRight, 29, ctPWM),
    Fixed(dcRight, 35, "CAN", Gja2Can),
};

// WYK8: the connectors of all three input groups come from the VIN pins.
constexpr TFixedCell Wyk8Power[] = {{"-BAT", "C1:15"},   {"+BAT", "C1:28"},   {"-VREF-A", "C1:4"}, {"+VREF-A", "C1:2"},
                                    {"-VREF-B", "C1:13"}, {"+VREF-B", "C1:11"}, {"-BAT2", "C1:29"}, {"+BAT2", "C1:42"}};
constexpr TFixedCell Wyk8Serial[] = {
    {"RX", "C1:25"}, {"TX", "C1:26"}, {"DSR", "C1:39"}, {"RES", "C1:40"}, {"GND", "C1:38"}};
constexpr const char* Wyk8PlusRet[] = {"C1:18", "C1:20"};
constexpr const char* Wyk8MinusRet[] = {"C1:32", "C1:34"};
constexpr TDiagramGroup Wyk8Groups[] = {
    Singles(dcLeft, 1, ctVIN),
    Singles(dcLeft, 13, ctDIN, ctVIN),
    Singles(dcLeft, 25, ctFIN, ctVIN),
    Fixed(dcLeft, 32, "Power", Wyk8Power),
    Fixed(dcLeft, 42, "RS-232", Wyk8Serial),
    Alarms(1, "C1:37"),
    Pairs(dcRight, 5, ctCOUT, Wyk8PlusRet, Wyk8MinusRet),
    Pairs(dcRight, 15, ctDOUT),
    Pairs(dcRight, 29, ctPWM),
};

// WYK2.
constexpr TFixedCell Wyk2Power[] = {{"-BAT", "C1:9"}, {"+BAT", "C1:1"}, {"-VREF", "C1:15"}, {"+VREF", "C1:7"}};
constexpr TFixedCell Wyk2Serial[] = {{"RX", "C1:13"}, {"TX", "C1:5"}};
constexpr const char* Wyk2PlusRet[] = {"C1:2", "C1:10"};
constexpr const char* Wyk2MinusRet[] = {"C1:3", "C1:11"};
// COUT and PWM share one pair of RET lists, so both print the same +RET and -RET connectors.
constexpr TDiagramGroup Wyk2Groups[] = {
    Singles(dcLeft, 1, ctVIN),
    Singles(dcLeft, 5, ctDIN),
    Fixed(dcLeft, 10, "Power", Wyk2Power),
    Fixed(dcLeft, 16, "RS-232", Wyk2Serial),
    Pairs(dcRight, 1, ctCOUT, Wyk2PlusRet, Wyk2MinusRet),
    Pairs(dcRight, 11, ctPWM, Wyk2PlusRet, Wyk2MinusRet),
};

// GJF2 and HZ2.
constexpr TFixedCell Gjf2Power[] = {{"+BAT", "C1:28"},     {"-BAT", "C1:15"},     {"+BAT2", "C1:42"},
                                    {"-BAT2", "C1:29"},    {"+VREF-E.", "C1:10"}, {"-VREF-E.", "C1:11"},
                                    {"+VREF", "C1:12"},    {"-VREF", "C1:13"}};
constexpr TFixedCell Gjf2Can[] = {{"CAN-H", "C1:16/27"}, {"CAN-L", "C1:30/41"}, {"CAN2-H", "C1:26"},
                                  {"CAN2-L", "C1:40"},   {"ADDR-H", "C1:1"},    {"ADDR-L", "C1:14"}};
// The COUT RET lists of WYK8 are reused because the connector texts match.
constexpr TDiagramGroup Gjf2Groups[] = {
    Singles(dcLeft, 1, ctVIN),
    Singles(dcLeft, 13, ctFIN),
    Singles(dcLeft, 18, ctEPOS),
    Fixed(dcLeft, 34, "Power", Gjf2Power),
    Pairs(dcRight, 1, ctCOUT, Wyk8PlusRet, Wyk8MinusRet),
    Pairs(dcRight, 11, ctDOUT),
    Pairs(dcRight, 25, ctPWM),
    Singles(dcRight, 33, ctEGAS),
    Fixed(dcRight, 36, "CAN", Gjf2Can),
};

// Each diagram is given as box rows, then grey. HVQ's box spans rows 0 to 10 in grey 242; every
// other box uses 224.
constexpr TModuleDiagram HvqDiagram{10, 242, HvqGroups};
constexpr TModuleDiagram GjaDiagram{51, 224, GjaGroups};
constexpr TModuleDiagram GjeDiagram{47, 224, GjeGroups};
constexpr TModuleDiagram NuvDiagram{32, 224, NuvGroups};
constexpr TModuleDiagram Gja2Diagram{41, 224, Gja2Groups};
constexpr TModuleDiagram Wyk8Diagram{49, 224, Wyk8Groups};
constexpr TModuleDiagram Wyk2Diagram{22, 224, Wyk2Groups};
constexpr TModuleDiagram Gjf2Diagram{44, 224, Gjf2Groups};

} // namespace

// mtGJF2 and mtHZ2 fall through to one shared diagram. Any other type returns nullptr, so callers
// must check before reading groups.
const TModuleDiagram* ModuleDiagramOf(uint8_t moduleType)
{
    switch (moduleType) {
    case mtHVQ: return &HvqDiagram;
    case mtGJA: return &GjaDiagram;
    case mtGJE: return &GjeDiagram;
    case mtNuv: return &NuvDiagram;
    case mtGJA2: return &Gja2Diagram;
    case mtWYK8: return &Wyk8Diagram;
    case mtWYK2: return &Wyk2Diagram;
    case mtGJF2:
    case mtHZ2: return &Gjf2Diagram;
    default: return nullptr;
    }
}

} // namespace vexa
