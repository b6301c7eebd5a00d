/*
 * Gives each test a fresh folder of symbolic links to the built plug-ins, loads them into the
 * fixture's host and points sSPBasic at the host's basic suite; the destructor undoes these steps
 * in reverse. Open, Play and Registered pass straight through to the host. CountPlays swaps a
 * plug-in's entry point for a counting one that forwards to the saved original. The counters and
 * saved entries are file-level globals, one pair per plug-in kind, so only one filter and one
 * automation plug-in can be counted at a time, and a later call replaces them.
 */
#include "AuxiliaryPlugins.h"

#include "Commands.h"
#include "PIUSuites.h"
#include "Terminology.h"

#include <unistd.h>

namespace aux_test {

namespace fs = std::filesystem;

namespace {

const char* const kPlugins[] = {"ImageDataReader", "ProcessorPlugin", "HistogramReader", "HistogramCurves"};

int automationPlays = 0;
PIAutomationEntry countedAutomation = nullptr;
int filterPlays = 0;
PIFilterEntry countedFilter = nullptr;

// Counts only calls whose message carries action parameters, and always forwards to the saved
// entry.
int32_t CountingAutomation(const char* caller, const char* selector, void* message)
{
    if (message != nullptr && static_cast<PSActionsPlugInMessage*>(message)->actionParameters != nullptr)
        ++automationPlays;
    return countedAutomation(caller, selector, message);
}

void CountingFilter(int16_t selector, PIFilterRecord* record, intptr_t* data, int16_t* result)
{
    ++filterPlays;
    countedFilter(selector, record, data, result);
}

} // namespace

AuxiliaryPluginsTest::AuxiliaryPluginsTest()
{
    // The process ID and the running count keep folder names apart between fixtures in one process
    // and between processes.
    static int made = 0;
    folder = fs::temp_directory_path()
        / ("dozerid-aux-" + std::to_string(getpid()) + "-" + std::to_string(++made));
    // Removing first leaves an empty folder even if one with that name already exists.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : kPlugins) {
        // Each plug-in gets both its library and its .plugin.json linked into the folder.
        for (const std::string& file : {std::string(name) + ".so", std::string(name) + ".plugin.json"})
            fs::create_symlink(fs::path(PLUGINS_DIR) / file, folder / file);
    }
    platform::AddAllCommands(host);
    host.LoadPlugins(folder.string());
    for (const auto& plugin : host.Plugins())
        EXPECT_EQ(plugin->state, platform::Plugin::State::Loaded) << plugin->name << ": " << plugin->problem;
    sSPBasic = host.BasicSuite();
}

AuxiliaryPluginsTest::~AuxiliaryPluginsTest()
{
    // Suites are released while sSPBasic still points at the host's suite, and the pointer is
    // cleared after.
    PIUSuitesRelease();
    sSPBasic = nullptr;
    fs::remove_all(folder);
}

platform::Document& AuxiliaryPluginsTest::Open(platform::Document document)
{
    return host.AddDocument(std::move(document));
}

PIErr AuxiliaryPluginsTest::Play(const std::string& event, const platform::ActionDescriptor* parameters,
    std::unique_ptr<platform::ActionDescriptor>* result)
{
    std::unique_ptr<platform::ActionDescriptor> answer;
    // Plays are always silent. Without a caller's result pointer, the local answer catches the
    // result and is dropped on return.
    return host.Play(platform::IdentifierFromText(event), parameters, plugInDialogSilent,
        result != nullptr ? result : &answer);
}

const platform::ActionDescriptor* AuxiliaryPluginsTest::Registered(const std::string& key) const
{
    const auto entry = host.registry.find(key);
    return entry != host.registry.end() ? &entry->second.descriptor : nullptr;
}

int* AuxiliaryPluginsTest::CountPlays(const std::string& event)
{
    platform::Plugin* plugin = host.FindPluginByEvent(platform::StringIDToTypeID(event));
    if (plugin == nullptr) {
        ADD_FAILURE() << "no plug-in answers " << event;
        // With no matching plug-in the test fails, but a valid counter is still returned so the
        // caller's dereference works.
        return &automationPlays;
    }
    if (plugin->kind == platform::PluginKind::Filter) {
        filterPlays = 0;
        countedFilter = plugin->filterEntry;
        plugin->filterEntry = CountingFilter;
        return &filterPlays;
    }
    automationPlays = 0;
    countedAutomation = plugin->automationEntry;
    plugin->automationEntry = CountingAutomation;
    return &automationPlays;
}

platform::ActionDescriptor WithTexts(uint32_t key, const std::vector<std::string>& texts)
{
    platform::ActionList list;
    for (const std::string& text : texts)
        list.values.emplace_back(text);
    platform::ActionDescriptor descriptor;
    descriptor.Put(key, platform::Boxed<platform::ActionList>(list));
    return descriptor;
}

std::vector<std::string> TextsOf(const platform::ActionDescriptor& descriptor, uint32_t key)
{
    std::vector<std::string> texts;
    if (const auto* list = descriptor.Get<platform::Boxed<platform::ActionList>>(key)) {
        for (const platform::ActionValue& value : (*list)->values) {
            if (const auto* text = std::get_if<std::string>(&value))
                texts.push_back(*text);
        }
    }
    return texts;
}

bool SamePixels(const platform::Layer& a, const platform::Layer& b)
{
    return a.pixels->width == b.pixels->width && a.pixels->height == b.pixels->height
        && a.pixels->channels == b.pixels->channels && a.pixels->samples == b.pixels->samples;
}

} // namespace aux_test
