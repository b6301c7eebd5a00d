// An automation plug-in for the platform's tests. Its "task" parameter says what to do:
//   "count": keeps a counter in the registry entry "testCounter" and answers its value;
//   "nest":  plays the event named by "event" with the object under "parameters" and
//            answers the nested code and result;
//   "crash": brings the process down, as a faulty plug-in would.
// It refuses to load on hosts older than version 10.
#include "TestSuites.h"

#include <csignal>
#include <cstring>
#include <string>

namespace {

// Asks the host for the target application's HstV property and returns its VrsM value; a failed
// lookup returns 0, which the reload check treats as too old.
int HostMajorVersion(const TestSuites& suites)
{
    PIActionReference reference = nullptr;
    suites.reference->Make(&reference);
    suites.reference->PutProperty(reference, PI_CODE('P', 'r', 'p', 'r'), PI_CODE('H', 's', 't', 'V'));
    suites.reference->PutEnumerated(
        reference, PI_CODE('c', 'a', 'p', 'p'), PI_CODE('O', 'r', 'd', 'n'), PI_CODE('T', 'r', 'g', 't'));
    PIActionDescriptor answer = nullptr;
    int32_t major = 0;
    // The answer is freed only when Get succeeded, and the version object only when it was found.
    if (suites.control->Get(&answer, reference) == piNoErr) {
        PIActionDescriptor version = nullptr;
        if (suites.descriptor->GetObject(answer, PI_CODE('H', 's', 't', 'V'), nullptr, &version) == piNoErr) {
            suites.descriptor->GetInteger(version, PI_CODE('V', 'r', 's', 'M'), &major);
            suites.descriptor->Free(version);
        }
        suites.descriptor->Free(answer);
    }
    suites.reference->Free(reference);
    return major;
}

// The buffer starts empty, and text longer than 255 characters does not fit it.
std::string Text(const TestSuites& suites, PIActionDescriptor descriptor, DescriptorKeyID key)
{
    char buffer[256] = "";
    suites.descriptor->GetString(descriptor, key, buffer, sizeof buffer);
    return buffer;
}

// Reads the last count from the registry (0 when there is no entry), adds one and stores it again,
// so successive calls answer 1, 2, 3.
PIErr Count(const TestSuites& suites, PIActionDescriptor result)
{
    const DescriptorKeyID countKey = suites.Key("count");
    int32_t count = 0;
    PIActionDescriptor stored = nullptr;
    if (suites.registry->Get("testCounter", &stored) == piNoErr) {
        suites.descriptor->GetInteger(stored, countKey, &count);
        suites.descriptor->Free(stored);
    }
    ++count;
    PIActionDescriptor entry = nullptr;
    suites.descriptor->Make(&entry);
    suites.descriptor->PutInteger(entry, countKey, count);
    const PIErr error = suites.registry->Register("testCounter", entry, false);
    suites.descriptor->Free(entry);
    // The result gets the count even if Register failed; PluginMain then frees it and returns the
    // error.
    suites.descriptor->PutInteger(result, countKey, count);
    return error;
}

// Plays the named event silently and reports its code in the result; Nest itself returns piNoErr,
// so a failed nested play still sends back a result.
PIErr Nest(const TestSuites& suites, PIActionDescriptor parameters, PIActionDescriptor result)
{
    DescriptorTypeID event = 0;
    suites.control->StringIDToTypeID(Text(suites, parameters, suites.Key("event")).c_str(), &event);
    PIActionDescriptor nestedParameters = nullptr;
    suites.descriptor->GetObject(parameters, suites.Key("parameters"), nullptr, &nestedParameters);

    PIActionDescriptor nestedResult = nullptr;
    const PIErr code = suites.control->Play(&nestedResult, event, nestedParameters, plugInDialogSilent);
    suites.descriptor->PutInteger(result, suites.Key("nestedCode"), code);
    // The nested result is copied into the result only when the play produced one.
    if (nestedResult != nullptr) {
        suites.descriptor->PutObject(
            result, suites.Key("nestedResult"), PI_CODE('n', 'u', 'l', 'l'), nestedResult);
        suites.descriptor->Free(nestedResult);
    }
    if (nestedParameters != nullptr)
        suites.descriptor->Free(nestedParameters);
    return piNoErr;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t PluginMain(
    const char* caller, const char* selector, void* message)
{
    auto* plugin = static_cast<PSActionsPlugInMessage*>(message);
    const TestSuites suites(plugin->basic);
    // On reload, the plug-in refuses to load when the host's major version is below 10.
    if (std::strcmp(caller, kSPAccessCaller) == 0 && std::strcmp(selector, kSPAccessReloadSelector) == 0)
        return HostMajorVersion(suites) < 10 ? errPlugInHostInsufficient : 0;
    // Any other call that is not a host DoIt is ignored with 0.
    if (!plugin->basic->IsEqual(caller, kPSHostCaller) || !plugin->basic->IsEqual(selector, kPSDoIt))
        return 0;

    PIActionParameters* action = plugin->actionParameters;
    if (action->descriptor == nullptr)
        return piParamErr;
    const std::string task = Text(suites, action->descriptor, suites.Key("task"));
    PIActionDescriptor result = nullptr;
    suites.descriptor->Make(&result);
    suites.descriptor->PutString(result, suites.Key("task"), task.c_str());
    // An unknown task leaves piParamErr, so the result is freed and that error is returned.
    PIErr error = piParamErr;
    if (task == "count")
        error = Count(suites, result);
    else if (task == "nest")
        error = Nest(suites, action->descriptor, result);
    else if (task == "crash")
        std::raise(SIGSEGV);
    if (error != piNoErr) {
        suites.descriptor->Free(result);
        return error;
    }
    // Hand the result back for recording; the platform owns both descriptors now.
    action->descriptor = result;
    // The result is recorded with its dialog optional.
    action->recordInfo = plugInDialogOptional;
    return piNoErr;
}
