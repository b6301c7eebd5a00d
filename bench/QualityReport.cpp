/*
 * Builds the Markdown rows that report an effect's sharpening and clipping figures against the
 * chosen target. SharpeningRow runs AnalyseEdge on the same rows of both pictures. From the two
 * results it derives the MTF50 gain and the wider overshoot, halo and reach, converting pixels to
 * inches by the after picture's resolution. ClippingRow picks the photograph whose clipped share
 * grew most. Each row gathers its missed conditions as text, and Verdict turns that text into the
 * last column. The headers list the columns in the order the rows fill them.
 */
#include "QualityReport.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// The Capture gain is the ratio of MTF50 after to before, so 1.20 means +20 %; overshoot is a
// fraction of the step, so 0.05 is 5 %.
constexpr double kCaptureGain = 1.20;
constexpr double kCaptureOvershoot = 0.05;
// The low and high bounds of the Output halo band: 0.01 and 0.02 in, which is 3 to 6 pixels at a
// resolution of 300.
constexpr double kOutputHaloInches[] = {1.0 / 100, 1.0 / 50};
// Clipped shares are fractions of the pixels, so 0.005 is half a percentage point.
constexpr double kExtraClipping = 0.005;

std::string Format(const char* format, auto... values)
{
    // snprintf cuts a row longer than 255 bytes to fit the buffer.
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string Verdict(const std::string& misses)
{
    // Each miss begins with its own space, giving rows such as "**misses:** MTF50 +12 % < +20 %".
    return misses.empty() ? "meets" : "**misses:**" + misses;
}

} // namespace

Target TargetNamed(const std::string& name)
{
    if (name == "none")
        return Target::None;
    if (name == "capture")
        return Target::Capture;
    if (name == "output")
        return Target::Output;
    throw std::invalid_argument("the target is none, capture or output, not \"" + name + "\"");
}

std::string SharpeningHeader()
{
    return "| MTF50 c/px (gain) | rise px | overshoot % light / dark | halo px light / dark | halo in | reach in | "
           "target |";
}

std::string SharpeningRow(const Picture& before, const Picture& after, Target target, int top, int bottom)
{
    const EdgeFigures was = AnalyseEdge(before.plane, top, bottom);
    const EdgeFigures is = AnalyseEdge(after.plane, top, bottom);
    // For example, 0.200 → 0.250 gives 1.25, which is shown as +25 %.
    const double gain = is.mtf50 / was.mtf50;
    const double overshoot = std::max(is.overshootLight, is.overshootDark);
    // Halo and reach come in pixels and the resolution in pixels per inch; 4.5 px at 300 gives
    // 0.015 in, which is inside the Output band.
    const double haloInches = std::max(is.haloLight, is.haloDark) / after.resolution;
    const double reachInches = std::max(is.reachLight, is.reachDark) / after.resolution;

    std::string misses;
    // Only the chosen target's conditions are checked; Target::None checks none and shows "-" in
    // place of a verdict.
    if (target == Target::Capture && gain < kCaptureGain)
        misses += Format(" MTF50 %+.0f %% < +20 %%", (gain - 1) * 100);
    if (target == Target::Capture && overshoot > kCaptureOvershoot)
        misses += Format(" overshoot %.1f %% > 5 %%", overshoot * 100);
    if (target == Target::Output && (haloInches < kOutputHaloInches[0] || haloInches > kOutputHaloInches[1]))
        misses += Format(" halo %.4f in outside 0.01-0.02 in", haloInches);

    // The MTF50 and rise columns show before → after, while overshoot and halo come from the after
    // picture alone.
    return Format("| %.3f → %.3f (%+.0f %%) | %.2f → %.2f | %.1f / %.1f | %.2f / %.2f | %.4f | %.4f | ", was.mtf50,
               is.mtf50, (gain - 1) * 100, was.rise, is.rise, is.overshootLight * 100, is.overshootDark * 100,
               is.haloLight, is.haloDark, haloInches, reachInches)
        + (target == Target::None ? std::string("-") : Verdict(misses)) + " |";
}

std::string ClippingHeader()
{
    return "| worst photograph | clipped before % | after % | change (points) | target |";
}

std::string ClippingRow(const std::vector<Clipping>& photographs)
{
    if (photographs.empty())
        throw std::invalid_argument("no photograph to report");
    // Growth is signed, so a photograph whose clipping fell has a negative growth and can still be
    // the worst only if every one fell.
    const auto growth = [](const Clipping& c) { return c.after - c.before; };
    // On ties, max_element returns the first of the equal photographs.
    const Clipping& worst = *std::max_element(photographs.begin(), photographs.end(),
        [&](const Clipping& a, const Clipping& b) { return growth(a) < growth(b); });
    // For example, 0.010 before and 0.017 after give 0.007, printed +0.70 points, which is over
    // 0.5 and so misses.
    const double change = growth(worst);
    return Format("| %s | %.2f | %.2f | %+.2f | ", worst.photograph.c_str(), worst.before * 100, worst.after * 100,
               change * 100)
        + Verdict(change > kExtraClipping ? Format(" %+.2f points > 0.5", change * 100) : "") + " |";
}
