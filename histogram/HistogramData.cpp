/*
 * Builds per-channel histograms and a colour plane of low-saturation pixels, then answers
 * percentile queries. InitHistogramData must run first, because it sizes every vector to the
 * depth. Count feeds each pixel to the three histograms and, through CountColour, to one cell of
 * the plane. Once all pixels are counted, ComputeRanking and FindNeutrals prepare what
 * ComputeValue reads.
 */
#include "HistogramData.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace {

// Sum of level x pixels; for channels with the same pixel count it orders them as their
// mean levels do, exactly.
uint64_t LevelSum(const std::vector<uint32_t>& histogram)
{
    // For the histogram {3, 0, 2} the sum is 0x3 + 1x0 + 2x2 = 4.
    uint64_t sum = 0;
    for (std::size_t level = 0; level < histogram.size(); ++level)
        sum += level * histogram[level];
    return sum;
}

} // namespace

void HistogramData::InitHistogramData(int bitsPerChannel)
{
    bits = bitsPerChannel;
    // 8 bits give 256 bins and 16 bits give 65536. The plane always has 25 x 25 = 625 cells, each
    // with 3 x 256 levels.
    const std::size_t bins = std::size_t {1} << bits;
    red.assign(bins, 0);
    green.assign(bins, 0);
    blue.assign(bins, 0);
    count = 0;
    for (std::vector<uint32_t>& neutral : neutrals)
        neutral.assign(256, 0);
    neutralCount = 0;
    cellPixels.assign(kChromaCells * kChromaCells, 0);
    cellLevels.assign(cellPixels.size() * 3 * 256, 0);
}

void HistogramData::CountColour(uint32_t redSample, uint32_t greenSample, uint32_t blueSample)
{
    // 16-bit samples run to 32768, 8-bit ones to 255. A channel at the top level no longer
    // shows the colour of its light; one under the floor hardly any.
    const uint32_t fullScale = bits == 16 ? 32768 : 255;
    const int64_t most = std::max({redSample, greenSample, blueSample});
    // A pixel is kept when its largest sample is 24 to 254 at 8 bits, or 3085 to 32767 at 16 bits.
    if (most >= fullScale || most * 255 < int64_t {kNeutralFloor} * fullScale)
        return;
    // Percent of the largest channel, rounded to the nearest.
    const auto offset = [most](int64_t sample, int64_t reference) {
        const int64_t difference = 100 * (sample - reference);
        // Adding half of most away from zero makes the division round. For R=110, G=100, B=90, red
        // gives (1000 + 55) / 110 = 9, and blue gives -9.
        return static_cast<int>((difference + (difference >= 0 ? most / 2 : -most / 2)) / most);
    };
    const int redOffset = offset(redSample, greenSample);
    const int blueOffset = offset(blueSample, greenSample);
    if (std::abs(redOffset) > kChromaReach || std::abs(blueOffset) > kChromaReach)
        return;
    // The row is the red offset and the column the blue offset, each shifted by 12 into 0..24. The
    // example lands in cell 21 x 25 + 3 = 528.
    const std::size_t cell
        = static_cast<std::size_t>(redOffset + kChromaReach) * kChromaCells + (blueOffset + kChromaReach);
    ++cellPixels[cell];
    const std::array<uint32_t, 3> samples = {redSample, greenSample, blueSample};
    // Levels are rescaled to 0..255. Every sample is below fullScale, so a 16-bit 32767 maps to
    // 254.
    for (std::size_t c = 0; c < samples.size(); ++c)
        ++cellLevels[(cell * 3 + c) * 256 + samples[c] * 255 / fullScale];
}

