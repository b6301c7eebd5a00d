/*
 * Builds a descriptor of the whole registry in registry order. Each non-null module becomes an
 * object with its name, its type and a list of set objects. Each set object holds its name and a
 * list of effect objects with their preview, resize and needs flags. The front document's width,
 * height, resolution and ruler units are read once and shared by every effect, so message tags are
 * expanded against the same facts for every entry. Null modules, sets and effects are skipped.
 */
#include "VireoParamsListing.h"

#include "EngineKeys.h"
#include "PITerms.h"
#include "VireoParams.h"
#include "dialog/MessageMarkup.h"
#include "host/HostQueries.h"

namespace {

// How the dialog would show the effect's message for the front document.
struct MessageFacts {
    // The front document's width, height and resolution, used to expand message tags.
    DocumentSize document;
    // The host's ruler units, passed with the size to the tag expansion.
    int rulerUnits;
};

PIUDescriptor EffectEntry(const ActionSet& effect, const MessageFacts& facts)
{
    PIUDescriptor entry = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(entry, keyName, effect.name.c_str());
    sPSActionDescriptor->PutBoolean(entry, vireo::kPreviewable, effect.previewable);
    sPSActionDescriptor->PutBoolean(entry, vireo::kPreviewableZoomed, effect.previewableZoomed);
    sPSActionDescriptor->PutInteger(entry, vireo::kResampleType, effect.resampleType);
    sPSActionDescriptor->PutBoolean(entry, vireo::kNeedsBackground, effect.needsBackground);
    sPSActionDescriptor->PutBoolean(entry, vireo::kInitializeFirst, effect.initializeFirst);
    // The message key is written only for effects that have one, and the stored text is expanded
    // rather than copied raw.
    if (effect.message != nullptr) {
        const wxString text
            = ExpandMessageTags(wxString::FromUTF8(effect.message), facts.document, facts.rulerUnits);
        sPSActionDescriptor->PutString(entry, vireo::kMessage, text.utf8_string().c_str());
    }
    return entry;
}

PIUDescriptor SetEntry(const ActionFile& set, const MessageFacts& facts)
{
    PIUList effects = PIUList::Make();
    // Effects keep their order within the set; null ones leave no gap in the list.
    for (const ActionSet* effect : set.sets) {
        if (effect != nullptr)
            sPSActionList->PutObject(effects, vireo::kEffectEntry, EffectEntry(*effect, facts));
    }
    PIUDescriptor entry = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(entry, keyName, set.name.c_str());
    sPSActionDescriptor->PutList(entry, vireo::kEffects, effects);
    return entry;
}

} // namespace

PIUDescriptor ListRegistry(const VireoParams& params)
{
    // Read once here, so every effect's message in the listing is expanded against the same
    // document facts.
    const MessageFacts facts {{GetImageWidth(), GetImageHeight(), GetImageResolution()}, GetUnitsType()};
    PIUList modules = PIUList::Make();
    for (const ActionModule* module : params.modules) {
        if (module == nullptr)
            continue;
        PIUList sets = PIUList::Make();
        for (const ActionFile* set : module->files) {
            if (set != nullptr)
                sPSActionList->PutObject(sets, vireo::kSetEntry, SetEntry(*set, facts));
        }
        PIUDescriptor entry = PIUDescriptor::Make();
        sPSActionDescriptor->PutString(entry, keyName, module->name.c_str());
        sPSActionDescriptor->PutInteger(entry, vireo::kModuleType, module->type);
        sPSActionDescriptor->PutList(entry, vireo::kSets, sets);
        // The module's set list is attached before the entry is added to the modules list.
        sPSActionList->PutObject(modules, vireo::kModuleEntry, entry);
    }
    PIUDescriptor listing = PIUDescriptor::Make();
    sPSActionDescriptor->PutList(listing, vireo::kModules, modules);
    return listing;
}
