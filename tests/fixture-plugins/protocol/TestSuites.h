// Suite access for the platform's test plug-ins: acquired at the start of a call,
// released at its end.
#pragma once

#include "PISDK.h"

struct TestSuites {
    // Acquires the six suites in this order; each pointer stays null if AcquireSuite leaves the
    // suite unset.
    explicit TestSuites(SPBasicSuite* basic)
        : basic(basic)
    {
        Acquire(kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion, descriptor);
        Acquire(kPSActionListSuite, kPSActionListSuiteVersion, list);
        Acquire(kPSActionReferenceSuite, kPSActionReferenceSuiteVersion, reference);
        Acquire(kPSActionControlSuite, kPSActionControlSuiteVersion, control);
        Acquire(kPSDescriptorRegistrySuite, kPSDescriptorRegistrySuiteVersion, registry);
        Acquire(kPIHandleSuite, kPIHandleSuiteVersion, handle);
    }
    // Releases each suite the constructor acquired, by the same name and version.
    ~TestSuites()
    {
        basic->ReleaseSuite(kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion);
        basic->ReleaseSuite(kPSActionListSuite, kPSActionListSuiteVersion);
        basic->ReleaseSuite(kPSActionReferenceSuite, kPSActionReferenceSuiteVersion);
        basic->ReleaseSuite(kPSActionControlSuite, kPSActionControlSuiteVersion);
        basic->ReleaseSuite(kPSDescriptorRegistrySuite, kPSDescriptorRegistrySuiteVersion);
        basic->ReleaseSuite(kPIHandleSuite, kPIHandleSuiteVersion);
    }

    // Procs is deduced from the member passed in, so each suite is cast to its own procs type.
    template <typename Procs> void Acquire(const char* name, int32_t version, const Procs*& procs)
    {
        const void* suite = nullptr;
        basic->AcquireSuite(name, version, &suite);
        procs = static_cast<const Procs*>(suite);
    }

    // id starts at 0, so a conversion that sets nothing yields key 0.
    DescriptorKeyID Key(const char* stringID) const
    {
        DescriptorTypeID id = 0;
        control->StringIDToTypeID(stringID, &id);
        return id;
    }

    // Used by the destructor too, so basic must stay valid for this object's whole life.
    SPBasicSuite* basic;
    const PSActionDescriptorProcs* descriptor = nullptr;
    const PSActionListProcs* list = nullptr;
    const PSActionReferenceProcs* reference = nullptr;
    const PSActionControlProcs* control = nullptr;
    const PSDescriptorRegistryProcs* registry = nullptr;
    const PIHandleProcs* handle = nullptr;
};
