// Descriptors, references and lists owned for a scope: freed with the suite's Free when
// the owner ends, unless released to someone else.
#pragma once

#include "PIUSuites.h"

#include <utility>

template <typename Handle, typename Procs, PIUSuite<Procs>& suite> class PIUOwned {
public:
    PIUOwned() = default;
    explicit PIUOwned(Handle handle)
        : handle(handle)
    {
    }
    ~PIUOwned() { Reset(); }

    PIUOwned(const PIUOwned&) = delete;
    PIUOwned& operator=(const PIUOwned&) = delete;
    PIUOwned(PIUOwned&& other) noexcept
        : handle(std::exchange(other.handle, nullptr))
    {
    }
    PIUOwned& operator=(PIUOwned&& other) noexcept
    {
        Reset();
        handle = std::exchange(other.handle, nullptr);
        return *this;
    }

    // A new, empty object.
    static PIUOwned Make()
    {
        Handle made = nullptr;
        suite->Make(&made);
        return PIUOwned(made);
    }

    Handle get() const { return handle; }
    operator Handle() const { return handle; }
    explicit operator bool() const { return handle != nullptr; }
    // Where a suite call that hands out a new object stores it; frees the old one first.
    Handle* Out()
    {
        Reset();
        return &handle;
    }
    Handle release() { return std::exchange(handle, nullptr); }
    void Reset()
    {
        if (handle != nullptr)
            suite->Free(std::exchange(handle, nullptr));
    }

private:
    Handle handle = nullptr;
};

using PIUDescriptor = PIUOwned<PIActionDescriptor, PSActionDescriptorProcs, sPSActionDescriptor>;
using PIUReference = PIUOwned<PIActionReference, PSActionReferenceProcs, sPSActionReference>;
using PIUList = PIUOwned<PIActionList, PSActionListProcs, sPSActionList>;
