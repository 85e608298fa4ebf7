// The contents of the printed rows of the message, J1939 and SMS channels.
// Message texts and the channel names of messages and SMS are printed whole;
// where they are longer than their cell they are cut at its right border.

#include "reports/MessageRows.h"

#include "model/Channel.h"
#include "reports/ChannelReportParts.h"
#include "reports/ChannelRowPrinter.h"
#include "reports/PrintCanvas.h"
#include "reports/PrintValues.h"
#include "reports/TextReport.h"

namespace vexa {

namespace {

constexpr std::initializer_list<uint8_t> DigitalLists = {oltActivating, oltBlocking, oltLocking};
constexpr int LanguageCount = 2;
constexpr int TextRows = 3;
// Texts of CMSG and IMSG: rows 1-3 of language 1, rows 1-3 of language 2, the
// right texts of a CMSG in languages 1 and 2, then the function keys of an
// IMSG (F1-F3 of language 1, F1-F3 of language 2).
constexpr size_t RightTextIndex = 6;
constexpr size_t FKeyTextIndex = 8;
// Texts of SMSOUT and SMSIN.
constexpr size_t SmsOutTextIndex = 0, SmsOutPhoneIndex = 1;
constexpr int SmsInPhoneCount = 5;
constexpr size_t SmsInTextIndex = 5;

using Lines = std::vector<TCellLine>;

void FirstBlock(TRowPrinter& r, bool withUnit, int lines = 2)
{
    r.BeginBlock(lines);
    r.NameCell(withUnit);
}

const std::string& TextRow(const TChannel& c, int language, int row)
{
    return c.Texts[static_cast<size_t>(language * TextRows + row)];
}

// " " + the display name of the channel with that id, not shortened, or the
// literal for a missing channel.
std::string NameOrMissing(const TRowPrinter& r, TChannelId id, const std::string& missing)
{
    const TChannel* target = r.FindRef(id);
    return target ? " " + target->GetDisplayName() : missing;
}

// A cell (the rest of the block for percent 0) whose texts stand on its lines
// one by one, each cut at the cell's right border.
void TextCell(TRowPrinter& r, int percent, const std::vector<std::string>& texts)
{
    if (percent > 0)
        r.Cell(percent);
    else
        r.RestCell();
    for (size_t k = 0; k < texts.size(); ++k)
        r.ClippedLabel(static_cast<int>(k), texts[k], r.BlockBottom());
}

// Lines 1 to 3 of a language cell: the three text rows of a text-only
// message, else text row 1 and on line 3 the message's channel.
std::vector<std::string> LanguageLines(const TRowPrinter& r, const TChannel& c, int language)
{
    if (c.TextOnly)
        return {" " + TextRow(c, language, 0), " " + TextRow(c, language, 1), " " + TextRow(c, language, 2)};
    return {" " + TextRow(c, language, 0), {}, NameOrMissing(r, c.ChannelRef1, " -")};
}

const char* TextModeText(const TChannel& c) { return c.TextOnly ? " Text only" : " Text and channel"; }

// The cells of the two languages after an empty 25% cell.
void LanguageBlock(TRowPrinter& r, const std::vector<std::string> (&languages)[LanguageCount])
{
    r.Cell(25);
    TextCell(r, 38, languages[0]);
    TextCell(r, 0, languages[1]);
    r.EndBlock();
}

TCellLine Prio(const TChannel& c) { return {" Prio:", ByteValue(c.GetJ1939Priority())}; }
TCellLine Pgn(const TChannel& c) { return {" PGN:", UnsignedValue(c.GetJ1939PGN())}; }
TCellLine SourceAddress(const TChannel& c) { return {" SA:", ByteValue(c.GetJ1939SourceAddress())}; }
TCellLine TransRate(const TChannel& c) { return {" Trans. rate:", UnsignedValue(c.TxRate)}; }
TCellLine DataOffset(const TChannel& c) { return {" Data offset:", UnsignedValue(c.DataOffsetBits)}; }

// JAIN and JAOUT: 2 to the power of (length - 1) bytes in the standard
// format, else the length in bits. A code beyond 32 bits of a damaged file
// shows "?".
TCellLine DataLength(const TChannel& c)
{
    if (!c.J1939StdFormat)
        return {" Data length:", std::to_string(c.DataLengthBits) + " bit   "};
    if (c.DataLengthBits > 32)
        return {" Data length:", std::string(OutOfTableText) + ValueGap};
    return {" Data length:", J1939ByteLengthText(c.DataLengthBits) + " byte   "};
}

// JDIN and JDOUT: two bits in the standard format, else one.
TCellLine DigitalDataLength(const TChannel& c) { return {" Data length:", c.J1939StdFormat ? "2 bit   " : "1 bit   "}; }

std::string Input(const TRowPrinter& r, const TChannel& c) { return r.Operand(" Input: ", c.RegP, " Input: -", 20); }

bool HasTrigger(const TRowPrinter& r, const TChannel& c) { return r.FindRef(c.ChannelRef1) != nullptr; }

std::string Trigger(const TRowPrinter& r, const TChannel& c)
{
    return r.Ref(" Trig: ", c.ChannelRef1, " Trig: Transmit continuously", 20);
}

} // namespace

void PrintCmsg(TRowPrinter& r, const TChannel& c)
{
    FirstBlock(r, false);
    r.Cell(19, {{" Delay on:", IntValue(c.DelayOn)}, {" Delay off:", IntValue(c.DelayOff)}});
    r.Cell(19, {{TextModeText(c), {}}, {c.ShowAlways ? " Show always" : "", {}}});
    r.Cell(19, {{c.BoldText ? " Bold text" : "", {}}, {c.RightPart ? " Dual channels" : "", {}}});
    r.RestCell();
    r.EndBlock();

    r.BeginBlock(3);
    LanguageBlock(r, {LanguageLines(r, c, 0), LanguageLines(r, c, 1)});

    if (c.RightPart) {
        r.BeginBlock(2);
        const std::string right = NameOrMissing(r, c.ChannelRef2, " -");
        LanguageBlock(r, {{" " + c.Texts[RightTextIndex], right}, {" " + c.Texts[RightTextIndex + 1], right}});
    }
    r.ListsOfFirstState(DigitalLists);
}

void PrintImsg(TRowPrinter& r, const TChannel& c)
{
    FirstBlock(r, false);
    r.Cell(19, {{TextModeText(c), {}}, {c.BoldText ? " Bold text" : "", {}}});
    r.RestCell();
    r.EndBlock();

    std::vector<std::string> languages[LanguageCount];
    for (int language = 0; language < LanguageCount; ++language) {
        languages[language] = LanguageLines(r, c, language);
        const auto key = [&](int k) { return c.Texts[FKeyTextIndex + static_cast<size_t>(language * 3 + k)]; };
        languages[language].push_back(" F1=" + key(0) + ",  F2=" + key(1) + ",  F3=" + key(2));
    }
    r.BeginBlock(4);
    LanguageBlock(r, languages);
    r.ListsOfFirstState(DigitalLists);
}

void PrintJain(TRowPrinter& r, const TChannel& c)
{
    const TReportLocale& loc = r.Canvas().Locale();
    FirstBlock(r, true);
    r.Cell(20, {{" Error:", FixedValue(loc, c.ErrorValue)}, {" Sim:", SimulatedValue(loc, c)}});
    r.Cell(20, {{" Min:", UnsignedValue(c.MinBits)}, {" Max:", UnsignedValue(c.MaxBits)}});
    r.Cell(20, {{" Sc. min:", FixedValue(loc, c.ScaledMin)}, {" Sc. max:", FixedValue(loc, c.ScaledMax)}});
    r.RestCell({{" Al. low:", EnabledValue(loc, c.AlarmLowOn, c.AlarmLow)},
                {" Al. high:", EnabledValue(loc, c.AlarmHighOn, c.AlarmHigh)}});
    r.EndBlock();

    r.BeginBlock(2);
    r.Cell(25);
    r.Cell(20, {Prio(c), TransRate(c)});
    r.Cell(20, {Pgn(c), {" SPN:", UnsignedValue(c.Spn)}});
    r.Cell(20, {SourceAddress(c), DataLength(c)});
    r.RestCell({{}, DataOffset(c)});
}

void PrintJgas(TRowPrinter& r, const TChannel& c)
{
    const TReportLocale& loc = r.Canvas().Locale();
    FirstBlock(r, true);
    r.Cell(20, {{" Idle speed [RPM]:", FixedValue(loc, c.ScaledMin)}, {" Max speed [RPM]:", FixedValue(loc, c.ScaledMax)}});
    std::string command = r.Ref(" Cmd: ", c.ChannelRef2, " Cmd: None", 20);
    r.Cell(20, {{command, {}}, Prio(c)});
    r.Cell(20, {TransRate(c), Pgn(c)});
    r.RestCell({{}, SourceAddress(c)});
}

void PrintJdin(TRowPrinter& r, const TChannel& c)
{
    FirstBlock(r, false);
    r.Cell(20, {{" Sim: ", SimulatedStateValue(c)}});
    r.Cell(20, {Prio(c), TransRate(c)});
    r.Cell(20, {Pgn(c), DigitalDataLength(c)});
    r.RestCell({SourceAddress(c), DataOffset(c)});
}

void PrintJdgn(TRowPrinter& r, const TChannel& c)
{
    FirstBlock(r, false);
    r.Cell(19, {{" SPN: ", UnsignedValue(c.Spn)}});
    r.RestCell();
}

void PrintJaout(TRowPrinter& r, const TChannel& c)
{
    const TReportLocale& loc = r.Canvas().Locale();
    const bool trigger = HasTrigger(r, c);
    FirstBlock(r, false);
    std::string input = Input(r, c);
    r.Cell(20, {{input, {}}, {Trigger(r, c), {}}});
    r.Cell(20, {{" Min:", UnsignedValue(c.MinBits)}, {" Max:", UnsignedValue(c.MaxBits)}});
    r.Cell(20, {{" Sc. min:", FixedValue(loc, c.ScaledMin)}, {" Sc. max:", FixedValue(loc, c.ScaledMax)}});
    r.RestCell();
    r.EndBlock();

    r.BeginBlock(2);
    r.Cell(25);
    r.Cell(20, {Prio(c), trigger ? TCellLine{} : TransRate(c)});
    r.Cell(20, {Pgn(c)});
    r.Cell(20, {SourceAddress(c), DataLength(c)});
    r.RestCell({{}, DataOffset(c)});
}

void PrintJdout(TRowPrinter& r, const TChannel& c)
{
    const bool trigger = HasTrigger(r, c);
    FirstBlock(r, false);
    std::string input = Input(r, c);
    r.Cell(20, {{input, {}}, {Trigger(r, c), {}}});
    r.Cell(20, {Prio(c), trigger ? TCellLine{} : TransRate(c)});
    r.Cell(20, {Pgn(c), DigitalDataLength(c)});
    r.RestCell({SourceAddress(c), DataOffset(c)});
}

void PrintSmsOut(TRowPrinter& r, const TChannel& c)
{
    FirstBlock(r, false);
    r.Cell(19, {{" Phone:", c.Texts[SmsOutPhoneIndex] + ValueGap}});
    r.ClippedLabel(1, NameOrMissing(r, c.ChannelRef2, " No channel"), r.BlockBottom());
    r.RestCell({{}, {c.StoreValue ? " Store value" : "", {}}});
    // The message stays on its line: nothing of it below the baseline.
    r.ClippedLabel(0, " " + c.Texts[SmsOutTextIndex], r.Baseline(0));
    r.EndBlock();
    r.ListsOverStates(DigitalLists);
}

void PrintSmsIn(TRowPrinter& r, const TChannel& c)
{
    const TReportLocale& loc = r.Canvas().Locale();
    // The current-check flag of an SMSIN allows only the listed numbers.
    const bool listed = c.CurrentCheck;
    FirstBlock(r, false, listed ? SmsInPhoneCount : 2);
    if (listed) {
        r.Cell(19);
        for (int n = 0; n < SmsInPhoneCount; ++n)
            r.ClippedLabel(n, " " + c.Texts[static_cast<size_t>(n)], r.Baseline(SmsInPhoneCount));
    } else {
        r.Cell(19, {{" Any number allowed", {}}});
    }
    r.Cell(19, {{" Min:", FixedValue(loc, c.ScaledMin)}, {" Max:", FixedValue(loc, c.ScaledMax)}});
    r.RestCell({{" Value: " + loc.FixedText(c.SimValue) + "    Adjustable: " + loc.FixedText(c.AdjValue), {}}});
    r.ClippedLabel(1, " #SV#" + c.Texts[SmsInTextIndex] + "=<Value>", r.Baseline(1));
}

} // namespace vexa
