// GIMP's file chooser for the recording the replay plays, in the plug-in's own process: the
// engine's dialog and its toolkit stay in the child process.
#pragma once

#include <optional>
#include <string>

namespace gimpplugin {

// The file the user chose; nullopt when the chooser was cancelled.
std::optional<std::string> ChooseRecording(const std::optional<std::string>& lastFile);

} // namespace gimpplugin
