// The recorded parameters of a run: the batch and its options as the host records them
// after a successful run and hands them back on replay.
#include "PIUGetInfo.h"
#include "VireoParams.h"
#include "run/RunLog.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr DescriptorKeyID kActionList = PI_CODE('V', 'R', 'A', 'L');
constexpr DescriptorClassID kActionClass = PI_CODE('V', 'R', 'A', ' ');
constexpr DescriptorKeyID kModule = PI_CODE('V', 'R', 'M', 'd');
constexpr DescriptorKeyID kSet = PI_CODE('V', 'R', 'S', 't');
constexpr DescriptorKeyID kEffect = PI_CODE('V', 'R', 'A', 'c');
constexpr DescriptorKeyID kWidth = PI_CODE('W', 'd', 't', 'h');
constexpr DescriptorKeyID kHeight = PI_CODE('H', 'g', 'h', 't');
constexpr DescriptorKeyID kResolution = PI_CODE('R', 's', 'l', 't');
constexpr DescriptorKeyID kResample = PI_CODE('R', 's', 'm', 'p');
constexpr DescriptorKeyID kCreateMask = PI_CODE('V', 'R', 'C', 'M');
constexpr DescriptorKeyID kHideEffect = PI_CODE('V', 'R', 'H', 'E');
constexpr DescriptorKeyID kMergeResults = PI_CODE('V', 'R', 'F', 'l');
constexpr DescriptorKeyID kAboutImage = PI_CODE('V', 'R', 'A', 'b');
constexpr DescriptorKeyID kAltAboutImage = PI_CODE('V', 'R', 'A', 'l');
constexpr DescriptorUnitID kPixels = PI_CODE('#', 'P', 'x', 'l');
constexpr DescriptorUnitID kPoints = PI_CODE('#', 'R', 'l', 't');
constexpr uint32_t kNameLength = 255;

// Why a recorded side cannot be a size: empty when it can (absent, or in a unit that is not read).
std::string SideProblem(PIActionDescriptor entry, DescriptorKeyID key, const char* side)
{
    DescriptorUnitID unit = 0;
    double value = 0;
    if (sPSActionDescriptor->GetUnitFloat(entry, key, &unit, &value) != piNoErr
        || (unit != kPixels && unit != kPoints))
        return {};
    const double largest = unit == kPixels ? INT32_MAX : DBL_MAX;
    if (std::isfinite(value) && value >= 0 && value <= largest)
        return {};
    char number[32];
    std::snprintf(number, sizeof number, "%g", value);
    return std::string("its ") + side + " of " + number + (unit == kPixels ? " pixels" : " points")
        + " is no size";
}

// A resize side: pixels (truncated; EntryProblem has checked the range) or points, by the
// unit it was recorded in.
void ReadSide(PIActionDescriptor entry, DescriptorKeyID key, int32_t* pixels, double* points)
{
    DescriptorUnitID unit = 0;
    double value = 0;
    if (sPSActionDescriptor->GetUnitFloat(entry, key, &unit, &value) != piNoErr)
        return;
    if (unit == kPixels)
        *pixels = static_cast<int32_t>(value);
    else if (unit == kPoints)
        *points = value;
}

// Why the list's element at index cannot be a batch entry; empty when it can.
std::string EntryProblem(PIActionList list, uint32_t index)
{
    DescriptorTypeID type = 0;
    if (sPSActionList->GetType(list, index, &type) != piNoErr || type != typeObject)
        return "it is not an effect";
    PIUDescriptor entry;
    if (sPSActionList->GetObject(list, index, nullptr, entry.Out()) != piNoErr || !entry)
        return "it cannot be read";
    for (const auto& [key, side] : {std::pair {kWidth, "width"}, std::pair {kHeight, "height"}}) {
        if (std::string problem = SideProblem(entry, key, side); !problem.empty())
            return problem;
    }
    return {};
}

int ReadMaskMode(PIActionDescriptor entry)
{
    bool mask = false;
    if (PIUGetSingleItemFromDescriptor(entry, kCreateMask, &mask) != piNoErr || !mask)
        return 0;
    bool hide = false;
    if (PIUGetSingleItemFromDescriptor(entry, kHideEffect, &hide) != piNoErr)
        return 0;
    return hide ? 2 : 1;
}

VireoAction* ReadEntry(PIActionDescriptor entry)
{
    std::string module, set, effect;
    PIUGetSingleItemFromDescriptor(entry, kModule, &module, kNameLength);
    PIUGetSingleItemFromDescriptor(entry, kSet, &set, kNameLength);
    PIUGetSingleItemFromDescriptor(entry, kEffect, &effect, kNameLength);
    VireoResize resize;
    ReadSide(entry, kWidth, &resize.widthPixels, &resize.width);
    ReadSide(entry, kHeight, &resize.heightPixels, &resize.height);
    PIUGetSingleItemFromDescriptor(entry, kResolution, &resize.resolution);
    resize.resample = PIUHasKey(entry, kResample); // presence counts, whatever the value
    return new VireoAction(module.c_str(), set.c_str(), effect.c_str(), nullptr,
        resize.Given() ? &resize : nullptr, ReadMaskMode(entry));
}

