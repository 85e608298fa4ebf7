// What the object editors offer and store, without widgets: operand entries
// per input kind, the operand an entry stands for, the resets when the input
// changes class, constants, captions and the analog object's change test.

#include "editors/objects/AnaObjectRules.h"
#include "editors/objects/DigObjectRules.h"
#include "editors/objects/ObjectEditorTexts.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "model/ObjectList.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vexa;

namespace {

// Builds the id of a channel of the given kind and number on HVQ module 0.
TChannelId Id(uint8_t kind, unsigned number = 0) { return MakeChannelId(kind, mtHVQ, 0, number); }

// One row of the entry table: the editor entry chosen for an input class, with the operand kind
// and value it must store.
struct EntryCase {
    TDigInputClass inputClass;
    int entry;
    uint8_t kind;
    int32_t value;
};

} // namespace

TEST(DigObjectRules, EntriesStoreTheirOperand)
{
    const TChannelId channel = Id(ctVIN, 4);
    // State selections, mode selections and message channels store entry n as the digital constant
    // n times 256, so entry 3 is 768 and entry 8 is 2048. A digital input stores entries 0 and 1
    // as the constants 0 and 1. Each class puts its Error entry right after its constants. The
    // entries further down stand for the channel passed in.
    const EntryCase cases[] = {
        {TDigInputClass::StateSelection, 0, TOperand::okDigitalConstant, 0},
        {TDigInputClass::StateSelection, 3, TOperand::okDigitalConstant, 768},
        {TDigInputClass::StateSelection, 8, TOperand::okDigitalConstant, 2048},
        {TDigInputClass::StateSelection, 9, TOperand::okErrorFlag, 0},
        {TDigInputClass::StateSelection, 11, TOperand::okChannel, channel},
        {TDigInputClass::MessageChannel, 2, TOperand::okDigitalConstant, 512},
        {TDigInputClass::MessageChannel, 6, TOperand::okErrorFlag, 0},
        {TDigInputClass::ModeSelection, 3, TOperand::okDigitalConstant, 768},
        {TDigInputClass::ModeSelection, 4, TOperand::okErrorFlag, 0},
        {TDigInputClass::Digital, 0, TOperand::okDigitalConstant, 0},
        {TDigInputClass::Digital, 1, TOperand::okDigitalConstant, 1},
        {TDigInputClass::Digital, 2, TOperand::okErrorFlag, 0},
        {TDigInputClass::Digital, 4, TOperand::okChannel, channel},
        {TDigInputClass::Other, 0, TOperand::okErrorFlag, 0},
        {TDigInputClass::Other, 2, TOperand::okChannel, channel},
    };
    for (const EntryCase& c : cases) {
        const TOperand operand = DigOperandFromEntry(c.inputClass, c.entry, channel);
        EXPECT_EQ(operand.Kind, c.kind) << "entry " << c.entry;
        EXPECT_EQ(operand.Value, c.value) << "entry " << c.entry;
        // The way back from operand to entry is checked only for entries that are not channels.
        if (c.kind != TOperand::okChannel) {
            EXPECT_EQ(DigOperandEntryOf(operand, c.inputClass), c.entry);
        }
    }
    // A heading among the channels stores no channel.
    EXPECT_EQ(DigOperandFromEntry(TDigInputClass::Other, 1, NoChannelId).Value, NoChannelId);
}

