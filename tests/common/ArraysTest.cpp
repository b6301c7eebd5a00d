/*
 * Exercises the array containers from Arrays.h: growth three slots at a time with spare slots
 * zeroed, reads outside the range answering zero or null, and insertion that shifts items or
 * leaves zeroed gaps. It also covers the owns flag and Clear's two flags, which decide whether
 * pointed-to items are deleted and whether storage is freed. Tracked records each destruction
 * through a shared counter so deletions can be counted, and InspectableArray reads raw slots.
 * Stack is checked for reverse order and for leaving its values alive.
 */
#include "Arrays.h"

#include <gtest/gtest.h>

namespace {

// Counts its destructions so ownership can be observed.
struct Tracked {
    // The counter must outlive the object, since the destructor increments it.
    explicit Tracked(int* deaths)
        : deaths(deaths)
    {
    }
    ~Tracked() { ++*deaths; }
    int* deaths;
};

// Exposes the slot storage to check the zero-fill invariant.
template <typename T> struct InspectableArray : PtrArray<T> {
    // Reads the inherited data directly; the index must stay below Capacity().
    T* Slot(int index) const { return this->data[index]; }
};

TEST(ArrayTest, GrowsInStepsOfThreeAndZeroesFreeSlots)
{
    InspectableArray<int> array;
    int values[7] = {};
    for (int& value : values)
        array.Add(&value);
    // Seven adds grow the capacity 3, 6, 9.
    EXPECT_EQ(array.Capacity(), 9);
    EXPECT_EQ(array.LastIndex(), 6);
    EXPECT_EQ(array.Slot(7), nullptr);
    EXPECT_EQ(array.Slot(8), nullptr);
    // The values are stack ints, so the array must not delete them.
    array.owns = false;
}

TEST(ArrayTest, OutOfRangeAccessAnswersNull)
{
    Array<double> values;
    EXPECT_EQ(values[0], 0.0) << "no storage yet";
    values.Add(2.5);
    values.Add(4.0);
    EXPECT_EQ(values[-1], 0.0);
    EXPECT_EQ(values[2], 0.0);
    EXPECT_EQ(values[1], 4.0);
    EXPECT_EQ(values.Count(), 2);
}

TEST(ArrayTest, InsertItemAtKeepsOrderAndLeavesGapsPastTheEnd)
{
    Array<int> values;
    values.InsertItemAt(10, 0);
    EXPECT_EQ(values.Count(), 1);
    values.Add(30);
    values.Add(40);
    values.InsertItemAt(20, 1); // full at three slots: grows first
    ASSERT_EQ(values.Count(), 4);
    EXPECT_EQ(values.Capacity(), 6);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(values[i], (i + 1) * 10);

    // Inserting at 8 with four items grows to 11 slots, three past the new index, and zeroes slots
    // 4 to 7.
    values.InsertItemAt(90, 8);
    EXPECT_EQ(values.LastIndex(), 8);
    EXPECT_EQ(values.Capacity(), 11);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(values[i], 0) << "gap slot " << i;
    EXPECT_EQ(values[8], 90);
}

TEST(PtrArrayTest, DestructionDeletesOnlyWhenOwning)
{
    int deaths = 0;
    {
        PtrArray<Tracked> owning;
        owning.Add(new Tracked(&deaths));
        owning.Add(nullptr);
        owning.Add(new Tracked(&deaths));
    }
    EXPECT_EQ(deaths, 2);

    deaths = 0;
    Tracked kept(&deaths);
    {
        PtrArray<Tracked> borrowing;
        borrowing.Add(&kept);
        borrowing.owns = false;
    }
    EXPECT_EQ(deaths, 0);
}

TEST(PtrArrayTest, ClearDeletesAndFreesIndependently)
{
    int deaths = 0;
    PtrArray<Tracked> array;
    for (int i = 0; i < 4; ++i)
        array.Add(new Tracked(&deaths));

    // The first flag frees storage, the second deletes items.
    array.Clear(false, true);
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Capacity(), 6) << "storage kept";

    Tracked survivor(&deaths);
    array.Add(&survivor);
    array.Clear(true, false);
    EXPECT_EQ(deaths, 4) << "elements not deleted";
    EXPECT_EQ(array.Capacity(), 0);
    EXPECT_EQ(array[0], nullptr);
}

TEST(StackTest, PopsInReverseOrderAndNeverOwnsValues)
{
    int deaths = 0;
    Tracked first(&deaths), second(&deaths);
    {
        Stack<Tracked*> stack;
        EXPECT_TRUE(stack.IsEmpty());
        EXPECT_EQ(stack.Pop(), nullptr);
        stack.Push(&first);
        stack.Push(&second);
        EXPECT_EQ(stack.Pop(), &second);
        stack.Push(&second);
        EXPECT_FALSE(stack.IsEmpty());
    }
    EXPECT_EQ(deaths, 0) << "values left on a destroyed stack stay alive";
}

} // namespace
