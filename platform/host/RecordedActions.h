// Recorded actions: the events a run played, with the parameters the played plug-ins
// or commands handed back, kept as a JSON file that can be played again.
//   {"dozeridActions": 1, "steps": [{"event": "...", "descriptor": {...}}]}
// An event is written as its string identifier, or its four-character code.
#pragma once

#include "ActionValues.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct RecordedStep {
    std::string event;
    std::optional<ActionDescriptor> descriptor;
};

// Writes aside and renames, so an existing file is never left half-written.
void WriteRecordedActions(const std::string& path, const std::vector<RecordedStep>& steps);

// Throws std::runtime_error naming the file and the field at fault; a file without steps,
// which would replay nothing, is refused too.
std::vector<RecordedStep> ReadRecordedActions(const std::string& path);

} // namespace platform
