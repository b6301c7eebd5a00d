// The subcommands that run the effects engine: list what it offers, apply effects.
#include "EngineRequest.h"
#include "RecordedActions.h"
#include "Session.h"
#include "Subcommands.h"
#include "Terminology.h"

#include <filesystem>
#include <iostream>

namespace {

namespace fs = std::filesystem;
using namespace platform;

const char* ResizeKind(int32_t type)
{
    switch (type) {
    case 1: return "new size in pixels";
    case 2: return "new document size, no resampling";
    case 3: return "new document size and resolution";
    default: return "none";
    }
}

template <typename T> T Value(const ActionDescriptor& descriptor, const char* key, T fallback)
{
    const T* value = descriptor.Get<T>(FourCharCode(key));
    return value != nullptr ? *value : fallback;
}

const std::vector<ActionValue>& Elements(const ActionDescriptor& descriptor, const char* key)
{
    static const std::vector<ActionValue> none;
    const auto* list = descriptor.Get<Boxed<ActionList>>(FourCharCode(key));
    return list != nullptr ? (*list)->values : none;
}

void PrintListing(const ActionDescriptor& listing)
{
    for (const ActionValue& moduleValue : Elements(listing, "VRMl")) {
        const ActionDescriptor& module = *std::get<ObjectValue>(moduleValue).descriptor;
        std::cout << Value<std::string>(module, "Nm  ", "") << "\n";
        for (const ActionValue& setValue : Elements(module, "VRSl")) {
            const ActionDescriptor& set = *std::get<ObjectValue>(setValue).descriptor;
            std::cout << "  " << Value<std::string>(set, "Nm  ", "") << "\n";
            for (const ActionValue& effectValue : Elements(set, "VREl")) {
                const ActionDescriptor& effect = *std::get<ObjectValue>(effectValue).descriptor;
                const bool fitted = Value(effect, "VRPv", false);
                const bool zoomed = Value(effect, "VRPz", false);
                std::cout << "    " << Value<std::string>(effect, "Nm  ", "")
                          << " (resize: " << ResizeKind(Value<int32_t>(effect, "VRRt", 0)) << "; preview: "
                          << (fitted && zoomed ? "fitted and 100 %"
                                     : fitted  ? "fitted"
                                     : zoomed  ? "100 %"
                                               : "none")
                          << (Value(effect, "VRBg", false) ? "; needs a background" : "") << ")\n";
                const std::string message = Value<std::string>(effect, "VRMs", "");
                if (!message.empty())
                    std::cout << "      " << message << "\n";
            }
        }
    }
}

// The module plug-in that carries module, or the first module plug-in when none is named.
const Plugin& ModulePlugin(const Host& host, const std::string& module)
{
    const Plugin* first = nullptr;
    for (const auto& plugin : host.Plugins()) {
        if (plugin->state != Plugin::State::Loaded || plugin->modules.empty())
            continue;
        if (first == nullptr)
            first = plugin.get();
        for (const std::string& carried : plugin->modules) {
            if (carried == module)
                return *plugin;
        }
    }
    if (!module.empty())
        throw std::runtime_error("no installed module plug-in carries the module \"" + module + "\"");
    if (first == nullptr)
        throw std::runtime_error("no module plug-in is installed");
    return *first;
}

// Where the result of input goes: OUT itself for one image, OUT/name for several.
std::string OutputPath(const std::string& input, const std::string& output, bool folder, bool layers)
{
    fs::path path = folder ? fs::path(output) / fs::path(input).filename() : fs::path(output);
    if (layers)
        path.replace_extension(".ora");
    return path.string();
}

} // namespace

int RunList(const CommandLine& line)
{
    if (line.operands.size() > 1)
        throw UsageError("list takes at most one image");
    Session session(line);
    if (!line.operands.empty())
        session.Open(line.operands[0]);
    const ActionDescriptor request = ListRequest();
    std::unique_ptr<ActionDescriptor> listing;
    const PIErr code
        = session.host.Play(session.EventID(kEngineEvent), &request, plugInDialogDontDisplay, &listing);
    if (code != piNoErr || listing == nullptr) {
        std::cerr << "dozerid: the effects engine could not list its effects (code " << code << ")\n";
        return 1;
    }
    PrintListing(*listing);
    return 0;
}

int RunApply(const CommandLine& line)
{
    if (line.operands.empty())
        throw UsageError("apply needs at least one image");
    const std::string output = line.Value("-o");
    if (output.empty())
        throw UsageError("apply needs -o OUT: a file for one image, a folder for several");
    const ActionDescriptor request = ApplyRequest(line);
    const bool several = line.operands.size() > 1;
    if (several)
        fs::create_directories(output);

    Session session(line);
    const Plugin& plugin = ModulePlugin(session.host, line.Value("--module"));
    const PIDialogPlayOptions options = line.dialog ? plugInDialogDisplay : plugInDialogDontDisplay;
    std::vector<RecordedStep> recorded;
    int failures = 0;
    for (std::size_t i = 0; i < line.operands.size(); ++i) {
        const std::string& input = line.operands[i];
        const std::string target
            = OutputPath(input, output, several || fs::is_directory(output), line.Flag("--layers"));
        std::cout << "dozerid: [" << i + 1 << "/" << line.operands.size() << "] " << input << " -> " << target
                  << std::endl;
        try {
            const int documentID = session.Open(input).id;
            std::unique_ptr<ActionDescriptor> result;
            const PIErr code = session.host.Play(plugin.event, &request, options, &result);
            if (code != piNoErr) {
                std::cerr << "dozerid: " << input << ": the effect failed (code " << code
                          << "); nothing written\n";
                ++failures;
            } else {
                session.Save(*session.host.FindDocument(documentID), target);
                if (result && recorded.empty())
                    recorded.push_back({plugin.eventName, *result});
            }
            session.host.CloseDocument(documentID);
        } catch (const std::exception& error) {
            std::cerr << "dozerid: " << input << ": " << error.what() << "\n";
            ++failures;
        }
    }
    const std::string recordPath = line.Value("--record");
    if (!recordPath.empty() && !recorded.empty())
        WriteRecordedActions(recordPath, recorded);
    return failures == 0 ? 0 : 1;
}
