// A module plug-in: carries a library of effects and starts the engine with it. Built
// once per library; the tables come from that library's generated data.
#include "EngineKeys.h"
#include "HostInfo.h"
#include "ModuleTables.h"
#include "PIUGetInfo.h"

#include <cstring>

namespace {

constexpr PIErr kCancelled = piUserCanceledErr;

PROCESSMODULEDATA Record()
{
    return PROCESSMODULEDATA {nullptr, moduleType, moduleID, actions, actionCount, messages};
}

// This plug-in's own name as the host shows it.
void GetModuleName(SPPluginRef plugin, char* buffer, int size)
{
    buffer[0] = '\0';
    ASZString name = nullptr;
    if (sPSUIHooks->GetPluginName(plugin, &name) == piNoErr) {
        sASZString->AsCString(name, buffer, static_cast<size_t>(size));
        sASZString->Release(name);
    }
}

PIErr PlayEngine(PIActionDescriptor descriptor, PIDialogPlayOptions options, PIUDescriptor* result)
{
    return sPSActionControl->Play(result->Out(), PIUTypeID(vireo::kEngineEvent), descriptor, options);
}

// The host's About command: the engine shows the module's pictures.
int32_t About()
{
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutData(descriptor, vireo::kAboutImage, aboutSize, pAbout);
    sPSActionDescriptor->PutData(descriptor, vireo::kAltAboutImage, altAboutSize, pAltAbout);
    PIUDescriptor result;
    PlayEngine(descriptor, plugInDialogDisplay, &result);
    return 0;
}

// The host's load-time question: refused on hosts that cannot run the engine.
int32_t Reload()
{
    char hostName[256] = "";
    GetHostName(hostName, sizeof hostName);
    if (std::strstr(hostName, "Elements") != nullptr || GetHostMajorVersion() <= 9)
        return errPlugInHostInsufficient;
    return 0;
}

// The engine asks for this module's data: answer through its callback.
int32_t AnswerRequest(PIActionParameters* parameters)
{
    using Callback = void (*)(PROCESSMODULEDATA*);
    Callback callback = nullptr;
    PROCESSMODULEDATA record = Record();
    const PIErr result
        = sPSActionDescriptor->GetData(parameters->descriptor, PIUTypeID("GetModuleData"), &callback);
    sPSActionDescriptor->GetData(parameters->descriptor, PIUTypeID("CallbackData"), &record.callbackData);
    if (result == piNoErr && callback != nullptr) {
        callback(&record);
        parameters->descriptor = nullptr;
        parameters->recordInfo = plugInDialogOptional;
    }
    return result;
}

// The user chose the module (or a recorded action of it replays): start the engine with
// this module's record.
int32_t Start(PIActionParameters* parameters)
{
    // A replay's recorded parameters reach the engine unchanged.
    PIUDescriptor made;
    PIActionDescriptor descriptor = parameters->descriptor;
    if (descriptor == nullptr) {
        made = PIUDescriptor::Make();
        descriptor = made;
    }
    PROCESSMODULEDATA record = Record();
    char name[256];
    GetModuleName(gPluginRef, name, sizeof name);
    sPSActionDescriptor->PutString(descriptor, vireo::kModule, name);
    const PROCESSMODULEDATA* address = &record;
    sPSActionDescriptor->PutData(descriptor, vireo::kModuleData, sizeof address, &address);

    PIUDescriptor result;
    PIErr code = PlayEngine(descriptor, parameters->playInfo, &result);
    if (code == piNoErr && !result)
        code = kCancelled;
    // The engine's result goes on to the host: the recorded parameters of a run, or the
    // message that says why it failed.
    if (code == piNoErr || result) {
        parameters->descriptor = result.release();
        parameters->recordInfo = plugInDialogOptional;
    }
    return code;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t PluginMain(
    const char* caller, const char* selector, void* message)
{
    auto* plugin = static_cast<PSActionsPlugInMessage*>(message);
    const PIUCall call(plugin->basic, plugin->plugInRef);
    try {
        if (sSPBasic->IsEqual(caller, kSPInterfaceCaller)
            && sSPBasic->IsEqual(selector, kSPInterfaceAboutSelector))
            return About();
        if (sSPBasic->IsEqual(caller, kSPAccessCaller)
            && sSPBasic->IsEqual(selector, kSPAccessReloadSelector))
            return Reload();
        if (sSPBasic->IsEqual(caller, kPSHostCaller) && sSPBasic->IsEqual(selector, kPSDoIt)) {
            PIActionParameters* parameters = plugin->actionParameters;
            if (PIUHasKey(parameters->descriptor, PIUTypeID("GetModuleData")))
                return AnswerRequest(parameters);
            return Start(parameters);
        }
    } catch (const SuiteUnavailable&) {
        return kCancelled;
    }
    return 0;
}
