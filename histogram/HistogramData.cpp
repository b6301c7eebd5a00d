#include "HistogramData.h"

#include <algorithm>
#include <array>

namespace {

// Sum of level x pixels; for channels with the same pixel count it orders them as their
// mean levels do, exactly.
uint64_t LevelSum(const std::vector<uint32_t>& histogram)
{
    uint64_t sum = 0;
    for (std::size_t level = 0; level < histogram.size(); ++level)
        sum += level * histogram[level];
    return sum;
}

} // namespace

void HistogramData::InitHistogramData(int bitsPerChannel)
{
    bits = bitsPerChannel;
    const std::size_t bins = std::size_t {1} << bits;
    red.assign(bins, 0);
    green.assign(bins, 0);
    blue.assign(bins, 0);
    count = 0;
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
    }
    return nullptr;
}

int32_t HistogramData::ComputeValue(char channel, int percent, char* resolved) const
{
    const char letter = channel == 'L' ? ranking[0]
        : channel == 'M'               ? ranking[1]
        : channel == 'H'               ? ranking[2]
                                       : channel;
    *resolved = letter;
    const std::vector<uint32_t>* histogram = Histogram(letter);
    if (histogram == nullptr)
        return -1;
    if (percent < 0 || percent > 100)
        return -3;
    const uint64_t threshold = uint64_t {static_cast<uint32_t>(percent)} * count / 100;
    uint64_t running = 0;
    std::size_t bin = 0;
    for (; bin + 1 < histogram->size(); ++bin) {
        running += (*histogram)[bin];
        if (running >= threshold)
            break;
    }
    return bits == 16 ? static_cast<int32_t>(std::min<std::size_t>(bin / 128, 255))
                      : static_cast<int32_t>(bin);
}
