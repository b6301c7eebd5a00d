/*
 * Plays the Curves command from the recorded points. PlayCurves groups the points by channel, and
 * MakeCurveDescriptor turns each non-empty group into a curve anchored at levels 0 and 255. All
 * curves are sent together as one Curves event, silent or with its dialog as showDialog says.
 * Execute is the host's entry point and runs this under PIUGuarded.
 */
#include "CurvesPlay.h"

#include "DictionaryLayout.h"
#include "PITerms.h"
#include "PIUGuard.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 3> kChannels = {dictionary::kRed, dictionary::kGreen, dictionary::kBlue};

PIErr PlayCurves(HCData* data)
{
    // One map per channel keeps the inputs sorted and lets a later point replace an earlier one
    // with the same input: Red,64,80 then Red,64,90 leaves 64 mapped to 90. Points on other
    // channels are dropped.
    std::array<std::map<int32_t, int32_t>, kChannels.size()> levels;
    for (const CurveData& point : data->points) {
        for (std::size_t c = 0; c < kChannels.size(); ++c) {
            if (point.channel == kChannels[c])
                levels[c][point.input] = point.output;
        }
    }
    PIActionList adjustments = data->MakeList();
    uint32_t curves = 0;
    for (std::size_t c = 0; c < kChannels.size(); ++c) {
        if (PIActionDescriptor curve = MakeCurveDescriptor(data, levels[c], kChannels[c])) {
            sPSActionList->PutObject(adjustments, classCurvesAdjustment, curve);
            ++curves;
        }
    }
    // The Curves command needs at least one curve; without points there is nothing to do.
    if (curves == 0)
        return piNoErr;
    PIActionDescriptor descriptor = data->MakeDescriptor();
    sPSActionDescriptor->PutList(descriptor, keyAdjustment, adjustments);
    PIUDescriptor answer;
    return sPSActionControl->Play(
        answer.Out(), eventCurves, descriptor, data->showDialog ? plugInDialogDisplay : plugInDialogSilent);
}

} // namespace

// levels is taken by value, so the anchors are added to a copy only. The anchors replace any
// recorded input of 0 or 255: {0:30, 128:150} becomes 0 to 0, 128 to 150 and 255 to 255. A channel
// without points gives nullptr and is left out.
PIActionDescriptor MakeCurveDescriptor(HCData* data, std::map<int32_t, int32_t> levels, uint32_t channel)
{
    if (levels.empty())
        return nullptr;
    levels[0] = 0;
    levels[255] = 255;
    PIActionReference reference = data->MakeReference();
    sPSActionReference->PutEnumerated(reference, dictionary::kChannel, dictionary::kChannelType, channel);
    PIActionList points = data->MakeList();
    // The input goes on the horizontal axis and the output on the vertical, in ascending input
    // order.
    for (const auto& [input, output] : levels) {
        PIActionDescriptor point = data->MakeDescriptor();
        sPSActionDescriptor->PutFloat(point, keyHorizontal, input);
        sPSActionDescriptor->PutFloat(point, keyVertical, output);
        sPSActionList->PutObject(points, classPoint, point);
    }
    PIActionDescriptor curve = data->MakeDescriptor();
    sPSActionDescriptor->PutReference(curve, dictionary::kChannel, reference);
    sPSActionDescriptor->PutList(curve, keyCurve, points);
    return curve;
}

PIErr Execute(void* data)
{
    // Called back by the host: nothing thrown may cross back into it.
    return static_cast<PIErr>(PIUGuarded([&] { return int32_t {PlayCurves(static_cast<HCData*>(data))}; }));
}