TEST(DigObjectRules, FixedEntriesByInputKind)
{
    // SSC lists ten fixed entries, as many as StateSelection's constants 0 to 8 plus Error at 9.
    TChannel ssc(ctSSC);
    const auto sscEntries = DigOperandFixedEntries(ssc);
    ASSERT_EQ(sscEntries.size(), 10u);
    EXPECT_EQ(sscEntries.front(), "0: None");
    EXPECT_EQ(sscEntries.back(), "Error");

    TChannel msc(ctMSC);
    EXPECT_EQ(DigOperandFixedEntries(msc),
              (std::vector<std::string>{"Mode 1", "Mode 2", "Mode 3", "Mode 4", "Error"}));

    TChannel imsg(ctIMSG);
    const auto imsgEntries = DigOperandFixedEntries(imsg);
    ASSERT_EQ(imsgEntries.size(), 7u);
    EXPECT_EQ(imsgEntries[0], "Inactive");
    EXPECT_EQ(imsgEntries[1], "Active");
    EXPECT_EQ(imsgEntries[2].rfind("F1: ", 0), 0u);
    EXPECT_EQ(imsgEntries[5], "ESC");

    TChannel din(ctDIN);
    // DIN takes its false and true texts from the channel itself and follows them with Error,
    // while VIN offers only Error.
    EXPECT_EQ(DigOperandFixedEntries(din),
              (std::vector<std::string>{din.GetFalseText(), din.GetTrueText(), "Error"}));
    TChannel vin(ctVIN);
    EXPECT_EQ(DigOperandFixedEntries(vin), std::vector<std::string>{"Error"});

    // Digital inputs allow only = and <>. Other inputs add < and >, and state selections also get
    // four operators.
    EXPECT_EQ(DigOperatorTexts(TDigInputClass::Digital), (std::vector<std::string>{"=", "<>"}));
    EXPECT_EQ(DigOperatorTexts(TDigInputClass::Other), (std::vector<std::string>{"=", "<>", "<", ">"}));
    EXPECT_EQ(DigOperatorTexts(TDigInputClass::StateSelection).size(), 4u);
}

TEST(DigObjectRules, InputClassChangesResetOperatorAndOperand)
{
    struct Case {
        TOperand previousInput;
        TChannelId next;
        uint8_t op;
        TOperand operand;
    };
    const TOperand someConstant{TOperand::okConstant, 500};
    const Case cases[] = {
        // "True" to a digital channel: "=" and the true state.
        {{TOperand::okDigitalConstant, 1}, Id(ctDIN), coEqual, {TOperand::okDigitalConstant, 1}},
        // Digital to analog: "=" and the constant 0.00.
        {{TOperand::okChannel, Id(ctDIN)}, Id(ctVIN), coEqual, {TOperand::okConstant, 0}},
        // Analog to analog: both stay.
        {{TOperand::okChannel, Id(ctVIN)}, Id(ctFIN), coGreater, someConstant},
        // To a state selection: "=" and the digital constant 0.
        {{TOperand::okChannel, Id(ctVIN)}, Id(ctSSC), coEqual, {TOperand::okDigitalConstant, 0}},
        // Between the state-like kinds: both stay.
        {{TOperand::okChannel, Id(ctSSC)}, Id(ctMSC), coGreater, someConstant},
        // A missing channel before counts as no kind at all.
        {{TOperand::okChannel, NoChannelId}, Id(ctVIN), coGreater, someConstant},
    };
    for (const Case& c : cases) {
        // Every case starts from operator coGreater and operand someConstant, so a row that
        // expects both of them means nothing was reset. Operand2 always ends up as the new
        // channel.
        TDigObject object;
        object.Operand2 = c.previousInput;
        object.Operator2 = coGreater;
        object.Operand3 = someConstant;
        ChangeDigInput(object, c.next);
        EXPECT_EQ(object.Operand2, (TOperand{TOperand::okChannel, c.next}));
        EXPECT_EQ(object.Operator2, c.op);
        EXPECT_EQ(object.Operand3, c.operand);
    }
}

TEST(DigObjectRules, OperatorsAnInputAllows)
{
    TDigObject object;
    object.Operator2 = coLess;
    // coLess stays for an Other input but falls back to coEqual for a digital one, and coNone
    // becomes coEqual as well.
    NormaliseDigOperator(object, TDigInputClass::Other);
    EXPECT_EQ(object.Operator2, coLess);
    NormaliseDigOperator(object, TDigInputClass::Digital);
    EXPECT_EQ(object.Operator2, coEqual);
    object.Operator2 = coNone;
    NormaliseDigOperator(object, TDigInputClass::Other);
    EXPECT_EQ(object.Operator2, coEqual);
}

