// Blend functions B(backdrop, source) of the layer blend modes, applied with the source-over
// rule: the result colour is (as * Cs' + ab * (1 - as) * Cb) / ao with Cs' = (1 - ab) * Cs + ab * B,
// ao = as + ab * (1 - as).
//
// The separable modes follow the W3C compositing and blending definitions where they exist;
// the others are the usual ones: linear burn b + s - 1 and linear dodge b + s (clipped), vivid
// light colour burn (s <= 0.5) or dodge on 2s, linear light b + 2s - 1 (clipped), pin light
// min(b, 2s) or max(b, 2s - 1), hard mix 1 where vivid light reaches 0.5 (that is, b + s >= 1)
// and 0 elsewhere.
// The non-separable modes (Hue, Saturation, Color, Luminosity) use the W3C Lum, SetLum, ClipColor
// and SetSat, Lum = 0.3 R + 0.59 G + 0.11 B; Darker and Lighter Color pick the whole colour of
// lower or higher Lum (the backdrop on a tie). With other than three colour channels (Grayscale)
// they work as the RGB formulas do on grays: Hue, Saturation and Color keep the backdrop,
// Luminosity takes the source, and Darker and Lighter Color compare the mean of the channels.
// Dissolve composites as Normal with each pixel either fully covered or left alone: covered where
// a fixed hash of its position falls below the layer's alpha there, so the grain is the same on
// every run.
#include "BlendModes.h"

