#include "EdgeAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <stdexcept>

namespace {

constexpr double kBinWidth = 0.1; // pixels
constexpr double kMaxReach = 160; // pixels from the edge
constexpr double kMinReach = 8;
constexpr double kPlateauShare = 0.1; // the outer tenth of each side gives its plateau
constexpr double kFrequencyStep = 0.0005; // cycles per pixel, when looking for MTF50
constexpr double kHighestFrequency = 1.0;

double Mean(const Plane& plane, int y, int from, int to)
{
    double sum = 0;
    for (int x = from; x < to; ++x)
        sum += plane.At(x, y);
    return sum / (to - from);
}

// Where row y crosses the level halfway between its two ends, in pixels from the left border
// (pixel centres at x + 0.5): the crossing with the steepest step when there are several.
std::optional<double> RowCrossing(const Plane& plane, int y)
{
    const int end = std::max(1, plane.width / 10);
    const double middle = (Mean(plane, y, 0, end) + Mean(plane, y, plane.width - end, plane.width)) / 2;
    std::optional<double> crossing;
    double steepest = 0;
    for (int x = 0; x + 1 < plane.width; ++x) {
        const double a = plane.At(x, y) - middle;
        const double b = plane.At(x + 1, y) - middle;
        if ((a < 0) == (b < 0) || std::fabs(b - a) <= steepest)
            continue;
        steepest = std::fabs(b - a);
        crossing = x + 0.5 + a / (a - b);
    }
    return crossing;
}

struct EdgeLine {
    double offset = 0; // the edge's x at y = 0
    double slope = 0; // dx / dy
    double side = 1; // +1 when the light side is on the right

    double X(double y) const { return offset + slope * y; }
    double Distance(double x, double y) const { return side * (x - X(y)) / std::sqrt(1 + slope * slope); }
};

EdgeLine FitEdgeLine(const Plane& plane, int top, int bottom)
{
    double n = 0, sy = 0, sx = 0, syy = 0, sxy = 0, rightward = 0;
    for (int y = top; y < bottom; ++y) {
        const std::optional<double> x = RowCrossing(plane, y);
        if (!x)
            continue;
        const double yc = y + 0.5;
        n += 1;
        sy += yc;
        sx += *x;
        syy += yc * yc;
        sxy += yc * *x;
        rightward += plane.At(plane.width - 1, y) - plane.At(0, y);
    }
    const double spread = n * syy - sy * sy;
    if (n < 2 || spread <= 0)
        throw std::runtime_error("no edge crosses the rows");
    EdgeLine line;
    line.slope = (n * sxy - sy * sx) / spread;
    line.offset = (sx - line.slope * sy) / n;
    line.side = rightward >= 0 ? 1 : -1;
    if (std::fabs(line.slope) > 1)
        throw std::runtime_error("the edge is slanted by more than 45 degrees");
    return line;
}

// How far the profile can reach on both sides without leaving the picture in any row.
double Reach(const Plane& plane, const EdgeLine& line, int top, int bottom)
{
    double reach = kMaxReach;
    const double cosine = 1 / std::sqrt(1 + line.slope * line.slope);
    for (const int y : {top, bottom - 1}) {
        const double x = line.X(y + 0.5);
        reach = std::min(reach, (std::min(x, plane.width - x) - 1) * cosine);
    }
    if (reach < kMinReach)
        throw std::runtime_error("the edge lies too near a border");
    return reach;
}

// Bins that no pixel fell into take the straight line between their filled neighbours.
void FillEmptyBins(std::vector<double>& sums, const std::vector<int>& counts)
{
    int previous = -1;
    for (int i = 0; i < static_cast<int>(sums.size()); ++i) {
        if (counts[i] == 0)
            continue;
        sums[i] /= counts[i];
        for (int j = previous + 1; j < i; ++j)
            sums[j] = previous < 0 ? sums[i] : sums[previous] + (sums[i] - sums[previous]) * (j - previous) / (i - previous);
        previous = i;
    }
    if (previous < 0)
        throw std::runtime_error("no pixel lies near the edge");
    for (int j = previous + 1; j < static_cast<int>(sums.size()); ++j)
        sums[j] = sums[previous];
}

double MeanOf(const std::vector<double>& values, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += values[i];
    return sum / static_cast<double>(to - from);
}

double Sinc(double x)
{
    return x == 0 ? 1 : std::sin(x) / x;
}

// The distance at which the profile passes level between bins i and i + 1.
double CrossingDistance(const EdgeSpread& spread, int i, double level)
{
    const double a = spread.levels[i];
    const double b = spread.levels[i + 1];
    return spread.DistanceOf(i + (a == b ? 0.5 : (level - a) / (b - a)));
}

// The bin just left of where the profile crosses one half, nearest to the edge.
int MiddleBin(const EdgeSpread& spread)
{
    const int centre = static_cast<int>(std::lround(-spread.firstDistance / spread.spacing));
    const int count = static_cast<int>(spread.levels.size());
    for (int offset = 0; offset < count; ++offset) {
        for (const int i : {centre - offset, centre + offset}) {
            if (i >= 0 && i + 1 < count && (spread.levels[i] < 0.5) != (spread.levels[i + 1] < 0.5))
                return i;
        }
    }
    throw std::runtime_error("the profile never crosses its middle level");
}

// The 10-90 % rise: outward from the middle to the first bins past 10 % and past 90 %.
double Rise(const EdgeSpread& spread, int middle)
{
    const auto& levels = spread.levels;
    int low = middle;
    while (low > 0 && levels[low] >= 0.1)
        --low;
    int high = middle + 1;
    while (high + 1 < static_cast<int>(levels.size()) && levels[high] <= 0.9)
        ++high;
    return CrossingDistance(spread, high - 1, 0.9) - CrossingDistance(spread, low, 0.1);
}

// The first stretch, going outward from the middle in direction step (+1 to the light side,
// -1 to the dark side), where the profile lies beyond its plateau by more than the halo
// threshold: its width, and the distance of its far end from where the profile crosses its
// middle level (0 and 0 without one).
struct Halo {
    double width = 0;
    double reach = 0;
};

Halo FindHalo(const EdgeSpread& spread, int middle, int step)
{
    const int count = static_cast<int>(spread.levels.size());
    const double plateau = step > 0 ? 1 : 0;
    const auto beyond = [&](int i) { return step * (spread.levels[i] - plateau) > kHaloThreshold; };
    const double level = plateau + step * kHaloThreshold;
    int i = step > 0 ? middle + 1 : middle;
    while (i >= 0 && i < count && !beyond(i))
        i += step;
    if (i < 0 || i >= count)
        return {};
    const double start = CrossingDistance(spread, step > 0 ? i - 1 : i, level);
    while (i + step >= 0 && i + step < count && beyond(i + step))
        i += step;
    const double end = i + step >= 0 && i + step < count ? CrossingDistance(spread, step > 0 ? i : i - 1, level)
                                                         : spread.DistanceOf(i);
    return {std::fabs(end - start), std::fabs(end - CrossingDistance(spread, middle, 0.5))};
}

} // namespace

