#include "host/HostPlays.h"

PIErr PlaySilently(DescriptorEventID event, PIActionDescriptor descriptor)
{
    PIUDescriptor result;
    return sPSActionControl->Play(result.Out(), event, descriptor, plugInDialogSilent);
}

PIUReference Ordinal(DescriptorClassID desiredClass, DescriptorEnumID ordinal)
{
    PIUReference reference = PIUReference::Make();
    sPSActionReference->PutEnumerated(reference, desiredClass, PI_CODE('O', 'r', 'd', 'n'), ordinal);
    return reference;
}

PIUReference Property(DescriptorClassID desiredClass, DescriptorKeyID key)
{
    PIUReference reference = PIUReference::Make();
    sPSActionReference->PutProperty(reference, desiredClass, key);
    return reference;
}

PIUReference LayerIndex(uint32_t index)
{
    PIUReference reference = PIUReference::Make();
    sPSActionReference->PutIndex(reference, PI_CODE('L', 'y', 'r', ' '), index);
    return reference;
}

PIUReference DocumentByID(int32_t documentID)
{
    PIUReference reference = PIUReference::Make();
    sPSActionReference->PutIdentifier(
        reference, PI_CODE('D', 'c', 'm', 'n'), static_cast<uint32_t>(documentID));
    return reference;
}

PIUReference ByName(DescriptorClassID desiredClass, const char* name)
{
    PIUReference reference = PIUReference::Make();
    sPSActionReference->PutName(reference, desiredClass, name);
    return reference;
}

PIUDescriptor On(const PIUReference& reference)
{
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutReference(descriptor, PI_CODE('n', 'u', 'l', 'l'), reference);
    return descriptor;
}

PIErr SelectDocument(int32_t documentID)
{
    return PlaySilently(PI_CODE('s', 'l', 'c', 't'), On(DocumentByID(documentID)));
}

PIErr SuspendHistoryOfTarget(PIHistoryCallback callback, void* data, const std::string& name)
{
    ASZString historyName = nullptr;
    sASZString->MakeFromCString(name.c_str(), name.size(), &historyName);
    const PIErr code = sPSActionControl->SuspendHistory(
        Ordinal(PI_CODE('D', 'c', 'm', 'n'), PI_CODE('T', 'r', 'g', 't')), callback, data, historyName);
    sASZString->Release(historyName);
    return code;
}
