// The processor plug-in's entry: played with a domain and either the store form or a
// function with its curves, it measures and stores, or plays the filter; what it was
// played with is handed back for recording when the run succeeds.
#include "PIUAutomationMain.h"
#include "ProcessorDefs.h"
#include "ProcessorRun.h"

namespace {

int32_t Run(PIActionParameters* parameters)
{
    using namespace Norvane;
    InitFuncs();
    std::unique_ptr<func> f = ReadScriptParams(parameters != nullptr ? parameters->descriptor : nullptr);
    if (f == nullptr)
        f = GetDefaultFunction();
    const int32_t error = DoFunction(f.get());
    if (error == piNoErr && parameters != nullptr) {
        // The host owns the descriptor it handed over and takes this one in its place.
        parameters->descriptor = f->CreateDescriptor().release();
        parameters->recordInfo = plugInDialogOptional;
    }
    return error;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t PluginMain(
    const char* caller, const char* selector, void* message)
{
    return PIUAutomationMain(caller, selector, message, Run);
}
