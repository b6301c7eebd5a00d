/*
 * Tests Decoder against a reference built here. Plain text is deflated with zlib and then
 * scrambled by the chained XOR in Stored, and Decoder must undo both. Cases cover the position
 * term wrapping past 255, how far the seed reaches, end of stream on an exactly sized block, how
 * lines are split and cut, and a decoder that was never initialised.
 */
#include "Decoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Compressed(const std::string& plain)
{
    // compressBound sizes the buffer for any input. compress then sets size to the bytes it wrote,
    // and resize keeps only those.
    uLongf size = compressBound(plain.size());
    Bytes out(size);
    compress(out.data(), &size, reinterpret_cast<const Bytef*>(plain.data()), plain.size());
    out.resize(size);
    return out;
}

// The storage rule written out: s(i) = p(i) ^ s(i-1) ^ (i mod 256), s(-1) = seed.
Bytes Stored(const Bytes& compressed, unsigned char seed)
{
    Bytes stored;
    unsigned char previous = seed;
    for (std::size_t i = 0; i < compressed.size(); ++i) {
        // The chain carries the stored byte, not the plain one. For example, seed 0x5D and a first
        // byte 0x78 at position 0 give 0x78 ^ 0x5D ^ 0 = 0x25, and 0x25 is what the next byte is
        // XORed with.
        previous = static_cast<unsigned char>(compressed[i] ^ previous ^ (i % 256));
        stored.push_back(previous);
    }
    return stored;
}

std::string DecodeAll(const Bytes& stored, unsigned char seed, std::size_t count)
{
    Decoder decoder;
    EXPECT_TRUE(decoder.Init(stored.data(), seed));
    // The buffer holds exactly the plain length, so reading all of it must report Z_OK rather than
    // end of stream.
    std::string out(count, '\0');
    EXPECT_EQ(decoder.DecodeData(reinterpret_cast<unsigned char*>(out.data()), count), Z_OK);
    return out;
}

std::vector<std::string> Lines(const std::string& plain)
{
    const Bytes stored = Stored(Compressed(plain), 0x42);
    Decoder decoder;
    EXPECT_TRUE(decoder.Init(stored.data(), 0x42));
    std::vector<std::string> lines;
    // DecodeString yields lines until it returns an empty optional at the end of the data.
    while (auto line = decoder.DecodeString())
        lines.push_back(*line);
    return lines;
}

// Long enough that positions pass 255 and the position term wraps.
std::string Sample()
{
    std::string text;
    // Three hundred short lines give compressed data longer than 256 bytes, which the test checks
    // before relying on the wrap.
    for (int i = 0; i < 300; ++i)
        text += "line " + std::to_string(i * 7919 % 1000) + "\n";
    return text;
}

TEST(DecoderTest, ChainedXorOverZlibGivesThePlainBytesBack)
{
    const std::string plain = Sample();
    const Bytes stored = Stored(Compressed(plain), 0x5D);
    ASSERT_GT(stored.size(), 256u);
    EXPECT_EQ(DecodeAll(stored, 0x5D, plain.size()), plain);
    // A second decoder over the same block must give the same bytes, so Init has to start each
    // decoder's chain afresh from the seed.
    EXPECT_EQ(DecodeAll(stored, 0x5D, plain.size()), plain) << "a second decoder reads the same bytes";
}

TEST(DecoderTest, TheSeedOnlyReachesTheFirstByte)
{
    const std::string plain = Sample();
    Bytes compressed = Compressed(plain);
    // Stored for seed 0x11, but with the first byte prepared for seed 0x99: the chain
    // carries stored bytes, so only that first unscrambled byte depends on the seed.
    compressed[0] ^= 0x11 ^ 0x99;
    const Bytes stored = Stored(compressed, 0x11);
    // Decoding with 0x99 undoes the first-byte change, and every later byte decodes as it would
    // under 0x11.
    EXPECT_EQ(DecodeAll(stored, 0x99, plain.size()), plain);

    Decoder wrongSeed;
    ASSERT_TRUE(wrongSeed.Init(stored.data(), 0x11));
    unsigned char byte;
    EXPECT_EQ(wrongSeed.DecodeData(&byte, 1), Z_DATA_ERROR) << "the zlib header no longer checks";
}

TEST(DecoderTest, ReadingPastTheEndReportsStreamEndWithoutLeavingTheBlock)
{
    const std::string plain = "short";
    const Bytes stored = Stored(Compressed(plain), 7); // exactly sized: over-reads trip the sanitizer
    Decoder decoder;
    ASSERT_TRUE(decoder.Init(stored.data(), 7));
    unsigned char buffer[16];
    // Asking for more than remains returns Z_STREAM_END with the five plain bytes at the start of
    // the buffer, and later reads keep reporting end.
    EXPECT_EQ(decoder.DecodeData(buffer, sizeof buffer), Z_STREAM_END);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), plain.size()), plain);
    EXPECT_EQ(decoder.DecodeData(buffer, 1), Z_STREAM_END);
    EXPECT_FALSE(decoder.DecodeString().has_value());
}

TEST(DecoderTest, LinesFollowLineFeedsOnly)
{
    struct Case {
        std::string plain;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one\ntwo\n", {"one", "two"}},
        {"one\ntwo", {"one"}}, // a last line without line feed is dropped
        {"one\n\nthree\n", {"one", "", "three"}}, // an empty line is a line
        {"dos\r\n", {"dos\r"}}, // carriage returns are kept
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.plain), c.lines) << "plain text: " << c.plain;
}

TEST(DecoderTest, OverlongLinesAreCutAtTheLineBuffer)
{
    // Fifty characters past the limit, so the cut is visible and the excess must not spill into a
    // line of its own.
    const std::string longLine(Decoder::kMaxLineLength + 50, 'x');
    const std::vector<std::string> lines = Lines(longLine + "\nnext\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], longLine.substr(0, Decoder::kMaxLineLength));
    EXPECT_EQ(lines[1], "next");
}

TEST(DecoderTest, AnUninitialisedDecoderReadsNothing)
{
    Decoder decoder;
    unsigned char byte;
    // Any result other than Z_OK passes, since the test fixes only that nothing is read.
    EXPECT_NE(decoder.DecodeData(&byte, 1), Z_OK);
    EXPECT_FALSE(decoder.DecodeString().has_value());
}

} // namespace
