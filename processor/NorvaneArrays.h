// The owned arrays as the processor plug-in uses them: the shared templates, inside
// the plug-in's namespace.
#pragma once

#include "ArrayGrowth.h"
#include "Arrays.h"

namespace Norvane {

using ::AddGrowingByFive;
using ::Array;
using ::PtrArray;

} // namespace Norvane
