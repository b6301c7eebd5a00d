/*
 * Declares, as one table built on first use, the parameters each filter and adjustment accepts:
 * the commands' own sets, keyed by event, and the sets of the objects inside their lists, keyed by
 * class. PixelParameters looks a set up by its owner identifier, walking the table in the order it
 * is declared.
 */
#include "PixelParameters.h"

#include "Filters.h"
#include "PITerms.h"
#include "Terminology.h"

#include <algorithm>
#include <stdexcept>

namespace platform {
namespace {

// The radius of the blurring filters: the Gaussian's standard deviation.
constexpr Parameter kBlurRadius = UnitFloatIn(keyRadius, unitPixels, 0.1, 250);

// A weight of a channel mixer's output, in percent; absent weights are 0.
constexpr Parameter MixWeight(uint32_t source)
{
    return UnitFloatIn(source, unitPercent, -200, 200).Optional(0);
}

// Builds the whole table afresh on each call, so only PixelParameterSets calls it and keeps the
// result. The owners that share kBlurRadius all get the same range of 0.1 to 250 pixels.
std::vector<ParameterSet> DeclaredSets()
{
    return {
        // Filters
        {eventGaussianBlur, {kBlurRadius}},
        {eventHighPass, {kBlurRadius}},
        {eventUnsharpMask,
            {UnitFloatIn(keyAmount, unitPercent, 1, 500), kBlurRadius, IntegerIn(keyThreshold, 0, 255)}},
        // The bounds of the kernel keep every sum of 25 weighted 8-bit levels exact in floating point.
        {eventCustom,
            {IntegerIn(keyScale, 1, 9999), IntegerIn(keyOffset, -9999, 9999),
                IntegersIn(keyMatrix, std::tuple_size_v<decltype(Kernel5x5::weights)>, -999, 999)}},
        {eventMedian, {UnitFloatIn(keyRadius, unitPixels, 1, 100)}},
        {eventFade, {UnitFloatIn(keyOpacity, unitPercent, 0, 100)}},
        // Adjustments, and the objects in their lists
        {classPoint, {NumberIn(keyHorizontal, 0, 255), NumberIn(keyVertical, 0, 255)}},
        {classLevelsAdjustment,
            {IntegersIn(keyInput, 2, 0, 255).Optional(), NumberIn(keyGamma, 0.1, 9.99).Optional(1),
                IntegersIn(keyOutput, 2, 0, 255).Optional()}},
        {eventHueSaturation, {OptionalFlag(keyColorize)}},
        {classHueSatAdjustmentV2,
            {IntegerIn(keyHue, -180, 180), IntegerIn(keySaturation, -100, 100),
                IntegerIn(keyLightness, -100, 100)}},
        {eventChannelMixer, {OptionalFlag(keyMonochromatic)}},
        {classChannelMatrix,
            {MixWeight(keyRed), MixWeight(keyGreen), MixWeight(keyBlue), MixWeight(keyGray),
                MixWeight(keyConstant)}},
        {eventBrightness,
            {IntegerIn(keyBrightness, -150, 150), IntegerIn(keyContrast, -50, 100),
                OptionalFlag(StringIDToTypeID("useLegacy"))}},
    };
}

} // namespace

const std::vector<ParameterSet>& PixelParameterSets()
{
    // The language builds a function-local static once, on the first call, even when several
    // threads call together. Later calls return the same vector, so references handed out into it
    // stay valid.
    static const std::vector<ParameterSet> sets = DeclaredSets();
    return sets;
}

const ParameterSet& PixelParameters(uint32_t owner)
{
    const std::vector<ParameterSet>& sets = PixelParameterSets();
    // A linear search that returns the first set whose owner matches, so an owner declared twice
    // would always resolve to its earlier entry.
    const auto found = std::find_if(
        sets.begin(), sets.end(), [owner](const ParameterSet& set) { return set.owner == owner; });
    if (found == sets.end())
        throw std::logic_error("no parameters are declared for \"" + IdentifierText(owner) + "\"");
    return *found;
}

} // namespace platform
