// Building the descriptor a run of the effects engine is played with from the command
// line: the batch (or the request to take it from a batch set or the last choice), the
// run options, the new size and the mask.
#pragma once

#include "ActionValues.h"
#include "CommandLine.h"
#include "EngineKeys.h"

// With --dialog, only the effect to preselect (when one is named). Throws UsageError for
// options that do not fit together or cannot be read.
platform::ActionDescriptor ApplyRequest(const CommandLine& line);

// A request that only lists the registry.
platform::ActionDescriptor ListRequest();
