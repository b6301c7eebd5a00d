// Appending with the auxiliary plug-ins' growth rule: where the processor and the
// histogram reader append to an Array themselves, a full array gains five slots
// (Array::Add alone grows by three).
#pragma once

#include "Arrays.h"

#include <type_traits>

namespace array_growth_detail {

// Reaches Array's protected Grow from outside the class: a pointer to the member,
// named through a derived class, may be applied to any Array of the same type.
template <typename T> struct GrowAccess : Array<T> {
    static void GrowTo(Array<T>& array, int capacity)
    {
        void (Array<T>::*grow)(int) = &GrowAccess::Grow;
        (array.*grow)(capacity);
    }
};

} // namespace array_growth_detail

template <typename T> void AddGrowingByFive(Array<T>& array, std::type_identity_t<T> item)
{
    if (array.Count() >= array.Capacity())
        array_growth_detail::GrowAccess<T>::GrowTo(array, array.Capacity() + 5);
    array.Add(item);
}
