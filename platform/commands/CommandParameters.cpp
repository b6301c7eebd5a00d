#include "CommandParameters.h"

#include "Filters.h"
#include "PITerms.h"
#include "Terminology.h"

#include <stdexcept>

namespace platform {
namespace {

// The radius of the blurring filters: the Gaussian's standard deviation.
const Parameter kBlurRadius = UnitFloatIn(keyRadius, unitPixels, 0.1, 250);

// A weight of a channel mixer's output, in percent; absent weights are 0.
Parameter MixWeight(uint32_t source)
{
    return UnitFloatIn(source, unitPercent, -200, 200).Optional(0);
}

std::vector<ParameterSet> PixelSets()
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

std::vector<ParameterSet> StructureSets()
{
    return {
        // Documents
        {eventSelect, {OptionalFlag(keyMakeVisible)}},
        {eventDuplicate, {OptionalText(keyName), OptionalFlag(keyMerged)}},
        {eventSave, {RequiredAlias(keyIn), OptionalFlag(keyCopy)}},
        // The crop neither rotates nor resizes: these may be given, and the command wants them 0.
        {eventCrop,
            {UnitFloatOf(keyAngle, {unitAngle}).Optional(), UnitFloatOf(keyWidth, {unitPixels}).Optional(),
                UnitFloatOf(keyHeight, {unitPixels}).Optional(),
                UnitFloatOf(keyResolution, {unitDensity}).Optional()}},
        {classRectangle,
            {UnitFloatOf(keyTop, {unitPixels}), UnitFloatOf(keyLeft, {unitPixels}),
                UnitFloatOf(keyBottom, {unitPixels}), UnitFloatOf(keyRight, {unitPixels})}},
        // The sides must be above 0 as well, which the command checks.
        {eventImageSize,
            {UnitFloatOf(keyWidth, {unitPixels, unitDistance, unitPercent}).Optional(),
                UnitFloatOf(keyHeight, {unitPixels, unitDistance, unitPercent}).Optional(),
                UnitFloatIn(keyResolution, unitDensity, 1, 30000).Optional(),
                OptionalFlag(keyConstrainProportions)}},
        {StringIDToTypeID("convertToProfile"), {OptionalFlag(keyMapBlack), OptionalFlag(keyDither)}},
        // Layers, channels, snapshots
        {eventMake, {OptionalText(keyName), OptionalFlag(keyBelow)}},
        {classLayer,
            {OptionalText(keyName), UnitFloatIn(keyOpacity, unitPercent, 0, 100).Optional(),
                OptionalFlag(keyVisible)}},
        // An alpha channel's opacity says how it would be shown: checked, not kept.
        {classChannel, {IntegerIn(keyOpacity, 0, 100).Optional(), OptionalText(keyName)}},
        // Application settings
        {classRGBColor, {NumberIn(keyRed, 0, 255), NumberIn(keyGreen, 0, 255), NumberIn(keyBlue, 0, 255)}},
        {StringIDToTypeID("colorSettings"),
            {OptionalText(keyName), OptionalFlag(StringIDToTypeID("askMismatchOpening")),
                OptionalFlag(StringIDToTypeID("askMismatchPasting")),
                OptionalFlag(StringIDToTypeID("askMissing"))}},
        {StringIDToTypeID("interfacePrefs"), {OptionalFlag(StringIDToTypeID("openNewDocsAsTabs"))}},
    };
}

} // namespace

const std::vector<ParameterSet>& PixelParameterSets()
{
    static const std::vector<ParameterSet> sets = PixelSets();
    return sets;
}

const std::vector<ParameterSet>& StructureParameterSets()
{
    static const std::vector<ParameterSet> sets = StructureSets();
    return sets;
}

const ParameterSet& ParametersOf(uint32_t owner)
{
    for (const std::vector<ParameterSet>* sets : {&PixelParameterSets(), &StructureParameterSets()}) {
        for (const ParameterSet& set : *sets) {
            if (set.owner == owner)
                return set;
        }
    }
    throw std::logic_error("no parameters are declared for \"" + IdentifierText(owner) + "\"");
}

} // namespace platform