void HistogramData::FindNeutrals()
{
    // The cell with the most pixels, each cell's count weighed down with its distance d (in
    // cells) from the grey axis by 1 / (1 + (d / 4)^2): a slight cast is likelier than a
    // picture of one pale colour, so a grey card outweighs the wide pale area around it.
    int best = -1;
    // A cell four cells off the axis counts half. Because a weight must exceed 0 to win, best
    // stays -1 when no cell holds a pixel.
    double bestWeight = 0;
    for (int r = 0; r < kChromaCells; ++r) {
        for (int b = 0; b < kChromaCells; ++b) {
            const double distance2 = (r - kChromaReach) * (r - kChromaReach) + (b - kChromaReach) * (b - kChromaReach);
            const double weight
                = cellPixels[static_cast<std::size_t>(r) * kChromaCells + b] / (1 + distance2 / 16);
            if (weight > bestWeight) {
                best = r * kChromaCells + b;
                bestWeight = weight;
            }
        }
    }
    for (std::vector<uint32_t>& neutral : neutrals)
        neutral.assign(256, 0);
    neutralCount = 0;
    if (best < 0)
        return;
    const int bestR = best / kChromaCells;
    const int bestB = best % kChromaCells;
    for (int r = std::max(0, bestR - kNeutralWindow); r <= std::min(kChromaCells - 1, bestR + kNeutralWindow); ++r) {
        for (int b = std::max(0, bestB - kNeutralWindow); b <= std::min(kChromaCells - 1, bestB + kNeutralWindow);
             ++b) {
            const std::size_t cell = static_cast<std::size_t>(r) * kChromaCells + b;
            neutralCount += cellPixels[cell];
            for (std::size_t c = 0; c < neutrals.size(); ++c) {
                for (std::size_t level = 0; level < 256; ++level)
                    neutrals[c][level] += cellLevels[(cell * 3 + c) * 256 + level];
            }
        }
    }
}

void HistogramData::ComputeRanking()
{
    struct Channel {
        char letter;
        uint64_t measure;
    };
    std::array<Channel, 3> channels
        = {Channel {'G', LevelSum(green)}, Channel {'R', LevelSum(red)}, Channel {'B', LevelSum(blue)}};
    std::stable_sort(channels.begin(), channels.end(),
        [](const Channel& a, const Channel& b) { return a.measure < b.measure; });
    for (std::size_t i = 0; i < channels.size(); ++i)
        ranking[i] = channels[i].letter;
}

const std::vector<uint32_t>* HistogramData::Histogram(char letter) const
{
    switch (letter) {
    case 'R': return &red;
    case 'G': return &green;
    case 'B': return &blue;
    case 'r': return &neutrals[0];
    case 'g': return &neutrals[1];
    case 'b': return &neutrals[2];
    }
    return nullptr;
}

int32_t HistogramData::ComputeValue(char channel, int percent, char* resolved) const
{
    const char letter = channel == 'L' ? ranking[0]
        : channel == 'M'               ? ranking[1]
        : channel == 'H'               ? ranking[2]
                                       : channel;
    const std::vector<uint32_t>* histogram = Histogram(letter);
    *resolved = histogram != nullptr ? static_cast<char>(std::toupper(static_cast<unsigned char>(letter))) : letter;
    if (histogram == nullptr)
        return -1;
    if (percent < 0 || percent > 100)
        return -3;
    const bool neutral = letter != *resolved;
    const uint64_t pixels = neutral ? neutralCount : count;
    if (neutral && pixels == 0)
        return 0;
    // The threshold is truncated. For 5 percent of 1000 pixels it is 50, so the first bin where
    // the running count reaches 50 is returned; 0 percent gives bin 0.
    const uint64_t threshold = uint64_t {static_cast<uint32_t>(percent)} * pixels / 100;
    uint64_t running = 0;
    std::size_t bin = 0;
    // The last bin is never added, so a threshold not reached earlier yields the last bin.
    for (; bin + 1 < histogram->size(); ++bin) {
        running += (*histogram)[bin];
        if (running >= threshold)
            break;
    }
    // 16-bit bins 0..32768 divide by 128 to 0..256, and 256 is held to 255. The neutrals are
    // already on 0..255.
    return bits == 16 && !neutral ? static_cast<int32_t>(std::min<std::size_t>(bin / 128, 255))
                      : static_cast<int32_t>(bin);
}
