#include "VireoParamsListing.h"

#include "VireoParams.h"
#include "dialog/MessageMarkup.h"
#include "host/HostQueries.h"

namespace {

constexpr DescriptorKeyID kName = PI_CODE('N', 'm', ' ', ' ');

// How the dialog would show the effect's message for the front document.
struct MessageFacts {
    DocumentSize document;
    int rulerUnits;
};

PIUDescriptor EffectEntry(const ActionSet& effect, const MessageFacts& facts)
{
    PIUDescriptor entry = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(entry, kName, effect.name.c_str());
    sPSActionDescriptor->PutBoolean(entry, PI_CODE('V', 'R', 'P', 'v'), effect.previewable);
    sPSActionDescriptor->PutBoolean(entry, PI_CODE('V', 'R', 'P', 'z'), effect.previewableZoomed);
    sPSActionDescriptor->PutInteger(entry, PI_CODE('V', 'R', 'R', 't'), effect.resampleType);
    sPSActionDescriptor->PutBoolean(entry, PI_CODE('V', 'R', 'B', 'g'), effect.needsBackground);
    sPSActionDescriptor->PutBoolean(entry, PI_CODE('V', 'R', 'I', 'n'), effect.initializeFirst);
    if (effect.message != nullptr) {
        const wxString text
            = ExpandMessageTags(wxString::FromUTF8(effect.message), facts.document, facts.rulerUnits);
        sPSActionDescriptor->PutString(entry, PI_CODE('V', 'R', 'M', 's'), text.utf8_string().c_str());
    }
    return entry;
}

PIUDescriptor SetEntry(const ActionFile& set, const MessageFacts& facts)
{
    PIUList effects = PIUList::Make();
    for (const ActionSet* effect : set.sets) {
        if (effect != nullptr)
            sPSActionList->PutObject(effects, PI_CODE('V', 'R', 'E', 'f'), EffectEntry(*effect, facts));
    }
    PIUDescriptor entry = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(entry, kName, set.name.c_str());
    sPSActionDescriptor->PutList(entry, PI_CODE('V', 'R', 'E', 'l'), effects);
    return entry;
}

} // namespace

PIUDescriptor ListRegistry(const VireoParams& params)
{
    const MessageFacts facts {{GetImageWidth(), GetImageHeight(), GetImageResolution()}, GetUnitsType()};
    PIUList modules = PIUList::Make();
    for (const ActionModule* module : params.modules) {
        if (module == nullptr)
            continue;
        PIUList sets = PIUList::Make();
        for (const ActionFile* set : module->files) {
            if (set != nullptr)
                sPSActionList->PutObject(sets, PI_CODE('V', 'R', 'S', 'e'), SetEntry(*set, facts));
        }
        PIUDescriptor entry = PIUDescriptor::Make();
        sPSActionDescriptor->PutString(entry, kName, module->name.c_str());
        sPSActionDescriptor->PutInteger(entry, PI_CODE('V', 'R', 'T', 'p'), module->type);
        sPSActionDescriptor->PutList(entry, PI_CODE('V', 'R', 'S', 'l'), sets);
        sPSActionList->PutObject(modules, PI_CODE('V', 'R', 'M', 'o'), entry);
    }
    PIUDescriptor listing = PIUDescriptor::Make();
    sPSActionDescriptor->PutList(listing, PI_CODE('V', 'R', 'M', 'l'), modules);
    return listing;
}
