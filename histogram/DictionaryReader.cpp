/*
 * Walks the 'hVal' list of the registered dictionary entry and copies each object's name, level
 * and optional channel into the run's HCData, where a later object with the same name overwrites
 * an earlier one.
 */
#include "DictionaryReader.h"

#include "DictionaryLayout.h"
#include "ListText.h"

void ReadNVDictionary(HCData* data)
{
    PIUDescriptor entry;
    PIUList objects;
    if (sPSRegistry->Get(dictionary::kEntry, entry.Out()) != piNoErr
        || sPSActionDescriptor->GetList(entry, dictionary::kValues, objects.Out()) != piNoErr)
        return;
    uint32_t count = 0;
    sPSActionList->GetCount(objects, &count);
    for (uint32_t i = 0; i < count; ++i) {
        PIUDescriptor object;
        std::string name;
        int32_t level = 0;
        if (sPSActionList->GetObject(objects, i, nullptr, object.Out()) != piNoErr
            || !GetDescriptorText(object, dictionary::kName, &name)
            || sPSActionDescriptor->GetInteger(object, dictionary::kLevel, &level) != piNoErr)
            continue;
        DescriptorEnumTypeID type = 0;
        DescriptorEnumID channel = 0;
        // A missing or unreadable channel is stored as 0, and the enumeration's type is never
        // checked.
        if (sPSActionDescriptor->GetEnumerated(object, dictionary::kChannel, &type, &channel) != piNoErr)
            channel = 0;
        data->AddNameValue(name, level);
        data->AddNameChannel(name, channel);
    }
}
