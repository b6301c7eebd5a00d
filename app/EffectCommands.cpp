// The subcommands that run the effects engine: list what it offers, apply effects.
#include "EchoedText.h"
#include "EngineRequest.h"
#include "FailureText.h"
#include "ImageFile.h"
#include "NameSuggestions.h"
#include "ParallelApply.h"
#include "RecordedActions.h"
#include "ReplaceFile.h"
#include "Session.h"
#include "Subcommands.h"
#include "Terminology.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace platform;

// Names the listing's resize type code; any code outside 1 to 3 reads as none.
const char* ResizeKind(int32_t type)
{
    switch (type) {
    case 1: return "new size in pixels";
    case 2: return "new document size, no resampling";
    case 3: return "new document size and resolution";
    default: return "none";
    }
}

// Reads key as a T from descriptor, and returns fallback when Get finds no value of that type.
template <typename T> T Value(const ActionDescriptor& descriptor, const char* key, T fallback)
{
    const T* value = descriptor.Get<T>(FourCharCode(key));
    return value != nullptr ? *value : fallback;
}

const std::vector<ActionValue>& Elements(const ActionDescriptor& descriptor, const char* key)
{
    // A static empty list lets the function return a reference even when the key is absent.
    static const std::vector<ActionValue> none;
    const auto* list = descriptor.Get<Boxed<ActionList>>(FourCharCode(key));
    return list != nullptr ? (*list)->values : none;
}

void PrintListing(const ActionDescriptor& listing)
{
    // The listing nests three levels: modules hold sets, and sets hold effects. Each level prints
    // two spaces deeper, and std::get throws if an element is not an object.
    for (const ActionValue& moduleValue : Elements(listing, "VRMl")) {
        const ActionDescriptor& module = *std::get<ObjectValue>(moduleValue).descriptor;
        std::cout << Value<std::string>(module, "Nm  ", "") << "\n";
        for (const ActionValue& setValue : Elements(module, "VRSl")) {
            const ActionDescriptor& set = *std::get<ObjectValue>(setValue).descriptor;
            std::cout << "  " << Value<std::string>(set, "Nm  ", "") << "\n";
            for (const ActionValue& effectValue : Elements(set, "VREl")) {
                const ActionDescriptor& effect = *std::get<ObjectValue>(effectValue).descriptor;
                // The two preview flags combine into one of four descriptions, and a missing flag
                // counts as false.
                const bool fitted = Value(effect, "VRPv", false);
                const bool zoomed = Value(effect, "VRPz", false);
                std::cout << "    " << Value<std::string>(effect, "Nm  ", "")
                          << " (resize: " << ResizeKind(Value<int32_t>(effect, "VRRt", 0)) << "; preview: "
                          << (fitted && zoomed ? "fitted and 100 %"
                                     : fitted  ? "fitted"
                                     : zoomed  ? "100 %"
                                               : "none")
                          << (Value(effect, "VRBg", false) ? "; needs a background" : "") << ")\n";
                // A multi-line effect message is printed one line at a time, indented by six
                // spaces.
                std::istringstream message(Value<std::string>(effect, "VRMs", ""));
                for (std::string messageLine; std::getline(message, messageLine);)
                    std::cout << "      " << messageLine << "\n";
            }
        }
    }
}

// The module plug-in that carries module, or the first module plug-in when none is named.
const Plugin& ModulePlugin(const Host& host, const std::string& module)
{
    // first remembers the first loaded plug-in that has any module; it is the choice when no
    // module is named.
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
    // Reaching here with a name means no loaded plug-in carries it. The suggestions are drawn from
    // the modules of every loaded plug-in.
    if (!module.empty()) {
        std::vector<std::string> carried;
        for (const auto& plugin : host.Plugins()) {
            if (plugin->state == Plugin::State::Loaded)
                carried.insert(carried.end(), plugin->modules.begin(), plugin->modules.end());
        }
        throw std::runtime_error(
            "no installed module plug-in carries the module \"" + EchoedText(module) + "\"." + SuggestionText(module, carried));
    }
    if (first == nullptr)
        throw std::runtime_error("no module plug-in is installed");
    return *first;
}

// Where the result of input goes: OUT itself for one image, OUT/name for several.
std::string OutputPath(const std::string& input, const std::string& output, bool folder, bool layers)
{
    // Example: input "in/a.png" with output "out" as a folder gives "out/a.png", and with layers
    // gives "out/a.ora".
    fs::path path = folder ? fs::path(output) / fs::path(input).filename() : fs::path(output);
    if (layers)
        path.replace_extension(".ora");
    return path.string();
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    // equivalent needs both files to exist, so canonical paths are compared as well for results
    // not yet written.
    return fs::equivalent(a, b, error) || fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error);
}

