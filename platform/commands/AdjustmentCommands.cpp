// The adjustments: Curves, Levels, Hue/Saturation, Desaturate, Channel Mixer, Invert and
// Brightness/Contrast. Each reads and checks its parameters, then maps the target layer's
// colour channels within the selection (see platform/vocabulary/pixels.md).
#include "Adjust.h"
#include "ColorFunctions.h"
#include "CommandParameters.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "PITerms.h"
#include "PixelCommands.h"
#include "ToneCurve.h"
#include "ToneFunctions.h"

#include <optional>
#include <stdexcept>
#include <tuple>

namespace platform {
namespace {

// ---- per-channel tone mappings with a composite one after them (Curves, Levels) ----

// The luma weights of red, green and blue (the conversion to Grayscale's).
constexpr double kLumaWeights[] = {0.299, 0.587, 0.114};

// Holds at most one tone mapping per channel, filled by Set from the entries of an adjustment
// list. Combined turns them into the per-channel functions that MapTones applies. Every mapping is
// copied into the returned lambdas, so the result outlives this object.
class ChannelMappings {
public:
    // Decided once from the target. It fixes which channel codes NamedChannel accepts and whether
    // Combined returns three mappings or one.
    explicit ChannelMappings(const PixelTarget& target)
        : rgb(IsRgb(target))
    {
    }

    // Sets the mapping of the channel that entry's "Chnl" reference names.
    void Set(const ActionDescriptor& entry, ToneMapping mapping)
    {
        // NamedChannel returns 0 to 2 for red, green and blue, or one of the negative markers. The
        // markers pick the separate slots, so colors is only indexed with 0 to 2.
        const int channel = NamedChannel(entry);
        std::optional<ToneMapping>& slot = channel == kComposite ? composite
            : channel == kGrayChannel                            ? gray
                                                                 : colors[channel];
        // A second entry for the same channel is refused rather than overwriting the first. For
        // example, two entries that both name Rd throw here.
        if (slot)
            throw CommandError(
                piParamErr, "the channel \"" + IdentifierText(ChannelCode(entry)) + "\" is adjusted twice");
        slot = std::move(mapping);
    }

    // Each channel's mapping followed by the composite one. In a Grayscale document the
    // gray's own mapping comes first; mappings of red, green and blue then act as on an
    // RGB colour of equal parts, taken back to gray by its luma.
    std::vector<ToneMapping> Combined() const
    {
        // Stands in for every channel that no entry named, so that channel passes through
        // unchanged apart from the composite.
        const ToneMapping identity = [](double v) { return v; };
        const ToneMapping after = composite ? *composite : identity;
        // In RGB the result is three mappings in the order red, green, blue, each the channel's
        // own mapping followed by the composite one.
        if (rgb) {
            std::vector<ToneMapping> combined;
            for (const std::optional<ToneMapping>& channel : colors)
                combined.push_back(
                    [own = channel ? *channel : identity, after](double v) { return after(own(v)); });
            return combined;
        }
        const ToneMapping own = gray ? *gray : identity;
        // With no red, green or blue entry, a Grayscale document needs one mapping: gray's own,
        // then the composite.
        if (!colors[0] && !colors[1] && !colors[2])
            return {[own, after](double v) { return after(own(v)); }};
        std::vector<ToneMapping> parts;
        for (const std::optional<ToneMapping>& channel : colors)
            parts.push_back(channel ? *channel : identity);
        // For example, with own(v) = 0.4 and a red mapping returning 0.8 (green and blue
        // identity), the luma is 0.299·0.8 + 0.587·0.4 + 0.114·0.4 = 0.5196, which then goes
        // through the composite. The weights sum to 1, so identity parts give back g.
        return {[own, parts, after](double v) {
            const double g = own(v);
            double luma = 0;
            for (int c = 0; c < 3; ++c)
                luma += kLumaWeights[c] * parts[c](g);
            return after(luma);
        }};
    }

private:
    // Both markers are negative so they cannot collide with the colour indexes 0 to 2.
    static constexpr int kComposite = -1;
    static constexpr int kGrayChannel = -2;

    static uint32_t ChannelCode(const ActionDescriptor& entry)
    {
        const ActionReference& reference = Required<ActionReference>(entry, keyChannel);
        // Only the first reference element is read. It must name the channel class by enumeration;
        // any other form is a parameter error.
        if (reference.elements.empty() || reference.elements.front().form != formEnumerated
            || reference.elements.front().desiredClass != classChannel)
            throw CommandError(
                piParamErr, "\"Chnl\" must name a channel by its enumeration (Cmps, Rd, Grn, Bl, Gry)");
        return reference.elements.front().enumerated.value;
    }