PIErr ReadData(PIActionDescriptor descriptor, DescriptorKeyID key, std::vector<unsigned char>* bytes)
{
    int32_t length = 0;
    PIErr error = sPSActionDescriptor->GetDataLength(descriptor, key, &length);
    if (error != piNoErr || length < 0)
        return error != piNoErr ? error : PIErr {piParamErr};
    bytes->resize(static_cast<std::size_t>(length));
    return sPSActionDescriptor->GetData(descriptor, key, bytes->data());
}

PIUDescriptor WriteEntry(const VireoAction& action)
{
    PIUDescriptor entry = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(entry, kModule, action.moduleName.c_str());
    sPSActionDescriptor->PutString(entry, kSet, action.setName.c_str());
    sPSActionDescriptor->PutString(entry, kEffect, action.effectName.c_str());
    if (const VireoResize* resize = action.resize.get()) {
        // In this order: a later put of a key replaces an earlier one.
        if (resize->widthPixels != 0)
            sPSActionDescriptor->PutUnitFloat(entry, kWidth, kPixels, resize->widthPixels);
        if (resize->heightPixels != 0)
            sPSActionDescriptor->PutUnitFloat(entry, kHeight, kPixels, resize->heightPixels);
        if (resize->width != 0)
            sPSActionDescriptor->PutUnitFloat(entry, kWidth, kPoints, resize->width);
        if (resize->height != 0)
            sPSActionDescriptor->PutUnitFloat(entry, kHeight, kPoints, resize->height);
        if (resize->resolution != 0)
            sPSActionDescriptor->PutFloat(entry, kResolution, resize->resolution);
        if (resize->resample)
            sPSActionDescriptor->PutBoolean(entry, kResample, true);
    }
    if (action.maskMode > 0) {
        sPSActionDescriptor->PutBoolean(entry, kCreateMask, true);
        sPSActionDescriptor->PutBoolean(entry, kHideEffect, action.maskMode == 2);
    }
    return entry;
}

} // namespace

PIErr ReadScriptParams(PIActionDescriptor descriptor, VireoParams* params)
{
    if (descriptor == nullptr)
        return piNoErr;
    PIUList list;
    if (sPSActionDescriptor->GetList(descriptor, kActionList, list.Out()) != piNoErr) {
        if (PIUHasKey(descriptor, kActionList)) {
            LogError("The recorded parameters are damaged: the list of effects (VRAL) is not a list.");
            return piParamErr;
        }
        if (PIUHasKey(descriptor, kModule)) {
            // Started from a module's menu command: only the module is preselected.
            uint32_t length = 0;
            sPSActionDescriptor->GetStringLength(descriptor, kModule, &length);
            return PIUGetSingleItemFromDescriptor(descriptor, kModule, &params->moduleName, length);
        }
        // The About road: the two pictures.
        ReadData(descriptor, kAboutImage, &params->aboutImage);
        return ReadData(descriptor, kAltAboutImage, &params->altAboutImage);
    }

    uint32_t count = 0;
    const PIErr result = sPSActionList->GetCount(list, &count);
    // A damaged list is refused as a whole: playing part of it would pass for the recorded run.
    for (uint32_t i = 0; i < count; ++i) {
        if (const std::string problem = EntryProblem(list, i); !problem.empty()) {
            LogError("The recorded parameters cannot be played: entry %u of %u of the batch is damaged (%s).",
                i + 1, count, problem);
            return piParamErr;
        }
    }
    for (uint32_t i = 0; i < count; ++i) {
        PIUDescriptor entry;
        sPSActionList->GetObject(list, i, nullptr, entry.Out());
        params->batch.Add(ReadEntry(entry));
    }
    if (count == 1) {
        const VireoAction* only = params->batch[0];
        params->moduleName = only->moduleName;
        params->setName = only->setName;
        params->effectName = only->effectName;
    } else {
        params->showBatch = true;
    }
    PIUGetSingleItemFromDescriptor(descriptor, kMergeResults, &params->mergeResults);
    PIUGetSingleItemFromDescriptor(descriptor, kCreateMask, &params->createMask);
    if (params->createMask)
        PIUGetSingleItemFromDescriptor(descriptor, kHideEffect, &params->hideEffect);
    return result;
}

PIErr WriteScriptParams(PIActionDescriptor* slot, VireoParams* params)
{
    PIUList list = PIUList::Make();
    for (const VireoAction* action : params->batch) {
        if (action != nullptr)
            sPSActionList->PutObject(list, kActionClass, WriteEntry(*action));
    }
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutList(descriptor, kActionList, list);
    sPSActionDescriptor->PutBoolean(descriptor, kMergeResults, params->mergeResults);
    if (params->mergeResults || params->batch.Count() == 1) {
        sPSActionDescriptor->PutBoolean(descriptor, kCreateMask, params->createMask);
        if (params->createMask)
            sPSActionDescriptor->PutBoolean(descriptor, kHideEffect, params->hideEffect);
    }
    *slot = descriptor.release();
    return piNoErr;
}
