/*
 * Turns a channel's object lists into text report lines. A list heading comes from ListHeadings by
 * list type, with overrides for some counter, timer and memory kinds, and a suffix chosen by the
 * combine flag. WriteObjectListReport writes that heading and then one line per object; the math
 * lists instead get lettered steps and no heading. WriteStateLists calls it for the given list
 * types of one state. WriteFunctionBlock does so for state 0 alone, or for every state of a
 * multi-state channel after the state selection line.
 */
#include "reports/ObjectListReport.h"

#include "model/AnaObject.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/ObjectList.h"
#include "reports/TextReport.h"

#include <array>

namespace vexa {

namespace {

struct TListHeading {
    const char* heading;
    const char* combined;    // suffix with the combine flag set
    const char* separate;    // suffix with it clear
};

// Indexed by list type, so the row order must follow the list-type numbering: the four analog
// controlling and limiting lists first, then the three digital ones.
constexpr std::array<TListHeading, 7> ListHeadings = {{
    {"  Controlling objects (+)", " (MaxOf)", " (x)"},
    {"  Limiting objects (+)", " (MinOf)", " (x)"},
    {"  Controlling objects (-)", " (MaxOf)", " (x)"},
    {"  Limiting objects (-)", " (MinOf)", " (x)"},
    {"  Activating objects", " (or)", " (and)"},
    {"  Blocking objects", " (or)", " (and)"},
    {"  Locking objects", " (or)", " (and)"},
}};

// The list type must already be within ListHeadings, which ObjectListHeading checks. ECNT renames
// its activating and locking lists; ECNT, TMR, HCNT and MEM rename their blocking list to
// resetting.
const char* HeadingOf(uint8_t channelKind, uint8_t listType)
{
    if (channelKind == ctECNT && listType == oltActivating)
        return "  Increasing objects";
    if (channelKind == ctECNT && listType == oltLocking)
        return "  Decreasing objects";
    if (listType == oltBlocking && (channelKind == ctECNT || channelKind == ctTMR || channelKind == ctHCNT ||
                                    channelKind == ctMEM))
        return "  Resetting objects";
    return ListHeadings[listType].heading;
}

// The suffix of an analog object's mode: in the controlling lists return means
// back to zero, in the limiting lists back to 100.
const char* ModeSuffix(uint8_t listType, TAnaObjectMode mode)
{
    if (mode == aomFreeze)
        return " (Freeze)";
    if (mode == aomReturn)
        return listType == oltControllingPos || listType == oltControllingNeg ? " (Return to zero)"
                                                                              : " (Return to 100)";
    return "";
}

} // namespace

std::string ObjectListHeading(uint8_t channelKind, uint8_t listType, uint8_t combine)
{
    // A list type past the table gives an empty heading rather than an out-of-range read.
    if (listType >= ListHeadings.size())
        return {};
    const TListHeading& heading = ListHeadings[listType];
    return std::string(HeadingOf(channelKind, listType)) + (combine != 0 ? heading.combined : heading.separate);
}

std::string MathStepLetter(size_t index)
{
    // As the steps' own descriptions letter them: from "A" to the end of printable ASCII.
    if (index > static_cast<size_t>('~' - 'A'))
        return OutOfTableText;
    return std::string(1, static_cast<char>('A' + index));
}

void WriteObjectListReport(const TChannel& channel, const TObjectListEntry& entry, TTextReport& report)
{
    const TChannelOwner* appl = channel.GetApplInfo();
    const std::string& separator = report.Locale().DecimalSeparator();
    // Math lists get no heading, and their objects are written as lettered steps instead of
    // indented lines.
    const bool math = entry.ListType == oltAnaMath || entry.ListType == oltDigMath;
    if (!math)
        report.Line(ObjectListHeading(channel.Kind, entry.ListType, entry.Combine));
    for (size_t i = 0; i < entry.Objects.size(); ++i) {
        const TBaseObject& object = *entry.Objects[i];
        if (math) {
            report.Line("  " + MathStepLetter(i) + ": " + object.GetDescription(appl, separator));
            continue;
        }
        std::string line = "    " + object.GetDescription(appl, separator);
        // Only the controlling and limiting lists, the first rows of ListHeadings, carry a mode
        // suffix, and only for analog objects.
        if (entry.ListType <= oltLimitingNeg)
            if (const auto* analog = dynamic_cast<const TAnaObject*>(&object))
                line += ModeSuffix(entry.ListType, GetAnaObjectMode(*analog, appl));
        report.Line(line);
    }
}

void WriteStateLists(const TChannel& channel, int state, std::initializer_list<uint8_t> listTypes,
                     TTextReport& report)
{
    for (uint8_t listType : listTypes)
        WriteObjectListReport(channel, channel.List(state, listType), report);
}

void WriteFunctionBlock(const TChannel& channel, std::initializer_list<uint8_t> listTypes, TTextReport& report)
{
    // Without state selection only state 0 is written, under an unnumbered heading.
    if (!channel.MultiState) {
        report.Line("Function:");
        WriteStateLists(channel, 0, listTypes, report);
        return;
    }
    report.Ref("  State selection channel=", channel.GetApplInfo(), channel.ChannelRef2);
    // Each state is written under "Function n:", numbered from 0.
    for (int state = 0; state < ChannelStateCount; ++state) {
        report.Line("Function " + std::to_string(state) + ":");
        WriteStateLists(channel, state, listTypes, report);
    }
}

} // namespace vexa
