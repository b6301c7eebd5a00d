/*
 * Discovers plug-ins from declaration files in one folder and opens their libraries with dlopen.
 * LoadPlugins sorts the declaration paths and reads each with ReadDeclaration. If a loaded plug-in
 * already answers the same event, loading is skipped; otherwise Load resolves PluginMain and asks
 * automation plug-ins whether they agree to load. Each declaration yields one Plugin in the
 * result, whatever its state, and UnloadPlugins closes opened libraries in reverse order.
 */
#include "PluginLoader.h"

#include "Host.h"
#include "Terminology.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>

namespace platform {

namespace {

namespace fs = std::filesystem;
constexpr const char* kDeclarationSuffix = ".plugin.json";

bool IsDeclaration(const fs::path& path)
{
    const std::string name = path.filename().string();
    // The strict length test leaves out a file named only by the suffix.
    return name.size() > std::strlen(kDeclarationSuffix) && name.ends_with(kDeclarationSuffix);
}

// Reads the declaration; false with plugin.problem set when it is not usable.
bool ReadDeclaration(const fs::path& path, Plugin& plugin)
{
    // The file name serves as the name until the declaration's own is read, so a failed parse
    // still reports under some name.
    plugin.declarationPath = path.string();
    plugin.name = path.filename().string();
    nlohmann::json json;
    try {
        std::ifstream in(path);
        json = nlohmann::json::parse(in);
        plugin.name = json.at("name").get<std::string>();
        const std::string kind = json.at("kind").get<std::string>();
        if (kind != "automation" && kind != "filter")
            throw std::runtime_error("\"kind\" must be \"automation\" or \"filter\"");
        plugin.kind = kind == "filter" ? PluginKind::Filter : PluginKind::Automation;
        plugin.eventName = json.at("event").get<std::string>();
        plugin.menu = json.value("menu", "");
        plugin.modules = json.value("modules", std::vector<std::string> {});
        const std::string library = json.at("library").get<std::string>();
        // The library lives beside its declaration.
        if (library.empty() || fs::path(library).has_parent_path())
            throw std::runtime_error("\"library\" must be a file name in the same folder");
        // For example "x.so" declared in plugins/a.plugin.json becomes plugins/x.so, while
        // "lib/x.so" or "../x.so" is refused above.
        plugin.libraryPath = (path.parent_path() / library).string();
    } catch (const std::exception& error) {
        // Parse errors, missing keys, wrong value types and the rules thrown above all end here
        // with the same prefix.
        plugin.problem = std::string("bad declaration ") + path.string() + ": " + error.what();
        return false;
    }
    if (plugin.eventName.empty()) {
        plugin.problem = "bad declaration " + path.string() + ": \"event\" is empty";
        return false;
    }
    return true;
}

// Opens the library and asks an automation plug-in whether it agrees to load.
void Load(Plugin& plugin, Host& host)
{
    // On each early return the state stays Failed, its default; the handle is kept even when
    // PluginMain is missing, so UnloadPlugins still closes it.
    plugin.library = dlopen(plugin.libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (plugin.library == nullptr) {
        plugin.problem = std::string("cannot load ") + plugin.libraryPath + ": " + dlerror();
        return;
    }
    void* entry = dlsym(plugin.library, "PluginMain");
    if (entry == nullptr) {
        plugin.problem = plugin.libraryPath + " has no PluginMain";
        return;
    }
    // Filter plug-ins count as loaded without being called.
    if (plugin.kind == PluginKind::Filter) {
        plugin.filterEntry = reinterpret_cast<PIFilterEntry>(entry);
        plugin.state = Plugin::State::Loaded;
        return;
    }
    plugin.automationEntry = reinterpret_cast<PIAutomationEntry>(entry);
    PSActionsPlugInMessage message {host.BasicSuite(), plugin.Ref(), nullptr};
    // Ref is this Plugin's address, which stays valid because each Plugin lives on the heap behind
    // a unique_ptr.
    const int32_t answer = plugin.automationEntry(kSPAccessCaller, kSPAccessReloadSelector, &message);
    if (answer != 0) {
        plugin.state = Plugin::State::Refused;
        plugin.problem = "refused to load on this host (code " + std::to_string(answer) + ")";
        return;
    }
    plugin.state = Plugin::State::Loaded;
}

} // namespace

std::vector<std::unique_ptr<Plugin>> LoadPlugins(const std::string& folder, Host& host)
{
    std::vector<fs::path> declarations;
    std::error_code error;
    // The error_code overload does not throw; if the folder cannot be opened the loop runs zero
    // times and error is checked after it.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && IsDeclaration(entry.path()))
            declarations.push_back(entry.path());
    }
    if (error)
        throw std::runtime_error("cannot read the plug-ins folder " + folder + ": " + error.message());
    // Sorting fixes the order, so the first declaration by path wins a shared event.
    std::sort(declarations.begin(), declarations.end());

    std::vector<std::unique_ptr<Plugin>> plugins;
    for (const fs::path& path : declarations) {
        auto plugin = std::make_unique<Plugin>();
        if (ReadDeclaration(path, *plugin)) {
            plugin->event = StringIDToTypeID(plugin->eventName);
            const auto taken = std::find_if(plugins.begin(), plugins.end(), [&](const auto& other) {
                // Only loaded plug-ins claim an event, so a refused or failed one does not block a
                // later declaration for the same event.
                return other->state == Plugin::State::Loaded && other->event == plugin->event;
            });
            if (taken != plugins.end())
                plugin->problem = "its event \"" + plugin->eventName + "\" is already answered by \""
                    + (*taken)->name + "\"";
            else
                Load(*plugin, host);
        }
        // Plug-ins with a bad declaration or a taken event are kept too, in state Failed with
        // their problem set.
        plugins.push_back(std::move(plugin));
    }
    return plugins;
}

void UnloadPlugins(std::vector<std::unique_ptr<Plugin>>& plugins)
{
    for (auto plugin = plugins.rbegin(); plugin != plugins.rend(); ++plugin) {
        if ((*plugin)->library != nullptr)
            dlclose((*plugin)->library);
    }
    plugins.clear();
}

} // namespace platform
