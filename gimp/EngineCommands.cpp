/*
 * Builds the argument vectors for dozerid's list, apply and replay commands from the shared
 * EngineFiles paths, and reads back what those commands produce: the indented effect listing, the
 * JSON recording, the step lines of standard output and the standard-error text of a failed run.
 * Every vector starts with the program path, so it can go to RunEngine as argv unchanged. The
 * parsers keep no state between calls, and they skip lines they do not recognise or return nullopt
 * on malformed input.
 */
#include "EngineCommands.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <sstream>

namespace gimpplugin {
namespace {

using Json = nlohmann::json;

// dozerid list indents sets by two spaces, effects by four and messages by six.
constexpr std::size_t kSetIndent = 2;
constexpr std::size_t kEffectIndent = 4;
constexpr std::string_view kEffectDetails = " (resize: ";
// dozerid apply's exit status when the user cancelled the engine's dialog (it then says
// "cancelled, nothing written"); a failure ends with 1.
constexpr int kCancelledStatus = 3;
// FailureMessage strips this from the start of each standard-error line before it strips the
// handed-over file's name.
constexpr std::string_view kProgramPrefix = "dozerid: ";
// What dozerid adds for its own user, whose files these are not.
constexpr std::string_view kNotWritten[] = {" (nothing written)", "; nothing saved"};

std::size_t Indent(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? line.size() : first;
}

// Splits on '\n' into views of the original text, so the text must outlive the result; a trailing
// newline adds no empty last line, but blank lines inside the text appear as empty views.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

// Returns nullptr both when object is not a JSON object and when the key is absent, so lookups can
// be chained through arrays, strings or a discarded parse result without separate type checks.
const Json* Member(const Json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found != object.end() ? &*found : nullptr;
}

std::optional<std::string> Text(const Json& entry, const char* key)
{
    const Json* value = Member(entry, key);
    const Json* text = value != nullptr ? Member(*value, "TEXT") : nullptr;
    if (text == nullptr || !text->is_string())
        return std::nullopt;
    return text->get<std::string>();
}

} // namespace

std::vector<std::string> ListArguments(const EngineFiles& files)
{
    return {files.program, "list", files.input};
}

std::vector<std::string> ApplyArguments(const EngineFiles& files, const EffectChoice& choice, bool dialog)
{
    std::vector<std::string> arguments
        = {files.program, "apply", files.input, "-o", files.result, "--layers", "--record", files.recording,
            "--module", choice.module, "--set", choice.set, "--effect", choice.effect};
    if (dialog)
        arguments.push_back("--dialog");
    return arguments;
}

std::vector<std::string> ReplayArguments(const EngineFiles& files, const std::string& recording)
{
    return {files.program, "replay", recording, files.input, "-o", files.result};
}

// Each line's indent decides its role: 0 sets the module, 2 the set, and 4 emits an effect under
// the module and set seen most recently; blank lines and other indents are ignored. Module and set
// carry over to later lines until a line of the same indent replaces them.
std::vector<EffectChoice> ParseEffectListing(std::string_view listing)
{
    std::vector<EffectChoice> effects;
    EffectChoice current;
    for (std::string_view line : Lines(listing)) {
        const std::size_t indent = Indent(line);
        const std::string_view text = line.substr(indent);
        if (text.empty())
            continue;
        if (indent == 0) {
            current.module = text;
        } else if (indent == kSetIndent) {
            current.set = text;
        } else if (indent == kEffectIndent) {
            // For "Blur (resize: no)" the effect is "Blur"; without details rfind gives npos, and
            // substr keeps the whole text.
            const std::size_t details = text.rfind(kEffectDetails);
            current.effect = text.substr(0, details);
            effects.push_back(current);
        }
    }
    return effects;
}

std::optional<EffectChoice> FirstRecordedEffect(std::string_view recording)
{
    // Parsing without exceptions gives a discarded value on bad JSON, for which Member returns
    // nullptr, so the result is nullopt.
    const Json document = Json::parse(recording, nullptr, false);
    const Json* steps = Member(document, "steps");
    if (steps == nullptr || !steps->is_array())
        return std::nullopt;
    for (const Json& step : *steps) {
        const Json* descriptor = Member(step, "descriptor");
        const Json* batch = descriptor != nullptr ? Member(*descriptor, "VRAL") : nullptr;
        const Json* entries = batch != nullptr ? Member(*batch, "VlLs") : nullptr;
        if (entries == nullptr || !entries->is_array())
            continue;
        for (const Json& entry : *entries) {
            const Json* object = Member(entry, "Objc");
            // Only two-element Objc arrays count, and the three texts come from the second
            // element; an entry lacking any of them is passed over for the next.
            if (object == nullptr || !object->is_array() || object->size() != 2)
                continue;
            const auto module = Text((*object)[1], "VRMd");
            const auto set = Text((*object)[1], "VRSt");
            const auto effect = Text((*object)[1], "VRAc");
            if (module && set && effect)
                return EffectChoice {*module, *set, *effect};
        }
    }
    return std::nullopt;
}

std::optional<RunStep> ParseStepLine(std::string_view line)
{
    // Example: "  step 2/3  Module / Set / Effect" gives number 2, total 3 and what "Module / Set
    // / Effect".
    constexpr std::string_view kStep = "  step ";
    if (!line.starts_with(kStep))
        return std::nullopt;
    line.remove_prefix(kStep.size());
    RunStep step;
    const char* end = line.data() + line.size();
    const auto [afterNumber, numberError] = std::from_chars(line.data(), end, step.number);
    if (numberError != std::errc() || afterNumber == end || *afterNumber != '/')
        return std::nullopt;
    const auto [afterTotal, totalError] = std::from_chars(afterNumber + 1, end, step.total);
    const std::string_view rest(afterTotal, end - afterTotal);
    // Exactly two spaces must follow the counts, and a size of 2 means nothing comes after them;
    // number must lie in 1..total, so "  step 0/3  X" and "  step 4/3  X" are rejected.
    if (totalError != std::errc() || !rest.starts_with("  ") || rest.size() == 2 || step.number < 1
        || step.number > step.total)
        return std::nullopt;
    step.what = rest.substr(2);
    return step;
}

bool CancelledByUser(const EngineOutcome& outcome)
{
    // Status 3 counts only after a normal exit; a run ended by a signal is never a cancellation.
    return outcome.exited && outcome.status == kCancelledStatus;
}

// For input /tmp/in.png, "dozerid: /tmp/in.png: unreadable (nothing written)" becomes
// "unreadable". Lines left empty are dropped, and the rest are joined with newlines.
std::string FailureMessage(const EngineOutcome& outcome, const EngineFiles& files)
{
    const std::string inputPrefix = files.input + ": ";
    std::ostringstream message;
    for (std::string_view line : Lines(outcome.errors)) {
        if (line.starts_with(kProgramPrefix))
            line.remove_prefix(kProgramPrefix.size());
        if (line.starts_with(inputPrefix))
            line.remove_prefix(inputPrefix.size());
        for (std::string_view notWritten : kNotWritten) {
            if (line.ends_with(notWritten))
                line.remove_suffix(notWritten.size());
        }
        if (!line.empty())
            message << (message.tellp() > 0 ? "\n" : "") << line;
    }
    // When no line survives, the message names the signal if one ended the program, else the exit
    // status, which is -1 when the program never exited.
    if (message.tellp() == 0) {
        if (outcome.signal != 0)
            message << "the Dozerid engine ended unexpectedly (signal " << outcome.signal << ")";
        else
            message << "the Dozerid engine failed (exit status " << outcome.status << ")";
    }
    return message.str();
}

} // namespace gimpplugin
