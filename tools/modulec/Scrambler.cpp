/*
 * Produces the stored form of module data: zlib-compressed at the highest level, then XOR-chained
 * from a one-byte seed. A helper joins text lines before storing them.
 */
#include "Scrambler.h"

#include <zlib.h>

#include <stdexcept>

std::vector<uint8_t> Scramble(const std::vector<uint8_t>& plain, uint8_t seed)
{
    std::vector<uint8_t> stored(plain.size());
    uint8_t previous = seed;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // Each output byte feeds the next, so reading back takes p(i) = s(i) XOR s(i-1) XOR (i mod
        // 256). With seed 0x5A, the plain bytes 00 01 are stored as 5A 5A.
        stored[i] = static_cast<uint8_t>(plain[i] ^ previous ^ (i & 0xFF));
        previous = stored[i];
    }
    return stored;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& plain)
{
    // compressBound gives the largest possible output, and the vector shrinks to the real size
    // after compressing.
    uLongf size = compressBound(plain.size());
    std::vector<uint8_t> compressed(size);
    if (compress2(compressed.data(), &size, plain.data(), plain.size(), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress the module data");
    compressed.resize(size);
    return compressed;
}

std::vector<uint8_t> StoreBlock(const std::vector<uint8_t>& plain, uint8_t seed)
{
    return Scramble(Deflate(plain), seed);
}

std::vector<uint8_t> StoreLines(const std::vector<std::string>& lines, uint8_t seed)
{
    std::vector<uint8_t> plain;
    for (const std::string& line : lines) {
        plain.insert(plain.end(), line.begin(), line.end());
        plain.push_back('\n');
    }
    return StoreBlock(plain, seed);
}
