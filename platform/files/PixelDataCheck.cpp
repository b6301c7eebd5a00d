#include "PixelDataCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

namespace platform {
namespace {

// Deflate codes a match of 258 bytes in at least two bits, so no PNG's pixel data comes out
// more than 1032 times larger than it went in.
constexpr uint64_t kDeflateLargestRatio = 1032;
// Huffman-coded JPEG spends at least one bit on each 8 x 8 block of each component: its DC
// coefficient, in the first scan that holds it (baseline, extended and progressive alike).
constexpr uint64_t kJpegBlockSide = 8;
constexpr uint64_t kJpegLeastBitsPerBlock = 1;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads a file's structure: big-endian numbers, skips and the size, never past the end.
class StructureReader {
public:
    explicit StructureReader(const std::string& path)
        : file(std::fopen(path.c_str(), "rb"))
    {
        if (file && std::fseek(file.get(), 0, SEEK_END) == 0) {
            size = static_cast<uint64_t>(std::ftell(file.get()));
            std::rewind(file.get());
        }
    }

    bool Opened() const { return file != nullptr; }
    uint64_t Size() const { return size; }
    uint64_t Position() const { return position; }
    uint64_t Left() const { return size - position; }

    // The next `count` bytes as one big-endian number; nullopt at the end of the file.
    std::optional<uint64_t> Number(int count)
    {
        std::array<uint8_t, 8> bytes {};
        if (Left() < static_cast<uint64_t>(count)
            || std::fread(bytes.data(), 1, static_cast<std::size_t>(count), file.get()) != static_cast<std::size_t>(count))
            return std::nullopt;
        position += static_cast<uint64_t>(count);
        uint64_t value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 8 | bytes[static_cast<std::size_t>(i)];
        return value;
    }

