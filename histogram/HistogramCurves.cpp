// The histogram curves plug-in: applies a Curves adjustment whose points may name the
// histogram reader's measurements, as one history step "Histogram Curves" of the target
// document, and hands its points back for recording.
#include "CurvePoints.h"
#include "CurvesPlay.h"
#include "DictionaryReader.h"
#include "PITerms.h"
#include "PIUAutomationMain.h"

#include <cstring>

namespace {

constexpr const char* kHistoryName = "Histogram Curves";

// A host string for the history step, released when the run ends.
class HostString {
public:
    explicit HostString(const char* text) { sASZString->MakeFromCString(text, std::strlen(text), &string); }
    ~HostString()
    {
        if (string != nullptr)
            sASZString->Release(string);
    }
    HostString(const HostString&) = delete;
    HostString& operator=(const HostString&) = delete;

    ASZString get() const { return string; }

private:
    ASZString string = nullptr;
};

int32_t Run(PIActionParameters* parameters)
{
    HCData data;
    ReadNVDictionary(&data);
    // A bad point ends the reading; the points before it are still applied.
    ReadScriptParameters(parameters != nullptr ? parameters->descriptor : nullptr, &data);

    PIActionReference document = data.MakeReference();
    sPSActionReference->PutEnumerated(document, classDocument, typeOrdinal, enumTarget);
    const HostString name(kHistoryName);
    const PIErr error = sPSActionControl->SuspendHistory(document, Execute, &data, name.get());
    if (error == piNoErr && parameters != nullptr) {
        // The host owns the descriptor it handed over and takes this one in its place.
        parameters->descriptor = WriteScriptParameters(&data).release();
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
