// The entry of an automation plug-in that does one thing when it is played: the host's
// "Do It" runs the plug-in with the action parameters it hands over; other calls do nothing.
#pragma once

#include "PIActions.h"
#include "PIUGuard.h"
#include "PIUSuites.h"

#include <cstdint>

// run(PIActionParameters*) returns the host code; it is guarded by PIUGuarded.
template <typename Run>
int32_t PIUAutomationMain(const char* caller, const char* selector, void* message, Run run)
{
    auto* plugin = static_cast<PSActionsPlugInMessage*>(message);
    if (plugin == nullptr || plugin->basic == nullptr)
        return piParamErr;
    const PIUCall call(plugin->basic, plugin->plugInRef);
    if (!sSPBasic->IsEqual(caller, kPSHostCaller) || !sSPBasic->IsEqual(selector, kPSDoIt))
        return piNoErr;
    return PIUGuarded([&] { return run(plugin->actionParameters); });
}
