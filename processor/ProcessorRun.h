// The processor's run: the script parameters it is played with, and the measurement and
// the filter play they ask for.
#pragma once

#include "ProcessorFunc.h"

#include <cstdint>
#include <memory>

namespace Norvane {

// The function the parameters describe; null without parameters, or when they name no
// known domain or (outside a store run) no known function.
std::unique_ptr<func> ReadScriptParams(PIActionDescriptor descriptor);

// Measures the domain (or takes the stored measurement when the function may), then
// stores it or plays the filter with the values read off the curves; the host's code.
int32_t DoFunction(func* f);

} // namespace Norvane
