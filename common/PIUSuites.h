// The platform's suites as every plug-in uses them: each acquired through the basic
// suite on first use, all released when the plug-in call returns (PIUSuitesRelease).
#pragma once

#include "PISDK.h"

#include <stdexcept>
#include <string>

// The host's basic suite and this plug-in's reference, stored at every entry.
extern SPBasicSuite* sSPBasic;
extern SPPluginRef gPluginRef;

// Thrown when the host does not hand out a suite.
class SuiteUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <typename Procs> class PIUSuite {
public:
    constexpr PIUSuite(const char* name, int32_t version)
        : name(name)
        , version(version)
    {
    }

    // Acquires the suite the first time; throws SuiteUnavailable when the host has none.
    const Procs* operator->() { return Get(); }
    const Procs* Get();
    // Gives the suite back if it was acquired.
    void Release();

private:
    const char* name;
    int32_t version;
    const Procs* procs = nullptr;
};

template <typename Procs> inline const Procs* PIUSuite<Procs>::Get()
{
    if (procs == nullptr) {
        const void* suite = nullptr;
        if (sSPBasic == nullptr || sSPBasic->AcquireSuite(name, version, &suite) != piNoErr
            || suite == nullptr)
            throw SuiteUnavailable(
                std::string("the host has no ") + name + " version " + std::to_string(version));
        procs = static_cast<const Procs*>(suite);
    }
    return procs;
}

template <typename Procs> inline void PIUSuite<Procs>::Release()
{
    if (procs != nullptr && sSPBasic != nullptr)
        sSPBasic->ReleaseSuite(name, version);
    procs = nullptr;
}

extern PIUSuite<PSActionDescriptorProcs> sPSActionDescriptor;
extern PIUSuite<PSActionReferenceProcs> sPSActionReference;
extern PIUSuite<PSActionListProcs> sPSActionList;
extern PIUSuite<PSActionControlProcs> sPSActionControl;
extern PIUSuite<PSBasicActionControlProcs> sPSBasicActionControl;
extern PIUSuite<PSDescriptorRegistryProcs> sPSRegistry;
extern PIUSuite<ASZStringSuite> sASZString;
extern PIUSuite<PSUIHooksSuite1> sPSUIHooks;
extern PIUSuite<PIHandleProcs> sPIHandle;
extern PIUSuite<PIPathProcs> sPIPath;
extern PIUSuite<PIPluginsProcs> sPIPlugins;
extern PIUSuite<PIProgressProcs> sPIProgress;

// Releases every suite acquired during this call.
void PIUSuitesRelease();

// Keeps the basic suite and plug-in reference of an entry and releases the suites
// acquired during it when it ends, whichever way it ends.
class PIUCall {
public:
    PIUCall(SPBasicSuite* basic, SPPluginRef plugin);
    ~PIUCall();

    PIUCall(const PIUCall&) = delete;
    PIUCall& operator=(const PIUCall&) = delete;
};
