// The histograms of the red, green and blue channels of one measurement, the order of
// the channels from the lowest to the highest, and the percentile levels read off them.
#pragma once

#include <cstdint>
#include <vector>

class HistogramData {
public:
    // 2^bits empty bins per channel (8 or 16 bits), no pixel counted.
    void InitHistogramData(int bits);

    // Orders the letters R, G, B by the channels' mean levels, lowest first; equal means
    // keep the order G, R, B (so an empty measurement ranks "GRB").
    void ComputeRanking();

    // The level (0 to 255) below which percent of the channel's counted pixels lie: the
    // first bin at which the running count reaches percent x count / 100, scaled from
    // 16-bit bins (0 to 32768) by 1/128. L, M and H stand for the first, second and third
    // letter of the ranking; the letter measured goes to *resolved. -1 for a letter other
    // than R, G, B, -3 for a percentage outside 0 to 100.
    int32_t ComputeValue(char channel, int percent, char* resolved) const;

    // Adds one pixel's samples (bins below 2^bits).
    void Count(uint32_t redSample, uint32_t greenSample, uint32_t blueSample)
    {
        ++red[redSample];
        ++green[greenSample];
        ++blue[blueSample];
        ++count;
    }

    int32_t bits = 8;
    char ranking[4] = {'G', 'R', 'B', '\0'};
    std::vector<uint32_t> red;
    std::vector<uint32_t> green;
    std::vector<uint32_t> blue;
    uint32_t count = 0;

private:
    const std::vector<uint32_t>* Histogram(char letter) const;
};
