// Finding plug-ins: each declaration file "*.plugin.json" of a folder names a shared
// object beside it, its kind, display name, event and menu:
//   {"name": "...", "kind": "automation" | "filter", "event": "...", "library": "x.so", "menu": "...",
//    "modules": ["..."]}
// ("modules": the effect modules a module plug-in carries, so that a module can be started by name).
#pragma once

#include "Plugin.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Host;

// Every declared plug-in, loaded or with the reason it is not: its declaration is bad,
// its library does not load, or it refuses to load on this host. Throws when the folder
// cannot be read.
std::vector<std::unique_ptr<Plugin>> LoadPlugins(const std::string& folder, Host& host);

void UnloadPlugins(std::vector<std::unique_ptr<Plugin>>& plugins);

} // namespace platform
