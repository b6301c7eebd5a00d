// The action control suite (plays, reads, identifiers, history), the identifier-only
// basic action control suite, and the descriptor registry.
#include "Handles.h"
#include "Host.h"
#include "Suites.h"
#include "Terminology.h"

namespace platform {

namespace {

// Passes a null descriptor on as no parameters. An answer is asked for only when the caller gave a
// result slot, and ownership of that answer moves to the returned handle, which is null when the
// play produced nothing.
PIErr Play(PIActionDescriptor* result, DescriptorEventID event, PIActionDescriptor descriptor,
    PIDialogPlayOptions options)
{
    return Guarded([&] {
        std::unique_ptr<ActionDescriptor> answer;
        const PIErr code = TheHost().Play(event, descriptor != nullptr ? FromHandle(descriptor) : nullptr,
            options, result != nullptr ? &answer : nullptr);
        // Written on failure too, so a failed play hands back the ErrorResult descriptor
        // Host::Play builds with the error text.
        if (result != nullptr)
            *result = ToHandle(answer.release());
        return code;
    });
}

// Both pointers are required. *result is touched only on success, so on failure the caller's
// variable keeps what it held.
PIErr Get(PIActionDescriptor* result, PIActionReference reference)
{
    return Guarded([&] {
        if (result == nullptr || reference == nullptr)
            return PIErr {piParamErr};
        std::unique_ptr<ActionDescriptor> answer;
        const PIErr code = TheHost().Get(*FromHandle(reference), &answer);
        if (code == piNoErr)
            *result = ToHandle(answer.release());
        return code;
    });
}

PIErr StringIDToTypeIDProc(const char* stringID, DescriptorTypeID* typeID)
{
    return Guarded([&] {
        if (stringID == nullptr || typeID == nullptr)
            return PIErr {piParamErr};
        *typeID = StringIDToTypeID(stringID);
        return PIErr {piNoErr};
    });
}

// An identifier with no string form is reported as piKeyNotFoundErr, not as an empty string. The
// copy into buffer of size bytes is left to CopyText.
PIErr TypeIDToStringIDProc(DescriptorTypeID typeID, char* buffer, uint32_t size)
{
    return Guarded([&] {
        const std::string stringID = TypeIDToStringID(typeID);
        if (stringID.empty())
            return PIErr {piKeyNotFoundErr};
        return CopyText(stringID, buffer, size);
    });
}

// name may be null; ZStringText turns it into empty text, which becomes the name of the history
// state.
PIErr SuspendHistory(PIActionReference document, PIHistoryCallback callback, void* data, ASZString name)
{
    return Guarded([&] {
        if (document == nullptr || callback == nullptr)
            return PIErr {piParamErr};
        return TheHost().SuspendHistory(*FromHandle(document), callback, data, ZStringText(name));
    });
}

// Aggregate initialization: the order must follow the field order of PSActionControlProcs.
const PSActionControlProcs controlProcs
    = {Play, Get, StringIDToTypeIDProc, TypeIDToStringIDProc, SuspendHistory};

// Shares the two identifier conversions with the full action control suite.
const PSBasicActionControlProcs basicControlProcs = {StringIDToTypeIDProc, TypeIDToStringIDProc};

const PSDescriptorRegistryProcs registryProcs = {
    [](const char* key, PIActionDescriptor descriptor, PIBoolean persistent) {
        return Guarded([&] {
            if (key == nullptr || descriptor == nullptr)
                return PIErr {piParamErr};
            TheHost().registry[key] = RegistryEntry {*FromHandle(descriptor), persistent != 0};
            return PIErr {piNoErr};
        });
    },
    [](const char* key) {
        return Guarded([&] {
            if (key == nullptr)
                return PIErr {piParamErr};
            return TheHost().registry.erase(key) > 0 ? PIErr {piNoErr} : PIErr {piKeyNotFoundErr};
        });
    },
    [](const char* key, PIActionDescriptor* descriptor) {
        return Guarded([&] {
            if (key == nullptr || descriptor == nullptr)
                return PIErr {piParamErr};
            const auto entry = TheHost().registry.find(key);
            if (entry == TheHost().registry.end())
                return PIErr {piKeyNotFoundErr};
            *descriptor = ToHandle(new ActionDescriptor(entry->second.descriptor));
            return PIErr {piNoErr};
        });
    },
};

} // namespace

const PSActionControlProcs* ControlSuite()
{
    return &controlProcs;
}

const PSBasicActionControlProcs* BasicActionControlSuite()
{
    return &basicControlProcs;
}

const PSDescriptorRegistryProcs* RegistrySuite()
{
    return &registryProcs;
}

} // namespace platform