// Every result's path, checked before any work: each can be saved, no two inputs write the
// same file, and the recording does not land on a picture.
std::vector<std::string> OutputPaths(const CommandLine& line, const std::string& output)
{
    const bool several = line.operands.size() > 1;
    if (several) {
        std::error_code error;
        // Several inputs always make OUT a folder, which is created here if it is missing.
        fs::create_directories(output, error);
        if (error)
            throw FileError("save into", output, error.message());
    }
    // A single input also goes into OUT when OUT is an existing folder; otherwise OUT is the file
    // itself.
    const bool folder = several || fs::is_directory(output);
    std::vector<std::string> targets;
    for (const std::string& input : line.operands) {
        std::string target = OutputPath(input, output, folder, line.Flag("--layers"));
        CheckSaveTarget(target);
        // Each new target is compared with all earlier ones, so the error names the first earlier
        // input that clashes.
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (SameFile(targets[i], target))
                throw UsageError(line.operands[i] + " and " + input + " would both be written to " + target
                    + "; give them different names or apply them in separate runs");
        }
        targets.push_back(std::move(target));
    }
    // The recording file must not coincide with any input or any result, and it must be
    // replaceable, before anything runs.
    const std::string record = line.Value("--record");
    if (!record.empty()) {
        for (const std::string& path : line.operands) {
            if (SameFile(record, path))
                throw UsageError("--record " + record + " would overwrite the picture " + path);
        }
        for (const std::string& target : targets) {
            if (SameFile(record, target))
                throw UsageError("--record " + record + " would overwrite the result " + target);
        }
        CheckReplaceable("write", record);
    }
    return targets;
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One line of a file's progress: the stage, the seconds it took and what it did.
void StageLine(const char* stage, double seconds, const std::string& detail)
{
    // Example: "  load      0.42 s  1200 x 800 pixels", with the stage padded to seven characters
    // and the seconds to six.
    std::printf("  %-7s %6.2f s  %s\n", stage, seconds, detail.c_str());
    std::fflush(stdout);
}

std::string SizeText(const Document& document)
{
    return std::to_string(document.content.width) + " x " + std::to_string(document.content.height) + " pixels";
}

// "Module / Set / Effect" of each entry the engine recorded for the run.
std::string EffectsText(const ActionDescriptor* recorded)
{
    // Without a recorded result, or with no entries in it, the stage just says applied.
    if (recorded == nullptr)
        return "applied";
    std::string text;
    for (const ActionValue& value : Elements(*recorded, "VRAL")) {
        const ActionDescriptor& entry = *std::get<ObjectValue>(value).descriptor;
        text += (text.empty() ? "" : ", ") + Value<std::string>(entry, "VRMd", "") + " / "
            + Value<std::string>(entry, "VRSt", "") + " / " + Value<std::string>(entry, "VRAc", "");
    }
    return text.empty() ? "applied" : text;
}

// Whether a layer of document carries a mask that hides all of it: a hiding mask the run
// made, waiting to be painted.
bool HasHiddenLayer(const Document& document)
{
    // A mask whose samples are all zero hides the whole layer; a mask with no samples counts as
    // hiding too.
    const auto hidden = [](const Layer& layer) {
        const auto& mask = layer.mask;
        const auto zero = [](float sample) { return sample == 0; };
        return mask != nullptr && std::all_of(mask->samples.begin(), mask->samples.end(), zero);
    };
    return std::any_of(document.content.layers.begin(), document.content.layers.end(), hidden);
}

// A flat file cannot keep what a hiding mask hides: says so when target is one.
void WarnOfHiddenEffect(const std::string& input, const std::string& target, const Document& document)
{
    // An OpenRaster target keeps layers and masks, so only flat targets get the warning.
    if (IsOpenRasterPath(target) || !HasHiddenLayer(document))
        return;
    std::cerr << "dozerid: " << input << ": warning: the layer mask hides the effect, and " << target
              << " is flat, so the picture is written unchanged; --layers saves OpenRaster (.ora), where the "
                 "effect keeps a layer of its own, or --mask show reveals it\n";
}

// A line as each step of the engine's run begins, on standard output with the stage lines:
// progress, which a batch's workers keep to themselves.
void PrintEachStep(Host& host)
{
    host.progress = [](int done, int total, const std::string& what) {
        // done counts from zero, so the first step prints as step 1.
        std::printf("  step %d/%d  %s\n", done + 1, total, what.c_str());
        std::fflush(stdout);
    };
}

