// The entry of a filter plug-in that does one thing when it is started: the host's start
// selector runs the plug-in with the filter record; other selectors do nothing.
#pragma once

#include "PIFilter.h"
#include "PIUGuard.h"
#include "PIUSuites.h"

#include <cstdint>

// run(PIFilterRecord*) returns the host code; it is guarded by PIUGuarded.
template <typename Run>
void PIUFilterMain(int16_t selector, PIFilterRecord* record, int16_t* result, Run run)
{
    if (result == nullptr)
        return;
    *result = piNoErr;
    if (selector != filterSelectorStart || record == nullptr)
        return;
    const PIUCall call(record->sSPBasic, record->plugInRef);
    *result = static_cast<int16_t>(PIUGuarded([&] { return int32_t {run(record)}; }));
}