    int NamedChannel(const ActionDescriptor& entry) const
    {
        const uint32_t code = ChannelCode(entry);
        if (code == enumComposite)
            return kComposite;
        const uint32_t order[] = {enumRed, enumGreen, enumBlue};
        for (int c = 0; c < 3; ++c) {
            if (code == order[c])
                return c;
        }
        // Gry is accepted only in a Grayscale document. Rd, Grn and Bl are accepted in both kinds
        // of document.
        if (code == enumGray && !rgb)
            return kGrayChannel;
        throw CommandError(piParamErr,
            "\"" + IdentifierText(code) + "\" is not a channel of "
                + (rgb ? "an RGB document; the channels are Cmps, Rd, Grn and Bl"
                       : "a Grayscale document; the channels are Cmps, Gry, and Rd, Grn, Bl as on a gray "
                         "colour"));
    }

    bool rgb;
    std::optional<ToneMapping> colors[3];
    std::optional<ToneMapping> gray;
    std::optional<ToneMapping> composite;
};

// An empty "Adjs" list is an error, so every adjustment command using this sees at least one
// entry.
std::vector<const ActionDescriptor*> Adjustments(const ActionDescriptor& parameters)
{
    std::vector<const ActionDescriptor*> entries = ObjectList(parameters, keyAdjustment);
    if (entries.empty())
        throw CommandError(piParamErr, "the list \"Adjs\" holds no adjustment");
    return entries;
}

void Curves(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const PixelTarget target = TargetForPixels(host, parameters);
    ChannelMappings mappings(target);
    for (const ActionDescriptor* entry : Adjustments(parameters)) {
        std::vector<CurvePoint> points;
        // Points are kept in the order given. ToneCurve decides whether that order and the values
        // are acceptable.
        for (const ActionDescriptor* point : ObjectList(*entry, keyCurve)) {
            const CheckedParameters values(*point, ParametersOf(classPoint));
            points.push_back({values.Number(keyHorizontal), values.Number(keyVertical)});
        }
        // ToneCurve reports a bad point list with std::invalid_argument, which is turned into a
        // parameter error here.
        try {
            const ToneCurve curve(std::move(points));
            mappings.Set(*entry, [curve](double v) { return curve(v); });
        } catch (const std::invalid_argument& error) {
            throw CommandError(piParamErr, std::string("bad curve: ") + error.what());
        }
    }
    // The combined mappings are built once, before the pixels change, and captured by value for
    // the pixel function.
    ChangeLayerPixels(host, target, "Curves",
        [combined = mappings.Combined()](const LayerPixels& layer) { return MapTones(layer, combined); });
}

// The pair of levels under key (black, white); (0, 255) when absent.
std::pair<int32_t, int32_t> LevelPair(const CheckedParameters& entry, uint32_t key)
{
    // An absent pair means the full range, so a missing "Inpt" or "Otpt" leaves that end
    // unchanged.
    if (!entry.Has(key))
        return {0, 255};
    const std::vector<int32_t> pair = entry.Integers(key);
    return {pair[0], pair[1]};
}

void Levels(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const PixelTarget target = TargetForPixels(host, parameters);
    ChannelMappings mappings(target);
    for (const ActionDescriptor* entry : Adjustments(parameters)) {
        const CheckedParameters values(*entry, ParametersOf(classLevelsAdjustment));
        LevelsMapping levels;
        const auto [inputBlack, inputWhite] = LevelPair(values, keyInput);
        // The input levels must strictly increase; for example (128, 128) is refused. The output
        // pair is taken as given.
        if (inputBlack >= inputWhite)
            throw CommandError(piParamErr,
                "the input black level (" + std::to_string(inputBlack)
                    + ") must be below the input white level (" + std::to_string(inputWhite) + ")");
        std::tie(levels.outputBlack, levels.outputWhite) = LevelPair(values, keyOutput);
        levels.inputBlack = inputBlack;
        levels.inputWhite = inputWhite;
        levels.gamma = values.Number(keyGamma);
        // The LevelsMapping is stored as the channel's ToneMapping, so Levels goes through the
        // same combining as Curves.
        mappings.Set(*entry, levels);
    }
    ChangeLayerPixels(host, target, "Levels",
        [combined = mappings.Combined()](const LayerPixels& layer) { return MapTones(layer, combined); });
}

void HueSaturationCommand(
    Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    HueSaturation adjustment;
    // "Clrz" is read from the command's own parameters, not from the adjustment entry.
    adjustment.colorize = CheckedParameters(parameters, ParametersOf(eventHueSaturation)).Flag(keyColorize);
    const std::vector<const ActionDescriptor*> entries = Adjustments(parameters);
    // Only a single master entry is accepted; per-range entries are refused.
    if (entries.size() != 1)
        throw CommandError(piParamErr, "\"Adjs\" must hold one adjustment, the master one");
    const CheckedParameters master(*entries.front(), ParametersOf(classHueSatAdjustmentV2));
    adjustment.hue = master.Integer(keyHue);
    adjustment.saturation = master.Integer(keySaturation);
    if (adjustment.colorize) // a colour of negative saturation has no meaning
        CheckRange(adjustment.saturation, keySaturation, 0, 100);
    adjustment.lightness = master.Integer(keyLightness);
    // The target is looked up only after all parameters have been read and checked.
    ChangeLayerPixels(host, TargetForPixels(host, parameters), "Hue/Saturation",
        [adjustment](const LayerPixels& layer) { return MapColors(layer, adjustment); });
}

void DesaturateCommand(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    ChangeLayerPixels(host, TargetForPixels(host, parameters), "Desaturate",
        [](const LayerPixels& layer) { return MapColors(layer, Desaturate); });
}

// One output channel of the mixer: the weights of the sources and the constant, in percent.
void ReadMix(const ActionDescriptor& parameters, uint32_t outputKey, const std::vector<uint32_t>& sources,
    double* weights, double& constant)
{
    const CheckedParameters mix(
        *Required<ObjectValue>(parameters, outputKey).descriptor, ParametersOf(classChannelMatrix));
    for (std::size_t j = 0; j < sources.size(); ++j)
        weights[j] = mix.Number(sources[j]);
    constant = mix.Number(keyConstant);
}

void ChannelMixer(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const PixelTarget target = TargetForPixels(host, parameters);
    ChannelMixing mixing;
    const bool monochromatic
        = CheckedParameters(parameters, ParametersOf(eventChannelMixer)).Flag(keyMonochromatic);
    if (!IsRgb(target)) {
        // A gray is an RGB colour of equal parts: every source weighs the gray, and the
        // outputs of red, green and blue go back to gray by their luma.
        if (monochromatic || parameters.Has(keyGray)) {
            // Four slots, because in this branch the gray output lists the gray itself as a source
            // as well as red, green and blue.
            double weights[4] = {};
            ReadMix(parameters, keyGray, {keyGray, keyRed, keyGreen, keyBlue}, weights, mixing.constants[0]);
            // Every source holds the same gray, so the weights simply add. For example, Gry 100
            // and Rd 20 give 120 percent.
            mixing.weights[0][0] = weights[0] + weights[1] + weights[2] + weights[3];
        } else {
            const uint32_t outputs[] = {keyRed, keyGreen, keyBlue};
            // Each of the red, green and blue outputs contributes its weight sum and its constant,
            // scaled by its luma weight. For example, three outputs each weighing 100 give
            // 100·(0.299 + 0.587 + 0.114) = 100.
            mixing.weights[0][0] = 0;
            for (int i = 0; i < 3; ++i) {
                double weights[3] = {};
                double constant = 0;
                ReadMix(parameters, outputs[i], {keyRed, keyGreen, keyBlue}, weights, constant);
                mixing.weights[0][0] += kLumaWeights[i] * (weights[0] + weights[1] + weights[2]);
                mixing.constants[0] += kLumaWeights[i] * constant;
            }
        }
    } else if (monochromatic) {
        // Monochromatic RGB reads the single gray output and copies it to all three outputs, so
        // every channel gets the same value.
        ReadMix(parameters, keyGray, {keyRed, keyGreen, keyBlue}, mixing.weights[0], mixing.constants[0]);
        for (int i = 1; i < 3; ++i) {
            std::copy_n(mixing.weights[0], 3, mixing.weights[i]);
            mixing.constants[i] = mixing.constants[0];
        }
    } else {
        const uint32_t outputs[] = {keyRed, keyGreen, keyBlue};
        for (int i = 0; i < 3; ++i)
            ReadMix(
                parameters, outputs[i], {keyRed, keyGreen, keyBlue}, mixing.weights[i], mixing.constants[i]);
    }
    ChangeLayerPixels(host, target, "Channel Mixer",
        [mixing](const LayerPixels& layer) { return MapColors(layer, mixing); });
}

void InvertCommand(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const PixelTarget target = TargetForPixels(host, parameters);
    ChangeLayerPixels(host, target, "Invert", [](const LayerPixels& layer) {
        // The count of mappings comes from the layer itself, so one Inverted mapping goes to each
        // of its colour channels.
        return MapTones(layer, std::vector<ToneMapping>(layer.colors, Inverted));
    });
}

void BrightnessContrast(
    Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const CheckedParameters values(parameters, ParametersOf(eventBrightness));
    BrightnessContrastMapping mapping;
    mapping.brightness = values.Integer(keyBrightness);
    mapping.contrast = values.Integer(keyContrast);
    // "useLegacy" is looked up by its string identifier, because it is passed through
    // StringIDToTypeID rather than a four-character constant.
    mapping.legacy = values.Flag(StringIDToTypeID("useLegacy"));
    ChangeLayerPixels(
        host, TargetForPixels(host, parameters), "Brightness/Contrast", [mapping](const LayerPixels& layer) {
            // The same mapping is applied to every colour channel.
            return MapTones(layer, std::vector<ToneMapping>(layer.colors, mapping));
        });
}

} // namespace

// Registers each command under its event code; all handlers share one signature.
void AddAdjustmentCommands(Host& host)
{
    host.AddCommand(eventCurves, Curves);
    host.AddCommand(eventLevels, Levels);
    host.AddCommand(eventHueSaturation, HueSaturationCommand);
    host.AddCommand(eventDesaturate, DesaturateCommand);
    host.AddCommand(eventChannelMixer, ChannelMixer);
    host.AddCommand(eventInvert, InvertCommand);
    host.AddCommand(eventBrightness, BrightnessContrast);
}

} // namespace platform