#include "Terminology.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace platform {
namespace {

// ---- separable blend functions of one channel ----

float Multiply(float b, float s)
{
    return b * s;
}
float Screen(float b, float s)
{
    return b + s - b * s;
}
float HardLight(float b, float s)
{
    return s <= 0.5f ? Multiply(b, 2.0f * s) : Screen(b, 2.0f * s - 1.0f);
}
float Overlay(float b, float s)
{
    return HardLight(s, b);
}
float Darken(float b, float s)
{
    return std::min(b, s);
}
float Lighten(float b, float s)
{
    return std::max(b, s);
}
float ColorDodge(float b, float s)
{
    if (b <= 0.0f)
        return 0.0f;
    if (s >= 1.0f)
        return 1.0f;
    return std::min(1.0f, b / (1.0f - s));
}
float ColorBurn(float b, float s)
{
    if (b >= 1.0f)
        return 1.0f;
    if (s <= 0.0f)
        return 0.0f;
    return 1.0f - std::min(1.0f, (1.0f - b) / s);
}
float SoftLight(float b, float s)
{
    if (s <= 0.5f)
        return b - (1.0f - 2.0f * s) * b * (1.0f - b);
    const float d = b <= 0.25f ? ((16.0f * b - 12.0f) * b + 4.0f) * b : std::sqrt(b);
    return b + (2.0f * s - 1.0f) * (d - b);
}
float Difference(float b, float s)
{
    return std::fabs(b - s);
}
float Exclusion(float b, float s)
{
    return b + s - 2.0f * b * s;
}
float LinearBurn(float b, float s)
{
    return std::max(0.0f, b + s - 1.0f);
}
float LinearDodge(float b, float s)
{
    return std::min(1.0f, b + s);
}
float VividLight(float b, float s)
{
    return s <= 0.5f ? ColorBurn(b, 2.0f * s) : ColorDodge(b, 2.0f * s - 1.0f);
}
float LinearLight(float b, float s)
{
    return std::clamp(b + 2.0f * s - 1.0f, 0.0f, 1.0f);
}
float PinLight(float b, float s)
{
    return s <= 0.5f ? std::min(b, 2.0f * s) : std::max(b, 2.0f * s - 1.0f);
}
// Vivid light reaches 0.5 exactly where b + s >= 1, which is how hard mix is decided: the
// quotients of vivid light round either way right at the threshold, the sum does not once it
// has a margin far below the finest level step (1/65535).
constexpr float kHardMixMargin = 1.0f / 262144.0f;
float HardMix(float b, float s)
{
    return b + s >= 1.0f - kHardMixMargin ? 1.0f : 0.0f;
}

// ---- the W3C helpers of the non-separable modes, on RGB ----

float Lum(const float* c)
{
    return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
}

void ClipColor(float* c)
{
    const float l = Lum(c);
    const float n = std::min({c[0], c[1], c[2]});
    const float x = std::max({c[0], c[1], c[2]});
    for (int i = 0; i < 3; ++i) {
        if (n < 0.0f)
            c[i] = l + (c[i] - l) * l / (l - n);
        if (x > 1.0f)
            c[i] = l + (c[i] - l) * (1.0f - l) / (x - l);
    }
}

void SetLum(float* c, float l)
{
    const float d = l - Lum(c);
    for (int i = 0; i < 3; ++i)
        c[i] += d;
    ClipColor(c);
}

float Sat(const float* c)
{
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}

void SetSat(float* c, float s)
{
    int order[3] = {0, 1, 2}; // smallest, middle, largest
    std::sort(order, order + 3, [c](int i, int j) { return c[i] < c[j]; });
    float& smallest = c[order[0]];
    float& middle = c[order[1]];
    float& largest = c[order[2]];
    if (largest > smallest) {
        middle = (middle - smallest) * s / (largest - smallest);
        largest = s;
    } else {
        middle = 0.0f;
        largest = 0.0f;
    }
    smallest = 0.0f;
}

void Hue(const float* b, const float* s, float* out)
{
    std::copy_n(s, 3, out);
    SetSat(out, Sat(b));
    SetLum(out, Lum(b));
}

void Saturation(const float* b, const float* s, float* out)
{
    std::copy_n(b, 3, out);
    SetSat(out, Sat(s));
    SetLum(out, Lum(b));
}

void Color(const float* b, const float* s, float* out)
{
    std::copy_n(s, 3, out);
    SetLum(out, Lum(b));
}

void Luminosity(const float* b, const float* s, float* out)
{
    std::copy_n(b, 3, out);
    SetLum(out, Lum(s));
}

// Lum for RGB, the mean of the channels otherwise: what Darker and Lighter Color compare.
float ColorLevel(const float* c, int colors)
{
    if (colors == 3)
        return Lum(c);
    float sum = 0.0f;
    for (int i = 0; i < colors; ++i)
        sum += c[i];
    return sum / static_cast<float>(colors);
}

// ---- modes: how a pixel is covered and how its colour is blended ----

using ChannelBlend = float (*)(float backdrop, float source);
using RgbBlend = void (*)(const float* backdrop, const float* source, float* blended);

struct Normal {
    static constexpr bool kDissolves = false;
    static void Blend(const float* /*backdrop*/, const float* source, float* blended, int colors)
    {
        std::copy_n(source, colors, blended);
    }
};

struct Dissolve : Normal {
    static constexpr bool kDissolves = true;
};

template <ChannelBlend blend> struct Separable {
    static constexpr bool kDissolves = false;
    static void Blend(const float* backdrop, const float* source, float* blended, int colors)
    {
        for (int c = 0; c < colors; ++c)
            blended[c] = blend(backdrop[c], source[c]);
    }
};

// keepsBackdrop: what the mode gives when the colours are not RGB (see the top of the file).
template <RgbBlend blend, bool keepsBackdrop> struct NonSeparable {
    static constexpr bool kDissolves = false;
    static void Blend(const float* backdrop, const float* source, float* blended, int colors)
    {
        if (colors == 3)
            blend(backdrop, source, blended);
        else
            std::copy_n(keepsBackdrop ? backdrop : source, colors, blended);
    }
};

template <bool darker> struct WholeColor {
    static constexpr bool kDissolves = false;
    static void Blend(const float* backdrop, const float* source, float* blended, int colors)
    {
        const float sourceLevel = ColorLevel(source, colors);
        const float backdropLevel = ColorLevel(backdrop, colors);
        const bool takeSource = darker ? sourceLevel < backdropLevel : sourceLevel > backdropLevel;
        std::copy_n(takeSource ? source : backdrop, colors, blended);
    }
};

// A value in [0, 1) fixed by the pixel's position (an integer hash with good avalanche).
float PositionNoise(int x, int y)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

// The row loop for kColors colour channels, or for `colorCount` when kColors is 0: a fixed count
// lets the compiler unroll the channel loops of the common modes (RGB, Grayscale).
template <class Mode, int kColors>
void CompositePixels(const LayerRow& layer, float* backdrop, int width, int colorCount)
{
    const int colors = kColors > 0 ? kColors : colorCount;
    const int layerStride = layer.hasAlpha ? colors + 1 : colors;
    const int backdropStride = colors + 1;
    float blended[kMaxColorChannels];
    for (int x = 0; x < width; ++x) {
        const float* source = layer.pixels + static_cast<std::ptrdiff_t>(x) * layerStride;
        float* result = backdrop + static_cast<std::ptrdiff_t>(x) * backdropStride;
        float sourceAlpha = layer.opacity;
        if (layer.hasAlpha)
            sourceAlpha *= source[colors];
        if (layer.mask)
            sourceAlpha *= layer.mask[x];
        if constexpr (Mode::kDissolves)
            sourceAlpha = PositionNoise(x, layer.y) < sourceAlpha ? 1.0f : 0.0f;
        if (!(sourceAlpha > 0.0f))
            continue;
        const float backdropAlpha = result[colors];
        // The rule below with nothing underneath (ab = 0) or an opaque backdrop (ab = 1), where
        // it simplifies: the source as it is, or as B + (1 - as) Cb.
        if (!(backdropAlpha > 0.0f)) {
            std::copy_n(source, colors, result);
            result[colors] = sourceAlpha;
            continue;
        }
        Mode::Blend(result, source, blended, colors);
        if (backdropAlpha >= 1.0f) {
            for (int c = 0; c < colors; ++c)
                result[c] = sourceAlpha * blended[c] + (1.0f - sourceAlpha) * result[c];
            continue;
        }
        const float resultAlpha = sourceAlpha + backdropAlpha * (1.0f - sourceAlpha);
        const float backdropWeight = backdropAlpha * (1.0f - sourceAlpha);
        for (int c = 0; c < colors; ++c) {
            const float mixed = (1.0f - backdropAlpha) * source[c] + backdropAlpha * blended[c];
            result[c] = (sourceAlpha * mixed + backdropWeight * result[c]) / resultAlpha;
        }
        result[colors] = resultAlpha;
    }
}

template <class Mode> void CompositeRow(const LayerRow& layer, float* backdrop, int width, int colors)
{
    switch (colors) {
    case 1: CompositePixels<Mode, 1>(layer, backdrop, width, colors); return;
    case 3: CompositePixels<Mode, 3>(layer, backdrop, width, colors); return;
    default: CompositePixels<Mode, 0>(layer, backdrop, width, colors); return;
    }
}

struct BlendMode {
    const char* name; // a four-character code, or the string identifier it is known by
    RowCompositor composite;
};

constexpr BlendMode kBlendModes[] = {
    {"Nrml", &CompositeRow<Normal>},
    {"Dslv", &CompositeRow<Dissolve>},
    {"Drkn", &CompositeRow<Separable<Darken>>},
    {"Mltp", &CompositeRow<Separable<Multiply>>},
    {"CBrn", &CompositeRow<Separable<ColorBurn>>},
    {"linearBurn", &CompositeRow<Separable<LinearBurn>>},
    {"darkerColor", &CompositeRow<WholeColor<true>>},
    {"Lghn", &CompositeRow<Separable<Lighten>>},
    {"Scrn", &CompositeRow<Separable<Screen>>},
    {"CDdg", &CompositeRow<Separable<ColorDodge>>},
    {"linearDodge", &CompositeRow<Separable<LinearDodge>>},
    {"lighterColor", &CompositeRow<WholeColor<false>>},
    {"Ovrl", &CompositeRow<Separable<Overlay>>},
    {"SftL", &CompositeRow<Separable<SoftLight>>},
    {"HrdL", &CompositeRow<Separable<HardLight>>},
    {"vividLight", &CompositeRow<Separable<VividLight>>},
    {"linearLight", &CompositeRow<Separable<LinearLight>>},
    {"pinLight", &CompositeRow<Separable<PinLight>>},
    {"hardMix", &CompositeRow<Separable<HardMix>>},
    {"Dfrn", &CompositeRow<Separable<Difference>>},
    {"Xclu", &CompositeRow<Separable<Exclusion>>},
    {"H   ", &CompositeRow<NonSeparable<Hue, true>>},
    {"Strt", &CompositeRow<NonSeparable<Saturation, true>>},
    {"Clr ", &CompositeRow<NonSeparable<Color, true>>},
    {"Lmns", &CompositeRow<NonSeparable<Luminosity, false>>},
};

// The codes of kBlendModes, in its order (string identifiers have run-time codes).
const std::vector<uint32_t>& BlendModeCodes()
{
    static const std::vector<uint32_t> codes = [] {
        std::vector<uint32_t> list;
        for (const BlendMode& mode : kBlendModes)
            list.push_back(IdentifierFromText(mode.name));
        return list;
    }();
    return codes;
}

const BlendMode* FindBlendMode(uint32_t code)
{
    const std::vector<uint32_t>& codes = BlendModeCodes();
    const auto found = std::find(codes.begin(), codes.end(), code);
    return found != codes.end() ? &kBlendModes[found - codes.begin()] : nullptr;
}

} // namespace

RowCompositor RowCompositorFor(uint32_t blendMode)
{
    const BlendMode* mode = FindBlendMode(blendMode);
    return mode != nullptr ? mode->composite : &CompositeRow<Normal>;
}

bool IsBlendMode(uint32_t code)
{
    return FindBlendMode(code) != nullptr;
}

std::string BlendModeNames()
{
    std::string names;
    for (const BlendMode& mode : kBlendModes)
        names += (names.empty() ? "" : ", ") + std::string(mode.name);
    return names;
}

} // namespace platform