TEST(DigObjectRules, ConstantsAreCheckedLikeAnalogValues)
{
    // The first string is the decimal separator: "2,5" is refused under point but read as 2.5
    // under german, and german still accepts the point.
    const TDecimalNotation point{".", ","};
    const TDecimalNotation german{",", "."};
    struct Case {
        const char* text;
        const TDecimalNotation& notation;
        std::optional<int32_t> shown;
        bool valid;
        int32_t value;
        const char* message;
    };
    // Valid values are stored in 1/256 steps within -32000.00 to 32000.00: 1.5 gives 384, -0.5
    // gives -128, 2.5 gives 640 and 32000 gives 8192000. 32000.01 is out of range, and the message
    // prints the limits with the notation's separator.
    const Case cases[] = {
        {"", point, std::nullopt, false, 0, "'' is not a valid floating point value"},
        {"abc", point, std::nullopt, false, 0, "'abc' is not a valid floating point value"},
        {"32000.01", point, std::nullopt, false, 0,
         "Operand is out of range. Must be within the range -32000.00 - 32000.00."},
        {"-32000.01", point, std::nullopt, false, 0,
         "Operand is out of range. Must be within the range -32000.00 - 32000.00."},
        {"32000", point, std::nullopt, true, 32000 * 256, ""},
        {"1.5", point, std::nullopt, true, 384, ""},
        {"-0.5", point, std::nullopt, true, -128, ""},
        {"2,5", point, std::nullopt, false, 0, "'2,5' is not a valid floating point value"},
        // The user's decimal separator, and the point as well.
        {"2,5", german, std::nullopt, true, 640, ""},
        {"2.5", german, std::nullopt, true, 640, ""},
        {"32000,01", german, std::nullopt, false, 0,
         "Operand is out of range. Must be within the range -32000,00 - 32000,00."},
        // The text shown for a stored 234.375 keeps it; typed, it is 234.38.
        {"234,38", german, 60000, true, 60000, ""},
        {"234.38", point, 60000, true, 60000, ""},
        {"234,38", german, std::nullopt, true, 60001, ""},
        {"234,38", german, 60001, true, 60001, ""},
    };
    for (const Case& c : cases) {
        // shown is the stored value the field displayed. 60000 / 256 = 234.375 shows as 234.38,
        // and reading that text back keeps 60000. Without it, 234.38 x 256 = 60001.28 gives 60001.
        const TDigConstantVerdict verdict = ReadDigConstant(c.text, c.shown, OperandCaption, c.notation);
        EXPECT_EQ(verdict.valid, c.valid) << c.text;
        EXPECT_EQ(verdict.message, c.message) << c.text;
        if (c.valid) {
            EXPECT_EQ(verdict.value, c.value) << c.text;
        }
    }
}

TEST(DigObjectRules, ErrorFlagOnlyWithEqualOrNotEqual)
{
    TDigObject object;
    object.Operand3 = {TOperand::okErrorFlag, 0};
    object.Operator2 = coLess;
    // A message comes back only when Operand3 is the error flag and the operator is neither = nor
    // <>, whatever the operator is otherwise.
    EXPECT_EQ(ErrorFlagOperatorMessage(object),
              "You can only use operators \"=\" and \"<>\" when you are using the \"Error\" flag.");
    object.Operator2 = coNotEqual;
    EXPECT_FALSE(ErrorFlagOperatorMessage(object));
    object.Operand3 = {TOperand::okConstant, 0};
    object.Operator2 = coGreater;
    EXPECT_FALSE(ErrorFlagOperatorMessage(object));
}

