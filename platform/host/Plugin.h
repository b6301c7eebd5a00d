// A plug-in the platform found in its plug-ins folder: its declaration, its library and
// whether it agreed to load.
#pragma once

#include "PISDK.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class PluginKind { Automation, Filter };

struct Plugin {
    // From the declaration file beside the library.
    std::string name;
    PluginKind kind = PluginKind::Automation;
    std::string eventName; // string identifier of the event it answers
    std::string menu;
    std::vector<std::string> modules; // the effect modules a module plug-in carries
    std::string libraryPath;
    std::string declarationPath;

    uint32_t event = 0;
    void* library = nullptr;
    PIAutomationEntry automationEntry = nullptr;
    PIFilterEntry filterEntry = nullptr;

    enum class State { Loaded, Refused, Failed } state = State::Failed;
    std::string problem; // why it is not loaded

    SPPluginRef Ref() { return reinterpret_cast<SPPluginRef>(this); }
    static Plugin* FromRef(SPPluginRef ref) { return reinterpret_cast<Plugin*>(ref); }
};

} // namespace platform
