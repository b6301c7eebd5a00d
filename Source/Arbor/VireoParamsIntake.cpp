/*
 * Turns module plug-in data into the run's registry. ProcessModules picks the module plug-ins to
 * ask by the starting module's type and plays each one's event with the callback's address and the
 * VireoParams address in the request. The plug-in answers through ProcessModuleData with its
 * record. That decodes the record's identity lines for the guide and info addresses and parses the
 * action tables whose conditions hold into sets under their modules. It then attaches decoded
 * messages to the effects matched by regular expressions. The texts are owned by params.messages,
 * and effects only point into them.
 */
#include "VireoParamsIntake.h"

#include "Conditions.h"
#include "Decoder.h"
#include "ModuleSeeds.h"
#include "PIUGetInfo.h"
#include "VireoParams.h"
#include "run/RunLog.h"

#include <regex.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The entries of a scrambled list of text lines; fewer when it stops decoding.
std::vector<std::string> DecodeLines(const unsigned char* block, unsigned char seed)
{
    // A null block or a failed Init yields an empty list; decoding stops at the first string that
    // fails, keeping the ones before it.
    std::vector<std::string> lines;
    Decoder decoder;
    if (block == nullptr || !decoder.Init(block, seed))
        return lines;
    while (std::optional<std::string> line = decoder.DecodeString())
        lines.push_back(std::move(*line));
    return lines;
}

// A compiled extended regular expression, freed with its owner.
class Pattern {
public:
    // valid records whether regcomp succeeded, and only then does the destructor call regfree.
    explicit Pattern(const std::string& text)
        : valid(regcomp(&compiled, text.c_str(), REG_EXTENDED) == 0)
    {
    }
    ~Pattern()
    {
        if (valid)
            regfree(&compiled);
    }
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    // A match anywhere in the name counts; a pattern that did not compile matches nothing.
    bool Matches(const std::string& name) const
    {
        // No match positions are requested and any substring match counts, so a pattern must be
        // anchored to match only whole names.
        return valid && regexec(&compiled, name.c_str(), 0, nullptr, 0) == 0;
    }

private:
    regex_t compiled;
    bool valid;
};

// Points every matching effect that has no message yet at text.
void AttachMessage(VireoParams& params, const Pattern& module, const Pattern& set, const Pattern& effect,
    const std::string* text)
{
    // Filters each level by its own pattern: the module name, then the set name, then the effect
    // name.
    for (ActionModule* candidate : params.modules) {
        if (candidate == nullptr || !module.Matches(candidate->name))
            continue;
        for (ActionFile* file : candidate->files) {
            if (file == nullptr || !set.Matches(file->name))
                continue;
            for (ActionSet* found : file->sets) {
                if (found != nullptr && found->message == nullptr && effect.Matches(found->name))
                    found->message = text->c_str();
            }
        }
    }
}

// 8 bytes of raw data holding an address.
void PutAddress(PIActionDescriptor descriptor, const char* key, const void* address)
{
    // Stores the pointer value itself (sizeof address bytes), not the data it points at.
    sPSActionDescriptor->PutData(descriptor, PIUTypeID(key), sizeof address, &address);
}

} // namespace

void ProcessModuleData(PROCESSMODULEDATA* record)
{
    // Missing entries leave the addresses empty, so a short identity list still registers the
    // actions.
    const std::vector<std::string> identity = DecodeLines(record->moduleID, kIdentitySeed);
    // Entry 9 is the module's information page and entry 10 its user guide.
    const std::string infoAddress = identity.size() > 9 ? identity[9] : std::string();
    const std::string guideDocument = identity.size() > 10 ? identity[10] : std::string();
    ProcessActions(record, guideDocument.c_str(), infoAddress.c_str());
    ProcessMessages(record);
}

