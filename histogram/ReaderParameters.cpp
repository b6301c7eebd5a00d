/*
 * Moves the histogram reader's requests between HiddenData and the host's recorded descriptor
 * parameters. Reading turns the recorded handle into a descriptor, takes its list of texts and
 * adds each one ParseRequest accepts. Writing formats each request into a text, puts the list and
 * the ranking into a new descriptor, and hands its handle to the host.
 */
#include "ReaderParameters.h"

#include "ListText.h"
#include "PIUObjects.h"

namespace {

constexpr DescriptorKeyID kRequests = PI_CODE('h', 'V', 'a', 'l');
constexpr DescriptorKeyID kRanking = PI_CODE('h', 'R', 'n', 'k');

} // namespace

void ReadScriptParameters(const PIFilterRecord* record, HiddenData* requests)
{
    const PIDescriptorParameters* parameters = record->descriptorParameters;
    PIUDescriptor descriptor;
    PIUList texts;
    // A missing piece or a host error at any step leaves requests as they were, and nothing is
    // reported.
    if (parameters == nullptr || parameters->descriptor == nullptr
        || sPSActionDescriptor->HandleToDescriptor(parameters->descriptor, descriptor.Out()) != piNoErr
        || sPSActionDescriptor->GetList(descriptor, kRequests, texts.Out()) != piNoErr)
        return;
    uint32_t count = 0;
    sPSActionList->GetCount(texts, &count);
    for (uint32_t i = 0; i < count; ++i) {
        std::string text;
        HiddenDataEntry entry;
        if (GetListText(texts, i, &text) && ParseRequest(text, &entry))
            AddRequest(*requests, entry);
    }
}

PIErr WriteScriptParameters(PIFilterRecord* record, const HiddenData& requests, const char* ranking)
{
    PIDescriptorParameters* parameters = record->descriptorParameters;
    if (parameters == nullptr)
        return piNoErr;
    PIUList texts = PIUList::Make();
    for (const HiddenDataEntry* entry : requests) {
        // Null entries are skipped, so the written list can be shorter than requests.
        if (entry != nullptr)
            sPSActionList->PutString(texts, FormatRequest(*entry).c_str());
    }
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(descriptor, kRanking, ranking);
    sPSActionDescriptor->PutList(descriptor, kRequests, texts);
    PIDescriptorHandle handle = nullptr;
    const PIErr error = sPSActionDescriptor->AsHandle(descriptor, &handle);
    // The old parameters are replaced only after AsHandle succeeds; on failure they stay and the
    // error is returned.
    if (error == piNoErr) {
        // The host disposes of the handle it handed over, and of this one.
        parameters->descriptor = handle;
        parameters->recordInfo = plugInDialogOptional;
    }
    return error;
}
