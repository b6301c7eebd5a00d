// A module plug-in for the engine's tests: it answers the engine's request for module
// data with the sample module's tables, under the event of the third known module.
#include "ModuleTables.h"
#include "PIUGetInfo.h"

#include <cstring>

extern "C" __attribute__((visibility("default"))) int32_t PluginMain(
    const char* caller, const char* selector, void* message)
{
    auto* plugin = static_cast<PSActionsPlugInMessage*>(message);
    const PIUCall call(plugin->basic, plugin->plugInRef);
    if (!sSPBasic->IsEqual(caller, kPSHostCaller) || !sSPBasic->IsEqual(selector, kPSDoIt))
        return 0;
    PIActionDescriptor request = plugin->actionParameters->descriptor;
    using Callback = void (*)(PROCESSMODULEDATA*);
    Callback callback = nullptr;
    PROCESSMODULEDATA record {nullptr, moduleType, moduleID, actions, actionCount, messages};
    if (request == nullptr
        || sPSActionDescriptor->GetData(request, PIUTypeID("GetModuleData"), &callback) != piNoErr)
        return piParamErr;
    sPSActionDescriptor->GetData(request, PIUTypeID("CallbackData"), &record.callbackData);
    callback(&record);
    return 0;
}
