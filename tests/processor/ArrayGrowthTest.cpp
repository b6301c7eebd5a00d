// Appending with a growth of five slots, as the processor and the histogram reader do.
#include "NorvaneArrays.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// These checks prove the Norvane templates are the very types named without the namespace.
static_assert(std::is_same_v<Norvane::Array<double>, Array<double>>, "one template serves every plug-in");
static_assert(std::is_same_v<Norvane::PtrArray<int>, PtrArray<int>>);

struct Base {
    // A virtual destructor lets a Derived be deleted through a Base pointer.
    virtual ~Base() = default;
    int id = 0;
};
struct Derived : Base { };

TEST(ArrayGrowthTest, GrowsByFiveSlotsWhenFull)
{
    struct Case {
        int added;
        int capacity;
    };
    // Capacity is the count rounded up to a multiple of five: 1 and 5 give 5, 6 gives 10, 11 gives
    // 15.
    for (const Case& c : {Case {1, 5}, Case {5, 5}, Case {6, 10}, Case {11, 15}}) {
        Norvane::Array<int> values;
        for (int i = 0; i < c.added; ++i)
            Norvane::AddGrowingByFive(values, i * 10);
        EXPECT_EQ(values.Capacity(), c.capacity) << c.added << " added";
        ASSERT_EQ(values.Count(), c.added);
        for (int i = 0; i < c.added; ++i)
            EXPECT_EQ(values[i], i * 10);
        EXPECT_EQ(values[c.added], 0) << "the free slots hold zero";
    }
}

TEST(ArrayGrowthTest, OwnedArraysTakePointersToDerivedElements)
{
    // A Derived pointer is stored in an array of Base pointers; the first add gives five slots.
    auto* element = new Derived;
    {
        Norvane::PtrArray<Base> owned;
        Norvane::AddGrowingByFive(owned, element);
        EXPECT_EQ(owned[0], element);
        EXPECT_EQ(owned.Capacity(), 5);
    }
}

} // namespace
