/*
 * Builds a descriptor that lists every module of params with its name, type and sets, and lists
 * each set's effects with their flags and optional message. ListRegistry nests SetEntry, which
 * nests EffectEntry, so the result is a three-level tree of lists of objects. Null modules, sets
 * and effects are left out. Each level is built bottom-up: an entry's inner list is filled before
 * the entry that holds it is made.
 */
#include "RegistryListing.h"

#include "VireoParams.h"

namespace {

// The one key that modules, sets and effects all use for their name.
constexpr DescriptorKeyID kName = PI_CODE('N', 'm', ' ', ' ');

PIUDescriptor EffectEntry(const ActionSet& effect)
{
    PIUDescriptor entry = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(entry, kName, effect.name.c_str());
    sPSActionDescriptor->PutBoolean(entry, PI_CODE('V', 'R', 'P', 'v'), effect.previewable);
    sPSActionDescriptor->PutBoolean(entry, PI_CODE('V', 'R', 'P', 'z'), effect.previewableZoomed);
    sPSActionDescriptor->PutInteger(entry, PI_CODE('V', 'R', 'R', 't'), effect.resampleType);
    sPSActionDescriptor->PutBoolean(entry, PI_CODE('V', 'R', 'B', 'g'), effect.needsBackground);
    sPSActionDescriptor->PutBoolean(entry, PI_CODE('V', 'R', 'I', 'n'), effect.initializeFirst);
    // The message key is present only for effects that have a message, so readers must treat it as
    // optional.
    if (effect.message != nullptr)
        sPSActionDescriptor->PutString(entry, PI_CODE('V', 'R', 'M', 's'), effect.message);
    return entry;
}

PIUDescriptor SetEntry(const ActionFile& set)
{
    PIUList effects = PIUList::Make();
    for (const ActionSet* effect : set.sets) {
        if (effect != nullptr)
            sPSActionList->PutObject(effects, PI_CODE('V', 'R', 'E', 'f'), EffectEntry(*effect));
    }
    PIUDescriptor entry = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(entry, kName, set.name.c_str());
    sPSActionDescriptor->PutList(entry, PI_CODE('V', 'R', 'E', 'l'), effects);
    return entry;
}

} // namespace

PIUDescriptor ListRegistry(const VireoParams& params)
{
    PIUList modules = PIUList::Make();
    for (const ActionModule* module : params.modules) {
        if (module == nullptr)
            continue;
        PIUList sets = PIUList::Make();
        for (const ActionFile* set : module->files) {
            if (set != nullptr)
                sPSActionList->PutObject(sets, PI_CODE('V', 'R', 'S', 'e'), SetEntry(*set));
        }
        PIUDescriptor entry = PIUDescriptor::Make();
        sPSActionDescriptor->PutString(entry, kName, module->name.c_str());
        // The module's type is stored as a plain integer next to its name.
        sPSActionDescriptor->PutInteger(entry, PI_CODE('V', 'R', 'T', 'p'), module->type);
        sPSActionDescriptor->PutList(entry, PI_CODE('V', 'R', 'S', 'l'), sets);
        sPSActionList->PutObject(modules, PI_CODE('V', 'R', 'M', 'o'), entry);
    }
    PIUDescriptor listing = PIUDescriptor::Make();
    sPSActionDescriptor->PutList(listing, PI_CODE('V', 'R', 'M', 'l'), modules);
    return listing;
}
