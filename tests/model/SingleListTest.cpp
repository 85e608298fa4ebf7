/*
 * Checks the float list's sizing, zero filling, failure texts and revision counter. Capacity here
 * starts at 4096 and moves to 8192 when more room is needed, slots between an old count and a new
 * one read as zero, failing calls name the rejected value and keep the count, and every writing
 * call moves the revision while reads leave it alone.
 */
#include "model/Exceptions.h"
#include "model/SingleList.h"

#include "FailureText.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

using namespace vexa;

namespace {


TEST(SingleListTest, PutBeyondTheEndExtendsWithZeros)
{
    TSingleList list;
    list.Put(2, 7.5f);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Capacity(), 4096);
    EXPECT_EQ(list.Get(0), 0.0f);
    EXPECT_EQ(list.Get(1), 0.0f);
    EXPECT_EQ(list.Get(2), 7.5f);

    // Index 5000 needs 5001 slots, more than 4096, so capacity becomes 8192 and slots 3 to 4999
    // read as zero.
    list.Put(5000, 1.0f);
    EXPECT_EQ(list.Count(), 5001);
    EXPECT_EQ(list.Capacity(), 8192);
    EXPECT_EQ(list.Get(4999), 0.0f);
}

TEST(SingleListTest, ShrinkingAndGrowingAgainGivesZerosNotOldValues)
{
    TSingleList list;
    for (int i = 0; i < 10; ++i)
        list.Put(i, static_cast<float>(i + 1));
    list.SetCount(2);
    // Slots 2 to 9 held 3 to 10 before the shrink; growing back shows zeros, not those values.
    list.SetCount(5);
    EXPECT_EQ(list.Get(1), 2.0f);
    EXPECT_EQ(list.Get(2), 0.0f);
    EXPECT_EQ(list.Get(4), 0.0f);
    // Putting past count 5 also zero-fills slots 5 to 7.
    list.Put(8, 3.0f);
    EXPECT_EQ(list.Get(6), 0.0f);
}

TEST(SingleListTest, FailuresNameTheirValue)
{
    TSingleList list;
    list.Put(0, 1.0f);
    // 0x8000000 is 134217728; the message gives the value in decimal, and that size is refused
    // both as a count and as a capacity.
    const struct {
        std::function<void()> action;
        const char* message;
    } cases[] = {
        {[&] { list.Get(1); }, "SListIndexError: 1"},
        {[&] { list.Get(-1); }, "SListIndexError: -1"},
        {[&] { list.Put(-3, 0); }, "SListIndexError: -3"},
        {[&] { list.SetCount(-1); }, "SListCountError: -1"},
        {[&] { list.SetCount(0x8000000); }, "SListCountError: 134217728"},
        {[&] { list.SetCapacity(0); }, "SListCapacityError: 0"},
        {[&] { list.SetCapacity(0x8000000); }, "SListCapacityError: 134217728"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureText<Exception>(c.action), c.message);
    // None of the failing calls changed the single entry put above.
    EXPECT_EQ(list.Count(), 1);
}

TEST(SingleListTest, ClearAndExpand)
{
    TSingleList list;
    list.Expand();
    EXPECT_EQ(list.Capacity(), 4096);
    list.Expand(); // not full: no growth
    EXPECT_EQ(list.Capacity(), 4096);
    list.SetCount(4096);
    // Once the count equals the capacity, Expand takes 4096 to 8192.
    list.Expand();
    EXPECT_EQ(list.Capacity(), 8192);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Clear drops the storage as well as the entries.
    EXPECT_EQ(list.Capacity(), 0);
}

TEST(SingleListTest, EveryChangeMovesTheRevisionAndReadingDoesNot)
{
    TSingleList list;
    list.Put(3, 1.0f);
    // Cases run in order on one list. Storing the same value or the same count still counts as a
    // change, and the writable Data() overload counts as one because the caller can write through
    // its pointer; std::as_const picks the read-only overload, which does not.
    const struct {
        const char* name;
        std::function<void()> action;
        bool changes;
    } cases[] = {
        {"Get", [&] { list.Get(1); }, false},
        {"const Data", [&] { std::as_const(list).Data(); }, false},
        {"Count and Capacity", [&] { (void)(list.Count() + list.Capacity()); }, false},
        {"Put of a value inside", [&] { list.Put(1, 2.0f); }, true},
        {"Put of the same value", [&] { list.Put(1, 2.0f); }, true},
        {"Put beyond the end", [&] { list.Put(10, 2.0f); }, true},
        {"SetCount smaller", [&] { list.SetCount(5); }, true},
        {"SetCount of the same count", [&] { list.SetCount(5); }, true},
        {"SetCapacity", [&] { list.SetCapacity(8192); }, true},
        {"Expand", [&] { list.Expand(); }, true},
        {"Grow", [&] { list.Grow(); }, true},
        {"writable Data", [&] { list.Data(); }, true},
        {"Clear", [&] { list.Clear(); }, true},
    };
    for (const auto& c : cases) {
        const uint64_t before = list.Revision();
        c.action();
        EXPECT_EQ(list.Revision() != before, c.changes) << c.name;
    }
}

TEST(SingleListTest, NoTwoListsShareARevision)
{
    // A list made in the place of another never passes for it.
    std::optional<TSingleList> list(std::in_place);
    const uint64_t first = list->Revision();
    // emplace destroys the list and builds a new one in the same storage, which still gets a
    // revision of its own.
    list.emplace();
    EXPECT_NE(list->Revision(), first);
    TSingleList other;
    EXPECT_NE(other.Revision(), list->Revision());
}

} // namespace
