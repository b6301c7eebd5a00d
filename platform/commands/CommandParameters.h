// The declared parameters of the platform's commands (see Parameters.h): each command's own,
// by its event, and those of the objects inside their descriptors, by the object's class.
#pragma once

#include "Parameters.h"

namespace platform {

// The parameter sets of the filters and adjustments.
const std::vector<ParameterSet>& PixelParameterSets();

// The parameter sets of the structural commands: their numbers, flags, texts and paths. What a
// command acts on (its references), the classes of its objects and its enumerations are read
// where they choose what the command does.
const std::vector<ParameterSet>& StructureParameterSets();

// The set of owner; throws std::logic_error when none is declared.
const ParameterSet& ParametersOf(uint32_t owner);

} // namespace platform
