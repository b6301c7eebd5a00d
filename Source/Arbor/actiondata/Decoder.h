// Reads a scrambled, deflated block of module data forwards: each stored byte is
// unscrambled with a chained XOR and fed to inflate one at a time, so callers pull
// exactly the plain bytes (or text lines) they need and no block is decoded whole.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>

class Decoder {
public:
    Decoder();
    ~Decoder();

    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Starts inflating the block at source, unscrambled with seed. False when zlib
    // cannot start.
    bool Init(const unsigned char* source, unsigned char seed);

    // Fills buffer with the next count plain bytes: 0 on success, otherwise the
    // inflate status at which decoding stopped (Z_STREAM_END included).
    int DecodeData(unsigned char* buffer, unsigned int count);

    // The next line (line feed removed), or nothing once the stream has ended or
    // failed; a last line without its line feed is dropped. Characters beyond
    // kMaxLineLength are dropped up to the line feed.
    std::optional<std::string> DecodeString();

    static constexpr std::size_t kMaxLineLength = 1031;

private:
    void Refill();
    // One inflate call, refilling first when no input is pending.
    int InflateStep();

    const unsigned char* source = nullptr;
    unsigned char inputByte = 0;
    unsigned char outputByte = 0;
    uint32_t chain = 0;
    int32_t position = 0;
    z_stream stream {};
    // Z_OK while decoding; until Init succeeds, and once inflate stops (end or error),
    // the status every read answers with, so no stored byte past the block is taken.
    int stopStatus = Z_STREAM_ERROR;
};
