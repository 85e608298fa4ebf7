// The rules of the Function page's object lists, without widgets.

#include "editors/ObjectListRules.h"
#include "model/AnaObject.h"
#include "model/ChannelKinds.h"
#include "model/DigObject.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// A list of count analog or digital objects told apart by their input channel.
TObjectListEntry MakeList(uint8_t listType, int count, int firstMark)
{
    TObjectListEntry list;
    list.ListType = listType;
    for (int n = 0; n < count; ++n) {
        // The marks count up from firstMark, so MakeList(type, 3, 10) gives 10, 11 and 12. An
        // analog object takes its mark as InputChannel and a digital one as a channel Operand2.
        auto object = CreateObjectForList(listType);
        if (auto* ana = dynamic_cast<TAnaObject*>(object.get()))
            ana->InputChannel = firstMark + n;
        if (auto* dig = dynamic_cast<TDigObject*>(object.get()))
            dig->Operand2 = {TOperand::okChannel, firstMark + n};
        list.Objects.push_back(std::move(object));
    }
    return list;
}

// Reads each object's input channel in list order, so an expectation shows both the order and
// which objects moved.
std::vector<TChannelId> Marks(const TObjectListEntry& list)
{
    std::vector<TChannelId> marks;
    for (const auto& object : list.Objects)
        marks.push_back(ObjectInputChannel(*object));
    return marks;
}

// One drop: the list types of source and target, whether both are the same list, how many objects
// the target holds and whether the drop copies, with the verdict expected.
struct DropCase {
    const char* name;
    int sourceType;
    int targetType;
    bool sameList;
    int targetCount;
    bool copy;
    TObjectDrop expected;
};

class DropVerdictTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropVerdictTest, FollowsTheListRules)
{
    const DropCase& c = GetParam();
    EXPECT_EQ(ObjectDropVerdict(c.sourceType, c.targetType, c.sameList, c.targetCount, c.copy), c.expected);
}

