/*
 * Turns drawn pixels into an 8-bit paletted RLE8 bitmap file. Palettize groups colours by a 15-bit
 * key, keeps up to 256 of the most frequent keys as the palette, and maps every pixel to its
 * nearest entry. EncodeRle8Bitmap then writes the 14-byte file header, the 40-byte info header,
 * all 256 palette entries and the run data.
 */
#include "Bitmap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void Set32(std::vector<uint8_t>& out, std::size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// 15-bit key of a colour: 5 bits per channel.
uint32_t Key(uint32_t rgb)
{
    // This keeps the top five bits of each channel. For example, 0xE0A040 gives 28, 20 and 8, so
    // the key is 28<<10 | 20<<5 | 8 = 29320.
    return (rgb >> 9 & 0x7C00) | (rgb >> 6 & 0x03E0) | (rgb >> 3 & 0x001F);
}

uint32_t KeyColor(uint32_t key)
{
    // The top bits are repeated in the low bits so that 31 maps to 255 and 0 to 0. For example, 28
    // becomes 224 | 7 = 231.
    auto expand = [](uint32_t five) { return (five << 3) | (five >> 2); };
    return expand(key >> 10 & 31) << 16 | expand(key >> 5 & 31) << 8 | expand(key & 31);
}

} // namespace

std::vector<uint8_t> EncodeRle8Bitmap(const PalettedImage& image, double pixelsPerInch)
{
    std::vector<uint8_t> data;
    // The bitmap stores the bottom row first, so rows are read from the last one up.
    for (int y = image.height - 1; y >= 0; --y) {
        const uint8_t* row = image.indices.data() + static_cast<std::size_t>(y) * image.width;
        for (int x = 0; x < image.width;) {
            int run = 1;
            // A run stops at 255 because its count is a single byte. Every pixel is written as a
            // count-and-index pair, even when the run is only one pixel.
            while (x + run < image.width && run < 255 && row[x + run] == row[x])
                ++run;
            data.push_back(static_cast<uint8_t>(run));
            data.push_back(row[x]);
            x += run;
        }
        // The escape pair 0, 0 ends a line, and 0, 1 after the last row ends the bitmap.
        data.push_back(0); // end of line
        data.push_back(0);
    }
    data.push_back(0); // end of bitmap
    data.push_back(1);

    // The pixel data starts after both headers and 256 four-byte palette entries, at offset 1078.
    const uint32_t headers = 14 + 40 + 256 * 4;
    // For example, 72 pixels per inch becomes 72 / 0.0254 ≈ 2834.6, rounded to 2835 pixels per
    // metre.
    const auto pixelsPerMetre = static_cast<uint32_t>(std::lround(pixelsPerInch / 0.0254));
    std::vector<uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    // The file size is written as zero here and patched once the whole file is assembled.
    Put32(file, 0); // file size, set below
    Put32(file, 0);
    Put32(file, headers);
    Put32(file, 40);
    Put32(file, static_cast<uint32_t>(image.width));
    // A positive height marks the rows as bottom-up, which matches the encoding above.
    Put32(file, static_cast<uint32_t>(image.height));
    Put16(file, 1);
    Put16(file, 8);
    Put32(file, 1); // run-length encoded, 8 bits
    Put32(file, static_cast<uint32_t>(data.size()));
    Put32(file, pixelsPerMetre);
    Put32(file, pixelsPerMetre);
    // All 256 palette entries are written even when fewer colours occur; unused entries stay 0.
    Put32(file, 256);
    Put32(file, 0);
    for (uint32_t rgb : image.palette) {
        // Palette entries are stored as blue, green, red and a zero byte.
        file.push_back(static_cast<uint8_t>(rgb));
        file.push_back(static_cast<uint8_t>(rgb >> 8));
        file.push_back(static_cast<uint8_t>(rgb >> 16));
        file.push_back(0);
    }
    file.insert(file.end(), data.begin(), data.end());
    Set32(file, 2, static_cast<uint32_t>(file.size()));
    return file;
}

PalettedImage Palettize(int width, int height, const std::vector<uint32_t>& pixels)
{
    // There is one counter for each of the 32768 possible keys.
    std::vector<uint32_t> counts(1 << 15, 0);
    for (uint32_t pixel : pixels)
        ++counts[Key(pixel)];
    std::vector<uint32_t> keys;
    for (uint32_t key = 0; key < counts.size(); ++key) {
        if (counts[key] > 0)
            keys.push_back(key);
    }
    // The stable sort leaves keys with equal counts in ascending key order, so the palette is the
    // same from run to run.
    std::stable_sort(keys.begin(), keys.end(), [&](uint32_t a, uint32_t b) { return counts[a] > counts[b]; });
    keys.resize(std::min<std::size_t>(keys.size(), 256));

    PalettedImage image;
    image.width = width;
    image.height = height;
    for (std::size_t i = 0; i < keys.size(); ++i)
        image.palette[i] = KeyColor(keys[i]);

    // The nearest palette entry of every key that occurs.
    std::vector<int> nearest(1 << 15, -1);
    auto lookup = [&](uint32_t key) {
        if (nearest[key] >= 0)
            return nearest[key];
        const uint32_t color = KeyColor(key);
        int best = 0;
        long bestDistance = std::numeric_limits<long>::max();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const uint32_t entry = image.palette[i];
            long distance = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const long d
                    = static_cast<long>(color >> shift & 0xFF) - static_cast<long>(entry >> shift & 0xFF);
                distance += d * d;
            }
            // The strict comparison gives a tie to the lower palette index.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<int>(i);
            }
        }
        return nearest[key] = best;
    };
    image.indices.reserve(pixels.size());
    for (uint32_t pixel : pixels)
        image.indices.push_back(static_cast<uint8_t>(lookup(Key(pixel))));
    return image;
}
