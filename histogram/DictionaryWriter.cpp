/*
 * Rebuilds the dictionary entry from scratch and registers it in place of the old one.
 * WriteDictionaryEntries turns each non-null request into an 'hVal' object through EntryObject.
 * KeepPreviousObjects then reads the registered entry once more and appends the old objects whose
 * names no request carries. Names from earlier runs survive this way, while this run's names
 * replace them.
 */
#include "DictionaryWriter.h"

#include "DictionaryLayout.h"
#include "ListText.h"
#include "PIUObjects.h"

#include <algorithm>

namespace {

// The channel a resolved letter names; 0 for none.
DescriptorEnumID ChannelOf(char letter)
{
    switch (letter) {
    case 'R': return dictionary::kRed;
    case 'G': return dictionary::kGreen;
    case 'B': return dictionary::kBlue;
    }
    // The default resolvedChannel of ' ', or any letter other than R, G and B, gives 0, so
    // EntryObject writes no 'Chnl' key for it.
    return 0;
}

PIUDescriptor EntryObject(const HiddenDataEntry& entry)
{
    PIUDescriptor object = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(object, dictionary::kName, entry.name.c_str());
    sPSActionDescriptor->PutInteger(object, dictionary::kLevel, entry.value);
    if (const DescriptorEnumID channel = ChannelOf(entry.resolvedChannel))
        sPSActionDescriptor->PutEnumerated(object, dictionary::kChannel, dictionary::kChannelType, channel);
    return object;
}

bool ProducedByThisRun(const HiddenData& entries, const std::string& name)
{
    return std::any_of(entries.begin(), entries.end(),
        [&](const HiddenDataEntry* entry) { return entry != nullptr && entry->name == name; });
}

// Appends the previous dictionary's objects that this run does not replace.
void KeepPreviousObjects(const HiddenData& entries, PIActionList list)
{
    PIUDescriptor previous;
    PIUList objects;
    if (sPSRegistry->Get(dictionary::kEntry, previous.Out()) != piNoErr
        || sPSActionDescriptor->GetList(previous, dictionary::kValues, objects.Out()) != piNoErr)
        return;
    uint32_t count = 0;
    sPSActionList->GetCount(objects, &count);
    for (uint32_t i = 0; i < count; ++i) {
        // Old objects keep their own class, objects without a readable name are dropped, and
        // several old objects with one name are all kept.
        DescriptorClassID objectClass = 0;
        PIUDescriptor object;
        std::string name;
        if (sPSActionList->GetObject(objects, i, &objectClass, object.Out()) == piNoErr
            && GetDescriptorText(object, dictionary::kName, &name) && !ProducedByThisRun(entries, name))
            sPSActionList->PutObject(list, objectClass, object);
    }
}

} // namespace

PIErr WriteDictionaryEntries(const HiddenData& entries)
{
    PIUList list = PIUList::Make();
    for (const HiddenDataEntry* entry : entries) {
        // Two requests with the same name each get an object.
        if (entry != nullptr)
            sPSActionList->PutObject(list, dictionary::kValueClass, EntryObject(*entry));
    }
    KeepPreviousObjects(entries, list);
    PIUDescriptor dictionaryEntry = PIUDescriptor::Make();
    sPSActionDescriptor->PutList(dictionaryEntry, dictionary::kValues, list);
    return sPSRegistry->Register(dictionary::kEntry, dictionaryEntry, false);
}
