/*
 * Turns the descriptor the plug-in is played with into a func and carries out the run.
 * ReadScriptParams finds the domain, then either the store form or a named function whose recorded
 * curves fill its params. DoFunction takes a stored or fresh measurement and either stores it or
 * plays the filter through the host with the curves' values. InitFuncs must have run first.
 */
#include "ProcessorRun.h"

#include "Measurements.h"
#include "PITerms.h"
#include "PIUGetInfo.h"
#include "ProcessorDefs.h"
#include "ProcessorKeys.h"
#include "ProcessorParams.h"
#include "StoredMeasurements.h"

#include <string>

namespace Norvane {

namespace {

using namespace script;

constexpr uint32_t kMaxNameLength = 255;

// The text under key, or "" when there is none.
std::string ReadName(PIActionDescriptor descriptor, DescriptorKeyID key)
{
    std::string name;
    // At most kMaxNameLength characters are read, and a missing key leaves the string empty.
    PIUGetSingleItemFromDescriptor(descriptor, key, &name, kMaxNameLength);
    return name;
}

bool ReadFlag(PIActionDescriptor descriptor, DescriptorKeyID key)
{
    bool flag = false;
    PIUGetSingleItemFromDescriptor(descriptor, key, &flag);
    return flag;
}

// Each recorded parameter's points go to the function's parameter of that name.
void ReadRecordedParameters(PIActionDescriptor descriptor, func* f)
{
    PIUList recorded;
    if (sPSActionDescriptor->GetList(descriptor, kParameters, recorded.Out()) != piNoErr)
        return;
    uint32_t count = 0;
    sPSActionList->GetCount(recorded, &count);
    for (uint32_t i = 0; i < count; ++i) {
        PIUDescriptor object;
        if (sPSActionList->GetObject(recorded, i, nullptr, object.Out()) != piNoErr)
            continue;
        // Unknown names are skipped; a name recorded twice appends both curves' points to the same
        // param.
        if (param* parameter = f->GetParam(ReadName(object, kName).c_str()))
            parameter->ParseDescriptor(object);
    }
}

double Measure(DescriptorKeyID domainKey)
{
    switch (domainKey) {
    case keyResolution: return GetImageResolution();
    // Points times pixels per inch over 72 gives pixels: 720 points at 300 ppi is 3000.
    case keyWidth: return GetImageWidth() * GetImageResolution() / 72;
    case script::kEdgeWidth: return GetImageEdgeWidth();
    }
    // A domain key not listed above measures 0.
    return 0;
}

} // namespace

std::unique_ptr<func> ReadScriptParams(PIActionDescriptor descriptor)
{
    if (descriptor == nullptr)
        return nullptr;
    domainDef* domain = GetDomainDef(ReadName(descriptor, kDomain).c_str());
    if (domain == nullptr)
        return nullptr;
    if (ReadFlag(descriptor, kStoreOnly))
        return std::make_unique<func>(GetFuncDef(0), domain, true, false);
    funcDef* function = GetFuncDef(ReadName(descriptor, kFunction).c_str());
    if (function == nullptr)
        return nullptr;
    auto f = std::make_unique<func>(function, domain, false, ReadFlag(descriptor, kUseStored));
    ReadRecordedParameters(descriptor, f.get());
    return f;
}

int32_t DoFunction(func* f)
{
    double value = 0;
    // A fresh measurement is taken whenever stored values may not be used or none is found.
    if (!f->useStored || !GetStoredMeasurement(f->domain->key, &value))
        value = Measure(f->domain->key);
    if (f->store)
        return StoreMeasurement(f->domain->key, value);
    // A failed edge-width measurement is -1, which the curves answer with their values for
    // soft edges: the engine tells the user which values were played.
    if (f->domain->key == script::kEdgeWidth && value < 0) {
        std::string play = std::string(f->def->name) + " with";
        for (const param* parameter : f->params)
            play += (parameter == f->params[0] ? " " : ", ") + parameter->ValueText(value);
        NoteUnmeasuredEdgeWidth(play);
    }
    PIUDescriptor play = f->CreatePlayDescriptor(value);
    PIUDescriptor answer;
    // The host's answer descriptor is dropped; only its code is returned.
    return sPSActionControl->Play(answer.Out(), f->def->eventID, play, plugInDialogDontDisplay);
}

} // namespace Norvane
