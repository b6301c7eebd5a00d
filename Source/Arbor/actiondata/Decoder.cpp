/*
 * Unscrambles and inflates a stored block one byte at a time. Init starts zlib and seeds the XOR
 * chain. Refill turns the next stored byte into the single pending input byte, and InflateStep
 * runs inflate once, refilling only after that byte has been consumed. DecodeData and DecodeString
 * both call InflateStep until their output window is full, and stopStatus keeps the first status
 * other than Z_OK so that every later read answers with it.
 */
#include "Decoder.h"

// Points the stream at the one-byte input and output fields before Init is called; with avail_in
// at 0, the first InflateStep calls Refill before it inflates.
Decoder::Decoder()
{
    stream.next_in = &inputByte;
    stream.avail_in = 0;
    stream.next_out = &outputByte;
    stream.avail_out = 1;
}

Decoder::~Decoder()
{
    // Safe on a stream that never started: zlib then reports an error and frees nothing.
    inflateEnd(&stream);
}

bool Decoder::Init(const unsigned char* block, unsigned char seed)
{
    source = block;
    chain = seed;
    // The version string only has to agree with the library's major version.
    stopStatus = inflateInit_(&stream, "1.2.3", static_cast<int>(sizeof(z_stream)));
    return stopStatus == Z_OK;
}

void Decoder::Refill()
{
    const unsigned char stored = source[position];
    // Each byte is XORed with the previous stored byte (the seed for the first byte) and with the
    // low 8 bits of its position. With seed 0x07 and stored bytes 0x41, 0x10, this gives
    // 0x41^0x07^0 = 0x46 and then 0x10^0x41^1 = 0x50.
    inputByte = static_cast<unsigned char>(stored ^ chain ^ (position & 0xFF));
    chain = stored;
    ++position;
    stream.next_in = &inputByte;
    stream.avail_in = 1;
}

int Decoder::InflateStep()
{
    if (stopStatus != Z_OK)
        return stopStatus;
    if (stream.avail_in == 0)
        Refill();
    // One input byte may produce no output, so several steps can pass before a byte appears; this
    // is why callers loop on avail_out.
    const int status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK)
        stopStatus = status;
    return status;
}

int Decoder::DecodeData(unsigned char* buffer, unsigned int count)
{
    stream.next_out = buffer;
    stream.avail_out = count;
    while (stream.avail_out > 0) {
        const int status = InflateStep();
        // Z_STREAM_END also returns here, so a block shorter than count answers with it and buffer
        // holds only the bytes produced so far.
        if (status != Z_OK)
            return status;
    }
    return Z_OK;
}

std::optional<std::string> Decoder::DecodeString()
{
    std::string line;
    line.reserve(kMaxLineLength);
    for (;;) {
        stream.next_out = &outputByte;
        stream.avail_out = 1;
        while (stream.avail_out > 0) {
            if (InflateStep() != Z_OK)
                return std::nullopt;
        }
        if (outputByte == '\n')
            return line;
        if (line.size() < kMaxLineLength)
            line.push_back(static_cast<char>(outputByte));
    }
}