EdgeSpread MeasureEdgeSpread(const Plane& plane, int top, int bottom)
{
    if (top < 0 || bottom > plane.height || bottom - top < 2)
        throw std::runtime_error("the rows to measure lie outside the picture");
    const EdgeLine line = FitEdgeLine(plane, top, bottom);
    const double reach = Reach(plane, line, top, bottom);
    const int half = static_cast<int>(reach / kBinWidth);
    std::vector<double> sums(2 * static_cast<std::size_t>(half), 0.0);
    std::vector<int> counts(sums.size(), 0);
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < plane.width; ++x) {
            const double bin = std::floor(line.Distance(x + 0.5, y + 0.5) / kBinWidth) + half;
            if (bin >= 0 && bin < static_cast<double>(sums.size())) {
                sums[static_cast<std::size_t>(bin)] += plane.At(x, y);
                ++counts[static_cast<std::size_t>(bin)];
            }
        }
    }
    FillEmptyBins(sums, counts);

    EdgeSpread spread;
    spread.spacing = kBinWidth;
    spread.firstDistance = (0.5 - half) * kBinWidth;
    const auto outer = static_cast<std::size_t>(std::ceil(static_cast<double>(sums.size()) * kPlateauShare));
    spread.dark = MeanOf(sums, 0, outer);
    spread.light = MeanOf(sums, sums.size() - outer, sums.size());
    const double step = spread.light - spread.dark;
    if (step <= 0)
        throw std::runtime_error("the two sides of the edge are equally light");
    spread.levels.reserve(sums.size());
    for (const double sum : sums)
        spread.levels.push_back((sum - spread.dark) / step);
    return spread;
}

double Modulation(const EdgeSpread& spread, double frequency)
{
    const double omega = 2 * std::numbers::pi * frequency;
    std::complex<double> transform = 0;
    double total = 0;
    for (std::size_t i = 1; i + 1 < spread.levels.size(); ++i) {
        const double derivative = (spread.levels[i + 1] - spread.levels[i - 1]) / (2 * spread.spacing);
        transform += derivative * std::polar(1.0, -omega * spread.DistanceOf(static_cast<double>(i)));
        total += derivative;
    }
    const double correction = Sinc(omega * spread.spacing) * Sinc(omega * spread.spacing / 2);
    return std::abs(transform) / total / correction;
}

EdgeFigures AnalyseEdge(const EdgeSpread& spread)
{
    EdgeFigures figures;
    figures.mtf50 = kHighestFrequency; // unless the modulation falls below one half before
    double previous = Modulation(spread, 0);
    for (double f = kFrequencyStep; f <= kHighestFrequency; f += kFrequencyStep) {
        const double modulation = Modulation(spread, f);
        if (modulation < 0.5) {
            figures.mtf50 = f - kFrequencyStep * (0.5 - modulation) / (previous - modulation);
            break;
        }
        previous = modulation;
    }
    const int middle = MiddleBin(spread);
    figures.rise = Rise(spread, middle);
    const auto& levels = spread.levels;
    figures.overshootLight = std::max(0.0, *std::max_element(levels.begin() + middle + 1, levels.end()) - 1);
    figures.overshootDark = std::max(0.0, -*std::min_element(levels.begin(), levels.begin() + middle + 1));
    const Halo light = FindHalo(spread, middle, +1);
    const Halo dark = FindHalo(spread, middle, -1);
    figures.haloLight = light.width;
    figures.haloDark = dark.width;
    figures.reachLight = light.reach;
    figures.reachDark = dark.reach;
    return figures;
}

EdgeFigures AnalyseEdge(const Plane& plane, int top, int bottom)
{
    const int margin = (bottom - top) / 10;
    return AnalyseEdge(MeasureEdgeSpread(plane, top + margin, bottom - margin));
}

EdgeFigures AnalyseEdge(const Plane& plane)
{
    return AnalyseEdge(plane, 0, plane.height);
}
