// The recorded parameters of a run: the batch and its options as the host records them
// after a successful run and hands them back on replay.
#include "EngineKeys.h"
#include "PITerms.h"
#include "PIUGetInfo.h"
#include "VireoParams.h"
#include "run/RunLog.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Upper bound on the length of each of the three names read from an entry.
constexpr uint32_t kNameLength = 255;

// Why a recorded side cannot be a size: empty when it can (absent, or in a unit that is not read).
std::string SideProblem(PIActionDescriptor entry, DescriptorKeyID key, const char* side)
{
    // A side that is missing or recorded in another unit is not a problem here; ReadSide ignores
    // it as well.
    DescriptorUnitID unit = 0;
    double value = 0;
    if (sPSActionDescriptor->GetUnitFloat(entry, key, &unit, &value) != piNoErr
        || (unit != unitPixels && unit != unitDistance))
        return {};
    // Pixels must fit an int32_t because ReadSide truncates them into one, while points only need
    // to be finite and non-negative: 5e9 pixels is refused, 5e9 points passes.
    const double largest = unit == unitPixels ? INT32_MAX : DBL_MAX;
    if (std::isfinite(value) && value >= 0 && value <= largest)
        return {};
    // %g keeps the message short: -12 pixels reads "its width of -12 pixels is no size".
    char number[32];
    std::snprintf(number, sizeof number, "%g", value);
    return std::string("its ") + side + " of " + number + (unit == unitPixels ? " pixels" : " points")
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
    // Only the field for the recorded unit is set; the other is left as it was.
    if (unit == unitPixels)
        *pixels = static_cast<int32_t>(value);
    else if (unit == unitDistance)
        *points = value;
}

// Why the list's element at index cannot be a batch entry; empty when it can.
std::string EntryProblem(PIActionList list, uint32_t index)
{
    DescriptorTypeID type = 0;
    // The type is checked before reading, so a non-object element is reported instead of being
    // read.
    if (sPSActionList->GetType(list, index, &type) != piNoErr || type != typeObject)
        return "it is not an effect";
    PIUDescriptor entry;
    if (sPSActionList->GetObject(list, index, nullptr, entry.Out()) != piNoErr || !entry)
        return "it cannot be read";
    // Width is checked before height, so the width's problem is the one reported when both sides
    // are bad.
    for (const auto& [key, side] : {std::pair {keyWidth, "width"}, std::pair {keyHeight, "height"}}) {
        if (std::string problem = SideProblem(entry, key, side); !problem.empty())
            return problem;
    }
    return {};
}

int ReadMaskMode(PIActionDescriptor entry)
{
    // A missing or false create-mask flag gives 0. A mask with an unreadable hide flag also gives
    // 0. Mask true with hide false gives 1, and with hide true gives 2.
    bool mask = false;
    if (PIUGetSingleItemFromDescriptor(entry, vireo::kCreateMask, &mask) != piNoErr || !mask)
        return 0;
    bool hide = false;
    if (PIUGetSingleItemFromDescriptor(entry, vireo::kHideEffect, &hide) != piNoErr)
        return 0;
    return hide ? 2 : 1;
}

VireoAction* ReadEntry(PIActionDescriptor entry)
{
    std::string module, set, effect;
    // A missing name stays empty; ResolveBatch later reports that entry as an effect not
    // available.
    PIUGetSingleItemFromDescriptor(entry, vireo::kModule, &module, kNameLength);
    PIUGetSingleItemFromDescriptor(entry, vireo::kSet, &set, kNameLength);
    PIUGetSingleItemFromDescriptor(entry, vireo::kEffect, &effect, kNameLength);
    VireoResize resize;
    ReadSide(entry, keyWidth, &resize.widthPixels, &resize.width);
    ReadSide(entry, keyHeight, &resize.heightPixels, &resize.height);
    PIUGetSingleItemFromDescriptor(entry, keyResolution, &resize.resolution);
    resize.resample = PIUHasKey(entry, vireo::kResample); // presence counts, whatever the value
    // The effect starts null until ResolveBatch. The resize is passed only when Given() holds, and
    // VireoAction copies it, so the local may go out of scope.
    return new VireoAction(module.c_str(), set.c_str(), effect.c_str(), nullptr,
        resize.Given() ? &resize : nullptr, ReadMaskMode(entry));
}

PIErr ReadData(PIActionDescriptor descriptor, DescriptorKeyID key, std::vector<unsigned char>* bytes)
{
    int32_t length = 0;
    PIErr error = sPSActionDescriptor->GetDataLength(descriptor, key, &length);
    // A negative length becomes piParamErr, and bytes is left unchanged on either failure.
    if (error != piNoErr || length < 0)
        return error != piNoErr ? error : PIErr {piParamErr};
    bytes->resize(static_cast<std::size_t>(length));
    return sPSActionDescriptor->GetData(descriptor, key, bytes->data());
}

