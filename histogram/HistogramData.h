// The histograms of the red, green and blue channels of one measurement, the order of
// the channels from the lowest to the highest, the picture's neutrals (its most common colour
// of little saturation, as grey objects under the light of the scene show it), and the
// percentile levels read off them.
#pragma once

#include <array>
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
    // letter of the ranking; r, g and b for red, green and blue among the picture's
    // neutrals only (0 when it has none). The channel measured goes to *resolved (R, G or B).
    // -1 for a letter other than these nine, -3 for a percentage outside 0 to 100.
    int32_t ComputeValue(char channel, int percent, char* resolved) const;

    // Adds one pixel's samples (bins below 2^bits).
    void Count(uint32_t redSample, uint32_t greenSample, uint32_t blueSample)
    {
        ++red[redSample];
        ++green[greenSample];
        ++blue[blueSample];
        ++count;
        CountColour(redSample, greenSample, blueSample);
    }

    // Finds the picture's neutrals once every pixel is counted: the cell of the colour plane
    // that holds the most pixels, weighed towards the grey axis, and the pixels of the cells
    // within kNeutralWindow of it.
    void FindNeutrals();

    // The colour plane of the pixels of little saturation: cells a percent of the largest
    // channel wide in red - green and blue - green, out to kChromaReach percent either way.
    // Pixels with a channel at the top level, or whose largest channel is under kNeutralFloor
    // levels (of 0..255), are left out: clipping, noise and the tone curve's toe decide their
    // colour.
    static constexpr int kChromaReach = 12;
    static constexpr int kChromaCells = 2 * kChromaReach + 1;
    static constexpr int kNeutralFloor = 24;
    static constexpr int kNeutralWindow = 2; // cells either way of the most common one

    int32_t bits = 8;
    char ranking[4] = {'G', 'R', 'B', '\0'};
    std::vector<uint32_t> red;
    std::vector<uint32_t> green;
    std::vector<uint32_t> blue;
    uint32_t count = 0;
    // The neutrals' histograms, 256 bins on the 0..255 scale whatever the depth.
    std::array<std::vector<uint32_t>, 3> neutrals;
    uint32_t neutralCount = 0;

private:
    void CountColour(uint32_t redSample, uint32_t greenSample, uint32_t blueSample);
    const std::vector<uint32_t>* Histogram(char letter) const;

    // Per cell of the colour plane: its pixels and their red, green and blue levels (0..255).
    std::vector<uint32_t> cellPixels;
    std::vector<uint32_t> cellLevels; // cell x 3 x 256
};