// Says why the engine's run on input wrote nothing; true when the user cancelled it.
bool ReportUnwritten(const std::string& input, PIErr code, const ActionDescriptor* result)
{
    // UserCancelled tells cancellation apart from failure using the code and the result, so
    // cancelled runs are not counted as failures.
    const bool cancelled = UserCancelled(code, result);
    std::cerr << "dozerid: " << input << ": "
              << (cancelled ? "cancelled, nothing written" : FailureText(code, result) + " (nothing written)") << "\n";
    return cancelled;
}

} // namespace

int RunList(const CommandLine& line)
{
    // The optional image is opened before the request is played, so the engine lists its effects
    // with that document open.
    if (line.operands.size() > 1)
        throw UsageError("list takes at most one image");
    Session session(line);
    if (!line.operands.empty())
        session.Open(line.operands[0]);
    const ActionDescriptor request = ListRequest();
    std::unique_ptr<ActionDescriptor> listing;
    const PIErr code
        = session.host.Play(session.EventID(vireo::kEngineEvent), &request, plugInDialogDontDisplay, &listing);
    // A null listing counts as a failure even when the play reports no error.
    if (code != piNoErr || listing == nullptr) {
        std::cerr << "dozerid: the effects engine could not list its effects (code " << code << ")\n";
        return 1;
    }
    PrintListing(*listing);
    return 0;
}

int RunApply(const CommandLine& line)
{
    // Batch runs take their own path before any of the single-run checks here.
    if (IsBatchRun(line))
        return RunBatch(line);
    if (line.operands.empty())
        throw UsageError("apply needs at least one image");
    const std::string output = line.Value("-o");
    if (output.empty())
        throw UsageError("apply needs -o OUT: a file for one image, a folder for several");
    const ActionDescriptor request = ApplyRequest(line);
    // Every target and the recording are checked before the session starts, so a bad path fails
    // before anything is loaded.
    const std::vector<std::string> targets = OutputPaths(line, output);

    // For the first input, the load time also covers starting the session and finding the plug-in.
    Clock::time_point loadStart = Clock::now();
    Session session(line);
    const Plugin& plugin = ModulePlugin(session.host, line.Value("--module"));
    PrintEachStep(session.host);
    // --dialog lets the engine show its dialog; without it the request plays without one.
    const PIDialogPlayOptions options = line.dialog ? plugInDialogDisplay : plugInDialogDontDisplay;
    std::vector<RecordedStep> recorded;
    int failures = 0;
    int cancels = 0;
    for (std::size_t i = 0; i < line.operands.size(); ++i) {
        const std::string& input = line.operands[i];
        std::cout << "dozerid: [" << i + 1 << "/" << line.operands.size() << "] " << input << " -> " << targets[i]
                  << std::endl;
        if (i > 0)
            loadStart = Clock::now();
        try {
            const Document& opened = session.Open(input);
            // Only the id is kept past the play; the document to save is looked up again by it
            // afterwards.
            const int documentID = opened.id;
            StageLine("load", SecondsSince(loadStart), SizeText(opened));

            const Clock::time_point effectStart = Clock::now();
            std::unique_ptr<ActionDescriptor> result;
            const PIErr code = session.host.Play(plugin.event, &request, options, &result);
            if (code != piNoErr) {
                // ReportUnwritten's answer picks which counter grows.
                ++(ReportUnwritten(input, code, result.get()) ? cancels : failures);
            } else {
                StageLine("effect", SecondsSince(effectStart), EffectsText(result.get()));
                const Clock::time_point saveStart = Clock::now();
                const Document& document = *session.host.FindDocument(documentID);
                session.Save(document, targets[i], Session::Flattening::KeepingTransparency);
                StageLine("save", SecondsSince(saveStart), SizeText(document));
                WarnOfHiddenEffect(input, targets[i], document);
                // Only the first successful result is recorded, since every input plays the same
                // request.
                if (result && recorded.empty())
                    recorded.push_back({plugin.eventName, *result});
            }
            // The document is closed whether the effect succeeded or not, so documents do not pile
            // up across inputs.
            session.host.CloseDocument(documentID);
        } catch (const std::exception& error) {
            std::cerr << "dozerid: " << input << ": " << error.what() << "\n";
            ++failures;
        }
    }
    const std::string recordPath = line.Value("--record");
    // The recording is written only when some input succeeded with a result.
    if (!recordPath.empty() && !recorded.empty())
        WriteRecordedActions(recordPath, recorded);
    // Any failure gives exit code 1, which takes precedence over cancellation. kExitCancelled is
    // returned only when every unwritten input was cancelled.
    return failures > 0 ? 1 : cancels > 0 ? kExitCancelled : 0;
}