PIUDescriptor WriteEntry(const VireoAction& action)
{
    PIUDescriptor entry = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(entry, vireo::kModule, action.moduleName.c_str());
    sPSActionDescriptor->PutString(entry, vireo::kSet, action.setName.c_str());
    sPSActionDescriptor->PutString(entry, vireo::kEffect, action.effectName.c_str());
    if (const VireoResize* resize = action.resize.get()) {
        // In this order: a later put of a key replaces an earlier one.
        if (resize->widthPixels != 0)
            sPSActionDescriptor->PutUnitFloat(entry, keyWidth, unitPixels, resize->widthPixels);
        if (resize->heightPixels != 0)
            sPSActionDescriptor->PutUnitFloat(entry, keyHeight, unitPixels, resize->heightPixels);
        // With both a pixel and a point width set, the points value is the one kept under
        // keyWidth, and likewise for height.
        if (resize->width != 0)
            sPSActionDescriptor->PutUnitFloat(entry, keyWidth, unitDistance, resize->width);
        if (resize->height != 0)
            sPSActionDescriptor->PutUnitFloat(entry, keyHeight, unitDistance, resize->height);
        if (resize->resolution != 0)
            sPSActionDescriptor->PutFloat(entry, keyResolution, resize->resolution);
        if (resize->resample)
            sPSActionDescriptor->PutBoolean(entry, vireo::kResample, true);
    }
    // maskMode 1 writes hide false and 2 writes hide true, which ReadMaskMode maps back to 1 and
    // 2.
    if (action.maskMode > 0) {
        sPSActionDescriptor->PutBoolean(entry, vireo::kCreateMask, true);
        sPSActionDescriptor->PutBoolean(entry, vireo::kHideEffect, action.maskMode == 2);
    }
    return entry;
}

} // namespace

PIErr ReadScriptParams(PIActionDescriptor descriptor, VireoParams* params)
{
    // A null descriptor means no recorded parameters, so the values already in params stand.
    if (descriptor == nullptr)
        return piNoErr;
    PIUList list;
    if (sPSActionDescriptor->GetList(descriptor, vireo::kActionList, list.Out()) != piNoErr) {
        // A value of another type under the list key is told apart from a descriptor that has no
        // list key at all.
        if (PIUHasKey(descriptor, vireo::kActionList)) {
            LogError("The recorded parameters are damaged: the list of effects (VRAL) is not a list.");
            return piParamErr;
        }
        if (PIUHasKey(descriptor, vireo::kModule)) {
            // Started from a module's menu command: only the module is preselected.
            uint32_t length = 0;
            // The recorded string's length is used as the bound when reading the module name.
            sPSActionDescriptor->GetStringLength(descriptor, vireo::kModule, &length);
            return PIUGetSingleItemFromDescriptor(descriptor, vireo::kModule, &params->moduleName, length);
        }
        // The About road: the two pictures.
        ReadData(descriptor, vireo::kAboutImage, &params->aboutImage);
        return ReadData(descriptor, vireo::kAltAboutImage, &params->altAboutImage);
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
    // Entries are read only after every one has passed the check, so a refused list leaves batch
    // unchanged.
    for (uint32_t i = 0; i < count; ++i) {
        PIUDescriptor entry;
        sPSActionList->GetObject(list, i, nullptr, entry.Out());
        // Entries are appended to whatever batch already holds.
        params->batch.Add(ReadEntry(entry));
    }
    // A one-entry batch also sets the chosen module, set and effect; any other count, including
    // zero, turns on showBatch.
    if (count == 1) {
        const VireoAction* only = params->batch[0];
        params->moduleName = only->moduleName;
        params->setName = only->setName;
        params->effectName = only->effectName;
    } else {
        params->showBatch = true;
    }
    // Options missing from the descriptor keep their current values; hideEffect is read only when
    // createMask ends up true.
    PIUGetSingleItemFromDescriptor(descriptor, vireo::kMergeResults, &params->mergeResults);
    PIUGetSingleItemFromDescriptor(descriptor, vireo::kCreateMask, &params->createMask);
    if (params->createMask)
        PIUGetSingleItemFromDescriptor(descriptor, vireo::kHideEffect, &params->hideEffect);
    // The code returned is the one from reading the list's count.
    return result;
}

PIErr WriteScriptParams(PIActionDescriptor* slot, VireoParams* params)
{
    PIUList list = PIUList::Make();
    // Null entries are skipped, so the list may be shorter than batch.Count().
    for (const VireoAction* action : params->batch) {
        if (action != nullptr)
            sPSActionList->PutObject(list, vireo::kActionClass, WriteEntry(*action));
    }
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutList(descriptor, vireo::kActionList, list);
    sPSActionDescriptor->PutBoolean(descriptor, vireo::kMergeResults, params->mergeResults);
    // The run-level mask options are recorded only when merging or for a single entry; an unmerged
    // batch of several entries carries its masks per entry.
    if (params->mergeResults || params->batch.Count() == 1) {
        sPSActionDescriptor->PutBoolean(descriptor, vireo::kCreateMask, params->createMask);
        if (params->createMask)
            sPSActionDescriptor->PutBoolean(descriptor, vireo::kHideEffect, params->hideEffect);
    }
    *slot = descriptor.release();
    return piNoErr;
}