    // False when fewer than `count` bytes are left.
    bool Skip(uint64_t count)
    {
        if (Left() < count || std::fseek(file.get(), static_cast<long>(position + count), SEEK_SET) != 0)
            return false;
        position += count;
        return true;
    }

private:
    std::unique_ptr<std::FILE, FileCloser> file;
    uint64_t size = 0;
    uint64_t position = 0;
};

[[noreturn]] void Refuse(const std::string& why)
{
    throw std::runtime_error("damaged or truncated image file (" + why + ")");
}

std::string SizeText(uint64_t width, uint64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

void RequireBytes(uint64_t held, uint64_t least, uint64_t width, uint64_t height)
{
    if (held < least)
        Refuse("it holds " + std::to_string(held) + " bytes of pixel data, where " + SizeText(width, height)
            + " need at least " + std::to_string(least) + " bytes");
}

uint64_t CeilingOf(uint64_t numerator, uint64_t denominator)
{
    return (numerator + denominator - 1) / denominator;
}

// PNG: chunks of length, type, data and checksum after the signature. The image data chunks
// must all be there and hold at least the rows' bytes (each row a filter byte and its
// samples) divided by deflate's largest ratio.
void CheckPng(StructureReader& in)
{
    constexpr uint32_t kHeader = 0x49484452; // IHDR
    constexpr uint32_t kData = 0x49444154; // IDAT
    constexpr uint32_t kEnd = 0x49454E44; // IEND
    constexpr uint64_t kSignatureSize = 8;
    constexpr uint64_t kChecksumSize = 4;
    if (!in.Skip(kSignatureSize))
        Refuse("the file ends inside its signature");
    uint64_t width = 0, height = 0, bitsPerPixel = 0, dataBytes = 0;
    bool dataEnded = false;
    for (;;) {
        const std::optional<uint64_t> length = in.Number(4);
        const std::optional<uint64_t> type = in.Number(4);
        if (!length || !type || in.Left() < *length + kChecksumSize) {
            if (dataEnded)
                break; // what is cut off comes after the pixel data
            Refuse("the file ends before its pixel data does");
        }
        if (*type == kHeader && *length >= 10) {
            width = *in.Number(4);
            height = *in.Number(4);
            const uint64_t depth = *in.Number(1);
            const uint64_t colorType = *in.Number(1);
            constexpr uint64_t kChannels[] = {1, 0, 3, 1, 2, 0, 4}; // by colour type
            bitsPerPixel = depth * (colorType < std::size(kChannels) ? kChannels[colorType] : 0);
            in.Skip(*length - 10 + kChecksumSize);
            continue;
        }
        if (*type == kData)
            dataBytes += *length;
        else if (dataBytes > 0)
            dataEnded = true;
        if (*type == kEnd)
            break;
        in.Skip(*length + kChecksumSize);
    }
    // In floating point: the product of two sides of up to 2^31 pixels does not fit 64 bits.
    const double rowBytes = 1.0 + std::ceil(static_cast<double>(width) * static_cast<double>(bitsPerPixel) / 8.0);
    const double least = static_cast<double>(height) * rowBytes / static_cast<double>(kDeflateLargestRatio);
    RequireBytes(dataBytes, static_cast<uint64_t>(std::min(least, 1e18)), width, height);
}

// JPEG: marker segments up to the first scan. The frame header gives the size and the
// components with their sampling; everything from the first scan on is at most the coded data.
void CheckJpeg(StructureReader& in)
{
    if (in.Number(2) != 0xFFD8u)
        return; // not a JPEG stream the walk understands: the decoder says what is wrong
    bool huffman = false;
    uint64_t width = 0, height = 0, blocks = 0;
    for (;;) {
        std::optional<uint64_t> marker = in.Number(2);
        while (marker == 0xFFFFu) { // fill bytes before a marker
            const std::optional<uint64_t> next = in.Number(1);
            marker = next ? std::optional<uint64_t>(0xFF00 | *next) : std::nullopt;
        }
        if (!marker)
            Refuse("the file ends before its pixel data");
        const uint64_t code = *marker & 0xFF;
        if (*marker >> 8 != 0xFF || code == 0xD9)
            return; // no marker where one belongs, or no scan at all: the decoder says what is wrong
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7))
            continue; // markers without a segment
        const std::optional<uint64_t> length = in.Number(2);
        if (!length || *length < 2 || in.Left() < *length - 2)
            Refuse("the file ends before its pixel data");
        const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (frame && width == 0) {
            huffman = code <= 0xC3;
            in.Number(1); // sample precision
            height = in.Number(2).value_or(0);
            width = in.Number(2).value_or(0);
            const uint64_t components = in.Number(1).value_or(0);
            std::array<std::pair<uint64_t, uint64_t>, 4> sampling {};
            uint64_t largestH = 1, largestV = 1;
            for (uint64_t i = 0; i < components && i < sampling.size(); ++i) {
                in.Number(1);
                const uint64_t factors = in.Number(1).value_or(0x11);
                in.Number(1);
                sampling[i] = {std::max<uint64_t>(factors >> 4, 1), std::max<uint64_t>(factors & 0xF, 1)};
                largestH = std::max(largestH, sampling[i].first);
                largestV = std::max(largestV, sampling[i].second);
            }
            for (uint64_t i = 0; i < components && i < sampling.size(); ++i) {
                const uint64_t columns = CeilingOf(width * sampling[i].first, largestH);
                const uint64_t rows = CeilingOf(height * sampling[i].second, largestV);
                blocks += CeilingOf(columns, kJpegBlockSide) * CeilingOf(rows, kJpegBlockSide);
            }
            // The frame header is read; the walk goes on from its end.
            const uint64_t read = 6 + 3 * std::min<uint64_t>(components, sampling.size());
            if (*length - 2 < read || !in.Skip(*length - 2 - read))
                Refuse("its frame header is damaged");
            continue;
        }
        if (!in.Skip(*length - 2))
            Refuse("the file ends before its pixel data");
        if (code == 0xDA) // start of scan: coded data follows
            break;
    }
    // A height of 0 is given later in the data; without it there is no least size to compare.
    if (huffman && height > 0)
        RequireBytes(in.Left(), CeilingOf(blocks * kJpegLeastBitsPerBlock, 8), width, height);
}

} // namespace

void CheckPixelDataSize(const std::string& path, const std::string& format)
{
    if (format != "PNG" && format != "JPEG")
        return;
    StructureReader in(path);
    if (!in.Opened())
        return; // opening the file says why
    if (format == "PNG")
        CheckPng(in);
    else
        CheckJpeg(in);
}

} // namespace platform
