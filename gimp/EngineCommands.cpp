#include "EngineCommands.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <sstream>

namespace gimpplugin {
namespace {

using Json = nlohmann::json;

// dozerid list indents sets by two spaces, effects by four and messages by six.
constexpr std::size_t kSetIndent = 2;
constexpr std::size_t kEffectIndent = 4;
constexpr std::string_view kEffectDetails = " (resize: ";
// The engine's answer to a cancelled dialog, as dozerid apply reports it.
constexpr std::string_view kCancelledCode = "(code -128)";
constexpr std::string_view kProgramPrefix = "dozerid: ";
constexpr std::string_view kEngineErrorPrefix = "Error: ";

std::size_t Indent(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? line.size() : first;
}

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

// The engine's log lines start with their time: "2026/01/31 12:00:00: ".
std::string_view WithoutTime(std::string_view line)
{
    constexpr std::string_view kPattern = "dddd/dd/dd dd:dd:dd: ";
    if (line.size() < kPattern.size())
        return line;
    for (std::size_t i = 0; i < kPattern.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(line[i])) != 0;
        if ((kPattern[i] == 'd') != digit || (kPattern[i] != 'd' && line[i] != kPattern[i]))
            return line;
    }
    return line.substr(kPattern.size());
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); !from.empty() && at != std::string::npos;
        at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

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
    std::vector<std::string> arguments = {files.program, "apply", files.input, "-o", files.result, "--layers",
        "--record", files.recording, "--module", choice.module, "--set", choice.set, "--effect", choice.effect};
    if (dialog)
        arguments.push_back("--dialog");
    return arguments;
}

std::vector<std::string> ReplayArguments(const EngineFiles& files, const std::string& recording)
{
    return {files.program, "replay", recording, files.input, "-o", files.result};
}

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
            const std::size_t details = text.rfind(kEffectDetails);
            current.effect = text.substr(0, details);
            effects.push_back(current);
        }
    }
    return effects;
}

std::optional<EffectChoice> FirstRecordedEffect(std::string_view recording)
{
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

bool CancelledByUser(const EngineOutcome& outcome)
{
    return outcome.exited && outcome.status != 0 && outcome.errors.find(kCancelledCode) != std::string::npos;
}

std::string FailureMessage(const EngineOutcome& outcome, const EngineFiles& files, const std::string& layerName)
{
    std::vector<std::string> engine;
    std::vector<std::string> program;
    for (std::string_view line : Lines(outcome.errors)) {
        line = WithoutTime(line);
        if (line.starts_with(kEngineErrorPrefix))
            engine.emplace_back(line.substr(kEngineErrorPrefix.size()));
        else if (line.starts_with(kProgramPrefix))
            program.emplace_back(line.substr(kProgramPrefix.size()));
        else if (!line.empty())
            program.emplace_back(line);
    }
    std::ostringstream message;
    for (const std::string& line : engine.empty() ? program : engine)
        message << (message.tellp() > 0 ? "\n" : "") << Replaced(line, files.input, "the layer \"" + layerName + "\"");
    if (message.tellp() == 0) {
        if (outcome.signal != 0)
            message << "the Dozerid engine ended unexpectedly (signal " << outcome.signal << ")";
        else
            message << "the Dozerid engine failed (exit status " << outcome.status << ")";
    }
    return message.str();
}

} // namespace gimpplugin
