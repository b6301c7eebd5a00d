// What a procedure keeps in GIMP's session between its runs: the recording of its last run,
// which Filters > Repeat plays again and whose effect the dialog opens on next time.
#pragma once

#include "Procedures.h"

#include <optional>
#include <string>

namespace gimpplugin {

std::optional<std::string> LastRecording(const Procedure& procedure);
void KeepLastRecording(const Procedure& procedure, const std::string& recording);

// The recording file the replay last played, to offer it again.
std::optional<std::string> LastRecordingFile(const Procedure& procedure);
void KeepLastRecordingFile(const Procedure& procedure, const std::string& path);

} // namespace gimpplugin