TEST(DigObjectRules, CaptionsByListTypeAndKind)
{
    struct Case {
        uint8_t listType;
        uint8_t kind;
        const char* caption;
    };
    // ECNT names its lists Increasing, Resetting and Decreasing. TMR, HCNT and MEM rename only the
    // blocking list, to Resetting. DOUT keeps Activating, Blocking and Locking. An analog list
    // type gets no digital caption.
    const Case cases[] = {
        {oltActivating, ctDOUT, "Activating object"}, {oltActivating, ctECNT, "Increasing object"},
        {oltBlocking, ctDOUT, "Blocking object"},     {oltBlocking, ctECNT, "Resetting object"},
        {oltBlocking, ctTMR, "Resetting object"},     {oltBlocking, ctHCNT, "Resetting object"},
        {oltBlocking, ctMEM, "Resetting object"},     {oltLocking, ctDOUT, "Locking object"},
        {oltLocking, ctECNT, "Decreasing object"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigObjectCaption(c.listType, c.kind), c.caption);
    EXPECT_FALSE(DigObjectCaption(oltControllingPos, ctDOUT));
}

TEST(AnaObjectRules, CaptionsAndPictures)
{
    EXPECT_EQ(AnaObjectCaption(oltControllingPos), "Controlling object +");
    EXPECT_EQ(AnaObjectCaption(oltLimitingPos), "Limiting object +");
    EXPECT_EQ(AnaObjectCaption(oltControllingNeg), "Controlling object -");
    EXPECT_EQ(AnaObjectCaption(oltLimitingNeg), "Limiting object -");
    EXPECT_EQ(AnaReturnCaption(oltControllingNeg), "&Return to zero");
    EXPECT_EQ(AnaReturnCaption(oltLimitingPos), "&Return to 100");
    // The first flag picks the DIG picture, and otherwise the second picks FREEZE. With neither
    // flag, a controlling list gets RTZ and a limiting one RT100.
    EXPECT_EQ(AnaCurvePictureName(true, true, oltControllingPos), "LDIGEN");
    EXPECT_EQ(AnaCurvePictureName(false, true, oltLimitingNeg), "LFREEZEEN");
    EXPECT_EQ(AnaCurvePictureName(false, false, oltControllingNeg), "LRTZEN");
    EXPECT_EQ(AnaCurvePictureName(false, false, oltLimitingNeg), "LRT100EN");
}

TEST(AnaObjectRules, ChangeTestAgainstTheObject)
{
    TAnaObject object;
    object.InputChannel = Id(ctDIN);
    object.In1 = {TValueRec::vkConstant, 7};
    // Fields read straight from the object compare as unchanged.
    TAnaObjectFields fields = AnaObjectFieldsOf(object);
    EXPECT_FALSE(AnaObjectFieldsChange(fields, object, false));
    // For a digital input the fixed points and the range behaviour do not count.
    fields.In1 = {TValueRec::vkConstant, 0};
    fields.In2 = {TValueRec::vkConstant, 1};
    fields.Freeze = !object.Freeze;
    // With the third argument true, changes to In1, In2 and Freeze are not counted; with false
    // they are.
    EXPECT_FALSE(AnaObjectFieldsChange(fields, object, true));
    EXPECT_TRUE(AnaObjectFieldsChange(fields, object, false));
    // Out2 moves by 256, one whole unit, and counts as a change in both modes.
    fields.Out2 = {TValueRec::vkConstant, object.Out2.Value + 256};
    EXPECT_TRUE(AnaObjectFieldsChange(fields, object, true));
    // Writing the fields back and reading them again yields the same fields.
    WriteAnaObjectFields(object, fields);
    EXPECT_EQ(AnaObjectFieldsOf(object), fields);
}

TEST(ObjectEditorTexts, WrongUnit)
{
    EXPECT_EQ(WrongUnitText("Speed [rpm]", "bar"), "\"Speed [rpm]\" has wrong unit. It should be [bar].");
    // Units are compared without regard to case. An empty unit differs from a set one, but two
    // empty units match.
    EXPECT_FALSE(UnitsDiffer("bar", "BAR"));
    EXPECT_TRUE(UnitsDiffer("", "bar"));
    EXPECT_TRUE(UnitsDiffer("bar", "kPa"));
    EXPECT_FALSE(UnitsDiffer("", ""));
}
