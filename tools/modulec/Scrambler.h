// Stores module data the way the engine's Decoder reads it back: deflated (zlib format),
// then scrambled with a chained XOR started from a one-byte seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// s(i) = p(i) XOR s(i-1) XOR (i mod 256), with s(-1) = seed.
std::vector<uint8_t> Scramble(const std::vector<uint8_t>& plain, uint8_t seed);

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& plain);

// A stored block: Scramble(Deflate(plain), seed).
std::vector<uint8_t> StoreBlock(const std::vector<uint8_t>& plain, uint8_t seed);

// A stored block of text lines, each ended by a line feed.
std::vector<uint8_t> StoreLines(const std::vector<std::string>& lines, uint8_t seed);