// Analog to analog and digital to digital move, and a copying drop gives Copy. Mixing analog and
// digital is refused. A target of 8 objects refuses drops from another list and copies into itself
// but still lets its own objects be reordered. A math list is refused as a source.
INSTANTIATE_TEST_SUITE_P(
    Lists, DropVerdictTest,
    ::testing::Values(
        DropCase{"AnalogToAnalogMoves", oltControllingPos, oltLimitingNeg, false, 3, false, TObjectDrop::Move},
        DropCase{"CtrlCopies", oltActivating, oltBlocking, false, 3, true, TObjectDrop::Copy},
        DropCase{"DigitalToDigitalWithSevenMoves", oltLocking, oltActivating, false, 7, false, TObjectDrop::Move},
        DropCase{"AnalogToDigitalRefused", oltControllingPos, oltActivating, false, 0, false, TObjectDrop::Refused},
        DropCase{"DigitalToAnalogRefused", oltLocking, oltLimitingPos, false, 0, true, TObjectDrop::Refused},
        DropCase{"FullListRefusesAnotherList", oltActivating, oltBlocking, false, 8, false, TObjectDrop::Refused},
        DropCase{"FullListReordersWithinItself", oltBlocking, oltBlocking, true, 8, false, TObjectDrop::Move},
        DropCase{"FullListRefusesCtrlWithinItself", oltBlocking, oltBlocking, true, 8, true, TObjectDrop::Refused},
        DropCase{"MathListsRefused", oltAnaMath, oltControllingPos, false, 0, false, TObjectDrop::Refused}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST(ObjectDropTest, CtrlCopiesAndLeavesTheSource)
{
    TObjectListEntry source = MakeList(oltActivating, 3, 10);
    TObjectListEntry target = MakeList(oltBlocking, 2, 20);
    // A copy inserts a distinct new object at target index 0 and returns that index, and the
    // source keeps all three objects.
    EXPECT_EQ(DropObject(source, 1, target, 0, true), 0);
    EXPECT_EQ(Marks(source), (std::vector<TChannelId>{10, 11, 12}));
    EXPECT_EQ(Marks(target), (std::vector<TChannelId>{11, 20, 21}));
    EXPECT_NE(target.Objects[0].get(), source.Objects[1].get());
}

TEST(ObjectDropTest, MoveTakesTheObjectAlong)
{
    TObjectListEntry source = MakeList(oltControllingPos, 3, 10);
    TObjectListEntry target = MakeList(oltLimitingPos, 2, 20);
    const TBaseObject* moved = source.Objects[0].get();
    // A move hands over the same object: it leaves the source and lands at index 1 in the target.
    EXPECT_EQ(DropObject(source, 0, target, 1, false), 1);
    EXPECT_EQ(Marks(source), (std::vector<TChannelId>{11, 12}));
    EXPECT_EQ(Marks(target), (std::vector<TChannelId>{20, 10, 21}));
    EXPECT_EQ(target.Objects[1].get(), moved);
}

TEST(ObjectDropTest, BelowTheLastItemAppends)
{
    TObjectListEntry source = MakeList(oltActivating, 2, 10);
    TObjectListEntry target = MakeList(oltLocking, 2, 20);
    // Target index -1 appends, so the returned index is the old target size, 2.
    EXPECT_EQ(DropObject(source, 1, target, -1, false), 2);
    EXPECT_EQ(Marks(target), (std::vector<TChannelId>{20, 21, 11}));
}

TEST(ObjectDropTest, DraggedDownWithinOneListLandsAfterTheTarget)
{
    TObjectListEntry list = MakeList(oltActivating, 4, 10);
    // The first object dropped onto the third: the index was taken before it left.
    EXPECT_EQ(DropObject(list, 0, list, 2, false), 2);
    // Taking 10 out shifts 12 to index 1, and inserting at 2 then puts 10 just after 12.
    EXPECT_EQ(Marks(list), (std::vector<TChannelId>{11, 12, 10, 13}));
}

TEST(ObjectDropTest, DraggedUpWithinOneListLandsBeforeTheTarget)
{
    TObjectListEntry list = MakeList(oltActivating, 4, 10);
    // Dragged up, the target index needs no shift: 13 leaves index 3 and goes in at 1, before 11.
    EXPECT_EQ(DropObject(list, 3, list, 1, false), 1);
    EXPECT_EQ(Marks(list), (std::vector<TChannelId>{10, 13, 11, 12}));
}

TEST(ObjectDropTest, WithinAFullListBelowTheLastMovesToTheEnd)
{
    TObjectListEntry list = MakeList(oltBlocking, MaxObjectsPerList, 10);
    // A move within a full list keeps its size, and -1 puts the first object last, at
    // MaxObjectsPerList - 1.
    EXPECT_EQ(DropObject(list, 0, list, -1, false), MaxObjectsPerList - 1);
    EXPECT_EQ(list.Objects.size(), size_t(MaxObjectsPerList));
    EXPECT_EQ(Marks(list).back(), 10);
}

TEST(ObjectDropTest, NoSourceObjectDropsNothing)
{
    TObjectListEntry source = MakeList(oltActivating, 1, 10);
    TObjectListEntry target = MakeList(oltLocking, 1, 20);
    // Source index 5 lies past the only object, so -1 comes back and neither list changes.
    EXPECT_EQ(DropObject(source, 5, target, 0, false), -1);
    EXPECT_EQ(source.Objects.size(), 1u);
    EXPECT_EQ(target.Objects.size(), 1u);
}

TEST(NewObjectTest, MinusListsStartWithIn2AtMinusHundred)
{
    // In2 starts as the constant 25600, which is 100 x 256, for the plus lists and -25600 for the
    // minus lists.
    for (const auto& [type, in2] : {std::pair{oltControllingPos, 25600}, std::pair{oltLimitingPos, 25600},
                                    std::pair{oltControllingNeg, -25600}, std::pair{oltLimitingNeg, -25600}}) {
        auto object = NewObjectForList(type);
        auto* ana = dynamic_cast<TAnaObject*>(object.get());
        ASSERT_NE(ana, nullptr) << int(type);
        EXPECT_EQ(ana->In2.Kind, TValueRec::vkConstant) << int(type);
        EXPECT_EQ(ana->In2.Value, in2) << int(type);
    }
    // A blocking list gets a digital object.
    EXPECT_NE(dynamic_cast<TDigObject*>(NewObjectForList(oltBlocking).get()), nullptr);
}

TEST(TakeObjectOutTest, RemovesByIdentityNotPosition)
{
    TObjectListEntry list = MakeList(oltActivating, 3, 10);
    const TBaseObject* middle = list.Objects[1].get();
    // The object is found by pointer and ownership passes to the caller, while the objects that
    // remain keep their order.
    std::unique_ptr<TBaseObject> taken = TakeObjectOut(list, middle);
    EXPECT_EQ(taken.get(), middle);
    EXPECT_EQ(Marks(list), (std::vector<TChannelId>{10, 12}));
    // Taken out already: nothing more happens.
    EXPECT_EQ(TakeObjectOut(list, middle), nullptr);
    EXPECT_EQ(list.Objects.size(), 2u);
}

TEST(ObjectCommandsTest, EnablingFollowsListAndSelection)
{
    const TAnaObject ana;
    TDigObject digTrue;  // input "True", not a channel
    TDigObject digChannel;
    digChannel.Operand2 = {TOperand::okChannel, 7};
    TObjectCommands expected;

    // With nothing selected only the first flag, Add, is on. The third argument turns Paste on
    // while the list holds fewer than 8 objects.
    expected = {true, false, false, false, false, false, false};
    EXPECT_EQ(ObjectCommandsEnabled(0, nullptr, false), expected);
    expected.Paste = true;
    EXPECT_EQ(ObjectCommandsEnabled(7, nullptr, true), expected);
    // A full list takes neither Add nor Paste.
    expected = {false, true, true, true, true, false, true};
    // Selecting an object turns on the four flags after Add, and at 8 objects Add and Paste are
    // off.
    EXPECT_EQ(ObjectCommandsEnabled(8, &ana, true), expected);
    // A digital object goes to its input only when that is a channel.
    expected = {true, true, true, true, true, false, false};
    EXPECT_EQ(ObjectCommandsEnabled(2, &digTrue, false), expected);
    expected.Goto = true;
    EXPECT_EQ(ObjectCommandsEnabled(2, &digChannel, false), expected);
    // ObjectInputChannel returns a digital object's Operand2 only when it is a channel, and
    // NoChannelId otherwise.
    EXPECT_EQ(ObjectInputChannel(digChannel), 7);
    EXPECT_EQ(ObjectInputChannel(digTrue), NoChannelId);
}

TEST(ListLabelTest, ByKind)
{
    struct Row {
        uint8_t kind;
        const char* active;
        const char* lock;
        const char* block;
    };
    // Of these kinds only ECNT renames its first two lists, to Increasing and Decreasing. ECNT,
    // TMR, HCNT and MEM call the blocking list Resetting.
    for (const Row& row : {Row{ctECNT, "Increasing objects", "Decreasing objects", "Resetting objects"},
                           Row{ctTMR, "Activating objects", "Locking objects", "Resetting objects"},
                           Row{ctHCNT, "Activating objects", "Locking objects", "Resetting objects"},
                           Row{ctMEM, "Activating objects", "Locking objects", "Resetting objects"},
                           Row{ctIDC, "Activating objects", "Locking objects", "Blocking objects"},
                           Row{ctALRM, "Activating objects", "Locking objects", "Blocking objects"},
                           Row{ctDOUT, "Activating objects", "Locking objects", "Blocking objects"}}) {
        EXPECT_EQ(DigitalListLabel(row.kind, oltActivating), row.active) << ChannelKindAbbrevs[row.kind];
        EXPECT_EQ(DigitalListLabel(row.kind, oltLocking), row.lock) << ChannelKindAbbrevs[row.kind];
        EXPECT_EQ(DigitalListLabel(row.kind, oltBlocking), row.block) << ChannelKindAbbrevs[row.kind];
    }
}

TEST(ListLabelTest, CombineCaptionsAndModePictures)
{
    // Analog controlling lists combine by MaxOf and limiting lists by MinOf, whatever their sign,
    // while digital lists offer and / or.
    EXPECT_EQ(CombineCaptions(oltControllingPos), (std::array<std::string, 2>{"x", "MaxOf"}));
    EXPECT_EQ(CombineCaptions(oltControllingNeg), (std::array<std::string, 2>{"x", "MaxOf"}));
    EXPECT_EQ(CombineCaptions(oltLimitingPos), (std::array<std::string, 2>{"x", "MinOf"}));
    EXPECT_EQ(CombineCaptions(oltLimitingNeg), (std::array<std::string, 2>{"x", "MinOf"}));
    EXPECT_EQ(CombineCaptions(oltLocking), (std::array<std::string, 2>{"and", "or"}));
    EXPECT_EQ(CombineCaptions(oltActivating), (std::array<std::string, 2>{"and", "or"}));
    // The return mode picks RTZ or RT100 for a controlling or limiting list, and the undefined
    // mode has no picture.
    EXPECT_EQ(ModePictureName(aomFreeze, oltLimitingPos), "FREEZE");
    EXPECT_EQ(ModePictureName(aomReturn, oltControllingPos), "RTZ");
    EXPECT_EQ(ModePictureName(aomReturn, oltControllingNeg), "RTZ");
    EXPECT_EQ(ModePictureName(aomReturn, oltLimitingPos), "RT100");
    EXPECT_EQ(ModePictureName(aomReturn, oltLimitingNeg), "RT100");
    EXPECT_EQ(ModePictureName(aomDigital, oltControllingPos), "DIG");
    EXPECT_EQ(ModePictureName(aomUndefined, oltControllingPos), "");
}

TEST(LiveValuesTest, StatesAndKinds)
{
    // Reported states from -1 to 7 are valid, while -2, 8 and 254 are not.
    EXPECT_TRUE(IsReportedStateValid(-1));
    EXPECT_TRUE(IsReportedStateValid(0));
    EXPECT_TRUE(IsReportedStateValid(7));
    EXPECT_FALSE(IsReportedStateValid(8));
    EXPECT_FALSE(IsReportedStateValid(-2));
    EXPECT_FALSE(IsReportedStateValid(254));
    for (uint8_t kind : {ctMAC, ctMDC, ctIAC, ctIDC, ctCOUT, ctDOUT, ctEGAS, ctECNT, ctCMSG, ctALRM, ctTMR, ctHCNT,
                         ctPWM, ctSSC, ctMSC, ctIMSG, ctMEM, ctELOG, ctSMSOUT})
        EXPECT_TRUE(ShowsObjectValuesOfKind(kind)) << ChannelKindAbbrevs[kind];
    for (uint8_t kind : {ctVIN, ctDIN, ctFIN, ctPID, ctILC, ctJAIN, ctSMSIN})
        EXPECT_FALSE(ShowsObjectValuesOfKind(kind)) << ChannelKindAbbrevs[kind];
    // Two lists of two fit even though their marks differ, while two and three do not.
    const TObjectListEntry two = MakeList(oltActivating, 2, 0);
    const TObjectListEntry three = MakeList(oltActivating, 3, 0);
    EXPECT_TRUE(ObjectValuesFit(two, MakeList(oltActivating, 2, 5)));
    EXPECT_FALSE(ObjectValuesFit(two, three));
}

} // namespace
