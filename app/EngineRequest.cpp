/*
 * Turns the command line's effect options into the descriptor played at the engine. It holds an
 * action list with at most one named entry, the merge settings, and a nested command-line request
 * for the batch set, last choice, size and mask. With --dialog only the list or a last-choice
 * request is sent, and options the dialog chooses are refused. Checking everything here makes
 * conflicts surface as usage errors before any engine runs.
 */
#include "EngineRequest.h"

#include "EchoedText.h"
#include "PITerms.h"
#include "Terminology.h"

#include <cmath>
#include <sstream>

namespace {

using platform::ActionDescriptor;
using platform::FourCharCode;

// Parses "1200px", "h=10in", "576pt", "300ppi", comma-separated, into the size request.
ActionDescriptor SizeRequest(const std::string& spec)
{
    ActionDescriptor size;
    std::stringstream items(spec);
    std::string item;
    while (std::getline(items, item, ',')) {
        std::string text = item;
        // An item without w= or h= sets the width.
        uint32_t side = keyWidth;
        if (text.starts_with("w=") || text.starts_with("h=")) {
            side = text[0] == 'h' ? keyHeight : keyWidth;
            text = text.substr(2);
        }
        std::size_t used = 0;
        double value = 0;
        try {
            // A text with no leading number makes stod throw; used then stays 0, and the check
            // below reports it.
            value = std::stod(text, &used);
        } catch (const std::exception&) {
        }
        const std::string unit = text.substr(used);
        // Example: "h=10in" parses 10 with unit "in" and becomes a height of 720 points, while
        // "0px" or "px" is refused.
        if (used == 0 || !std::isfinite(value) || value <= 0)
            throw UsageError("--resize: \"" + EchoedText(item) + "\" is not a positive size");
        if (unit == "px")
            size.Put(side, platform::UnitFloat {unitPixels, value});
        else if (unit == "pt")
            size.Put(side, platform::UnitFloat {unitDistance, value});
        else if (unit == "in")
            size.Put(side, platform::UnitFloat {unitDistance, value * 72});
        else if (unit == "ppi" && text == item)
            size.Put(keyResolution, platform::UnitFloat {unitDensity, value});
        else
            throw UsageError("--resize: \"" + EchoedText(item)
                + "\" needs a unit: px, pt, in (width, or h= for height) or ppi");
    }
    return size;
}

// No mask option gives 0, show gives 1 and hide gives 2; these numbers go to the engine and are
// tested below.
int MaskMode(const std::string& mask)
{
    if (mask.empty())
        return 0;
    if (mask == "show")
        return 1;
    if (mask == "hide")
        return 2;
    throw UsageError("--mask takes show or hide, not \"" + EchoedText(mask) + "\"");
}

// Puts request, the command line's own asks of the run, where the engine reads them.
void PutCommandLineRequest(ActionDescriptor& descriptor, const ActionDescriptor& request)
{
    descriptor.Put(vireo::kCommandLine, platform::ObjectValue {typeNull, request});
}

} // namespace

ActionDescriptor ApplyRequest(const CommandLine& line)
{
    const std::string module = line.Value("--module");
    const std::string set = line.Value("--set");
    const std::string effect = line.Value("--effect");
    const std::string batch = line.Value("--batch");
    const bool named = !module.empty() || !set.empty() || !effect.empty();
    // The three naming options must be given all together or not at all.
    if (named && (module.empty() || set.empty() || effect.empty()))
        throw UsageError("--module, --set and --effect go together");
    if (named && !batch.empty())
        throw UsageError("either an effect (--module, --set, --effect) or --batch, not both");
    const bool merge = line.Flag("--merge");
    const int mask = MaskMode(line.Value("--mask"));

    platform::ActionList list;
    if (named) {
        ActionDescriptor entry;
        entry.Put(vireo::kModule, module);
        entry.Put(vireo::kSet, set);
        entry.Put(vireo::kEffect, effect);
        list.values.push_back(platform::ObjectValue {vireo::kActionClass, entry});
    }
    if (line.dialog) {
        // As the host plays a module's command: the dialog chooses everything, an effect
        // named on the command line is only preselected.
        if (!batch.empty() || !line.Value("--resize").empty() || mask != 0 || merge)
            throw UsageError(
                "with --dialog the batch, size, mask and merging are chosen in the dialog; leave "
                "out --batch, --resize, --mask and --merge");
        ActionDescriptor descriptor;
        if (named) {
            descriptor.Put(vireo::kActionList, platform::Boxed<platform::ActionList>(list));
        } else {
            // Nothing named: the dialog opens on the user's last choice, not on the module
            // whose command starts it.
            ActionDescriptor lastChoice;
            lastChoice.Put(vireo::kLastChoice, true);
            PutCommandLineRequest(descriptor, lastChoice);
        }
        return descriptor;
    }
    ActionDescriptor request;
    if (!batch.empty())
        request.Put(vireo::kBatchSet, batch);
    // With neither a named effect nor a batch set, the engine is asked to reuse the last choice.
    if (!named && batch.empty())
        request.Put(vireo::kLastChoice, true);
    if (!line.Value("--resize").empty())
        request.Put(vireo::kSize, platform::ObjectValue {typeNull, SizeRequest(line.Value("--resize"))});
    // With --merge the mask is not sent as a mode; it becomes the create-mask and hide-effect
    // switches below.
    if (mask != 0 && !merge)
        request.Put(vireo::kMaskMode, int32_t {mask});

    ActionDescriptor descriptor;
    descriptor.Put(vireo::kActionList, platform::Boxed<platform::ActionList>(list));
    descriptor.Put(vireo::kMergeResults, merge);
    if (merge) {
        descriptor.Put(vireo::kCreateMask, mask != 0);
        descriptor.Put(vireo::kHideEffect, mask == 2);
    }
    PutCommandLineRequest(descriptor, request);
    return descriptor;
}

// Listing uses the same shape as an apply request: an empty action list plus the registry request.
ActionDescriptor ListRequest()
{
    ActionDescriptor request;
    request.Put(vireo::kListRegistry, true);
    ActionDescriptor descriptor;
    descriptor.Put(vireo::kActionList, platform::Boxed<platform::ActionList>(platform::ActionList {}));
    PutCommandLineRequest(descriptor, request);
    return descriptor;
}
