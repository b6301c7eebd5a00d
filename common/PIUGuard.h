// The last line of defence of a plug-in entry: nothing thrown inside a call may cross
// into the host, and a call that ends that way never reports success.
#pragma once

#include "PIUSuites.h"

#include <cstdint>
#include <exception>
#include <new>

// Runs body and returns its code; a suite the host does not hand out, memory that runs
// out, or any other exception ends the call with an error code instead.
template <typename Body> int32_t PIUGuarded(Body body) noexcept
{
    try {
        return body();
    } catch (const SuiteUnavailable&) {
        return piSuiteNotFoundErr;
    } catch (const std::bad_alloc&) {
        return piMemFullErr;
    } catch (...) {
        return piParamErr;
    }
}