void ProcessActions(PROCESSMODULEDATA* record, const char* guideDocument, const char* infoAddress)
{
    // callbackData is the VireoParams that ProcessModule put in the request.
    auto* params = static_cast<VireoParams*>(record->callbackData);
    for (int32_t r = 0; r < record->actionCount; ++r) {
        const MODULEACTION& action = record->actions[r];
        // An action whose conditions fail adds nothing, not even an empty module.
        if (!EvaluateConditions(action.actionConditions, action.actionConditionCount))
            continue;
        LogInfo("  Module: %s", action.name);
        for (int32_t b = 0; b < action.actionFileCount; ++b) {
            // The set is owned here until it is handed over, so one that does not parse is freed
            // at the end of the iteration. A module is created only for a set that parsed.
            auto file = std::make_unique<ActionFile>();
            if (!file->Parse(action.actionFiles[b]))
                continue;
            LogInfo("    Set: %s", file->name);
            file->SetState(action.state);
            params
                ->GetModuleByName(
                    static_cast<int>(record->moduleType), action.name, guideDocument, infoAddress)
                ->AddActionFile(file.release());
        }
    }
}

void ProcessMessages(PROCESSMODULEDATA* record)
{
    auto* params = static_cast<VireoParams*>(record->callbackData);
    Decoder decoder;
    // With no messages block, or one that fails to initialise, effects keep no message from this
    // record.
    if (record->messages == nullptr || !decoder.Init(record->messages, kMessagesSeed))
        return;
    // Groups of four lines: module, set and effect patterns, then the message; an
    // incomplete last group is dropped.
    for (;;) {
        std::optional<std::string> module = decoder.DecodeString();
        // Each later read happens only if the one before it succeeded, so a failed decode ends the
        // loop without reading past it.
        std::optional<std::string> set = module ? decoder.DecodeString() : std::nullopt;
        std::optional<std::string> effect = set ? decoder.DecodeString() : std::nullopt;
        std::optional<std::string> text = effect ? decoder.DecodeString() : std::nullopt;
        if (!text)
            return;
        // Owned by params.messages before any effect points at it, so the text lives as long as
        // this build of the registry.
        auto* message = new std::string(std::move(*text));
        params->messages.Add(message);
        // Patterns are compiled per group, and a pattern that fails to compile matches nothing.
        // Effects that already hold a message keep it, so the first matching group wins.
        AttachMessage(*params, Pattern(*module), Pattern(*set), Pattern(*effect), message);
    }
}

void ProcessModules(ModuleDataCallback callback, void* callbackData, int moduleType)
{
    static constexpr const char* kPalette = "Vireo Palette 2";
    static constexpr const char* kSharpener = "Vireo Intake Sharpener 2";
    static constexpr const char* kVireo = "Vireo 2";
    // Types 10, 20 and 30 each ask two of the three names; any other type, including the 0 used
    // without a starting record, asks all three.
    std::vector<const char*> names;
    switch (moduleType) {
    case 10: names = {kPalette, kSharpener}; break;
    case 20: names = {kVireo, kSharpener}; break;
    case 30: names = {kVireo, kPalette}; break;
    default: names = {kVireo, kPalette, kSharpener}; break;
    }
    for (const char* name : names)
        ProcessModule(name, callback, callbackData);
}

void ProcessModule(const char* eventName, ModuleDataCallback callback, void* callbackData)
{
    // Skipped when a module of that name is already registered, for example from the starting
    // record fed in first.
    if (static_cast<VireoParams*>(callbackData)->HasModule(eventName))
        return;
    PIUDescriptor request = PIUDescriptor::Make();
    // The callback function pointer is cast to a data pointer so it can travel as raw bytes
    // alongside the VireoParams address.
    PutAddress(request, "GetModuleData", reinterpret_cast<const void*>(callback));
    PutAddress(request, "CallbackData", callbackData);
    // A module plug-in that is not installed simply adds nothing: the code is not looked at.
    PIUDescriptor result;
    // Played without a dialog; the result descriptor is not read.
    sPSActionControl->Play(result.Out(), PIUTypeID(eventName), request, plugInDialogSilent);
}
