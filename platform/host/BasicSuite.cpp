// The basic suite: every other suite by name and version.
#include "Suites.h"

#include <cstring>
#include <string>

namespace platform {

namespace {

// One suite that the basic suite hands out; procs returns its procedure table with the type
// erased.
struct SuiteEntry {
    const char* name;
    int32_t version;
    const void* (*procs)();
};

// Adapts each typed suite getter to the single signature that SuiteEntry stores.
template <typename Procs, const Procs* (*Get)()> const void* Erased()
{
    return Get();
}

const SuiteEntry kSuites[] = {
    {kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion,
        Erased<PSActionDescriptorProcs, DescriptorSuite>},
    {kPSActionListSuite, kPSActionListSuiteVersion, Erased<PSActionListProcs, ListSuite>},
    {kPSActionReferenceSuite, kPSActionReferenceSuiteVersion, Erased<PSActionReferenceProcs, ReferenceSuite>},
    {kPSActionControlSuite, kPSActionControlSuiteVersion, Erased<PSActionControlProcs, ControlSuite>},
    {kPSBasicActionControlSuite, kPSBasicActionControlSuiteVersion,
        Erased<PSBasicActionControlProcs, BasicActionControlSuite>},
    {kPSDescriptorRegistrySuite, kPSDescriptorRegistrySuiteVersion,
        Erased<PSDescriptorRegistryProcs, RegistrySuite>},
    {kPIHandleSuite, kPIHandleSuiteVersion, Erased<PIHandleProcs, HandleSuite>},
    {kPIPathSuite, kPIPathSuiteVersion, Erased<PIPathProcs, PathSuite>},
    {kASZStringSuite, kASZStringSuiteVersion, Erased<ASZStringSuite, ZStringSuite>},
    {kPIPluginsSuite, kPIPluginsSuiteVersion, Erased<PIPluginsProcs, PluginsSuite>},
    {kPSUIHooksSuite, kPSUIHooksSuiteVersion, Erased<PSUIHooksSuite1, UIHooksSuite>},
    {kPIChannelPortsSuite, kPIChannelPortsSuiteVersion, Erased<PIChannelPortProcs, ChannelPortsSuite>},
    {kPIProgressSuite, kPIProgressSuiteVersion, Erased<PIProgressProcs, ProgressSuite>},
};

// Name and version must both match, so a known name at another version is not found.
const SuiteEntry* FindSuite(const char* name, int32_t version)
{
    for (const SuiteEntry& entry : kSuites) {
        if (std::strcmp(entry.name, name) == 0 && entry.version == version)
            return &entry;
    }
    return nullptr;
}

PIErr AcquireSuite(const char* name, int32_t version, const void** suite)
{
    // A null name or a null result pointer reports the suite as not found instead of failing.
    const SuiteEntry* entry = name != nullptr ? FindSuite(name, version) : nullptr;
    if (entry == nullptr || suite == nullptr)
        return piSuiteNotFoundErr;
    *suite = entry->procs();
    return piNoErr;
}

PIErr ReleaseSuite(const char* name, int32_t version)
{
    // Nothing is held per acquire, so releasing only checks that the suite is known.
    return name != nullptr && FindSuite(name, version) != nullptr ? piNoErr : piSuiteNotFoundErr;
}

PIBoolean IsEqual(const char* token1, const char* token2)
{
    // Null never equals anything, not even another null.
    return token1 != nullptr && token2 != nullptr && std::strcmp(token1, token2) == 0;
}

SPBasicSuite basicSuite = {AcquireSuite, ReleaseSuite, IsEqual};

} // namespace

// Returns the same static suite on every call.
SPBasicSuite* TheBasicSuite()
{
    return &basicSuite;
}

PIErr CopyText(const std::string& text, char* buffer, std::size_t bufferSize)
{
    if (buffer == nullptr || bufferSize == 0)
        return piParamErr;
    // Truncates to fit and always terminates the text: "hello" copied into 4 bytes gives "hel",
    // and the result is still piNoErr.
    const std::size_t length = std::min(text.size(), bufferSize - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return piNoErr;
}

} // namespace platform
