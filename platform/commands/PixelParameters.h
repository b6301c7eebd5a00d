// The declared parameters of the filters and adjustments (see Parameters.h).
#pragma once

#include "Parameters.h"

namespace platform {

// Every parameter set of the filters and adjustments: the commands' own, by event, and those
// of the objects inside their descriptors, by class.
const std::vector<ParameterSet>& PixelParameterSets();

// The set of owner; throws std::logic_error when none is declared.
const ParameterSet& PixelParameters(uint32_t owner);

} // namespace platform
