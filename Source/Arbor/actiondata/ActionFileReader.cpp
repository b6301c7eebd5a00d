/*
 * Reads big-endian integers, doubles, byte strings and UTF-16 strings from an action-file image by
 * pulling bytes through the decoder. Every decoder error surfaces as ReadFailure. All the string
 * readers build on GetRaw, which grows its buffer piece by piece.
 */
#include "ActionFileReader.h"

#include "ModuleSeeds.h"

#include <algorithm>
#include <bit>

namespace {

// Lengths are taken as stored but read in pieces of at most this many bytes, so a
// damaged length fails at the end of the data instead of allocating gigabytes first.
constexpr int32_t kReadPiece = 64 * 1024;

} // namespace

bool ActionFileReader::Open(const unsigned char* image)
{
    // Open must succeed before any other read, because every read goes through the decoder it
    // initialises.
    return decoder.Init(image, kActionFileSeed);
}

void ActionFileReader::Read(unsigned char* buffer, unsigned int count)
{
    // Any result other than Z_OK is reported as ReadFailure, including running out of data.
    if (decoder.DecodeData(buffer, count) != Z_OK)
        throw ReadFailure {};
}

unsigned char ActionFileReader::GetByte()
{
    unsigned char byte;
    Read(&byte, 1);
    return byte;
}

int16_t ActionFileReader::GetShort()
{
    unsigned char bytes[2];
    Read(bytes, 2);
    // The first byte is the high-order byte, so the bytes FF FE read as -2.
    return static_cast<int16_t>(bytes[0] << 8 | bytes[1]);
}

int32_t ActionFileReader::GetInt()
{
    unsigned char bytes[4];
    Read(bytes, 4);
    return static_cast<int32_t>(uint32_t {bytes[0]} << 24 | uint32_t {bytes[1]} << 16
        | uint32_t {bytes[2]} << 8 | uint32_t {bytes[3]});
}

double ActionFileReader::GetDouble()
{
    unsigned char bytes[8];
    Read(bytes, 8);
    uint64_t bits = 0;
    for (unsigned char byte : bytes)
        bits = bits << 8 | byte;
    // The 64 bits are assembled most significant byte first and then reinterpreted as a double.
    return std::bit_cast<double>(bits);
}

std::vector<unsigned char> ActionFileReader::GetRaw(int32_t count)
{
    // A negative length is treated as damage, not as an empty string.
    if (count < 0)
        throw ReadFailure {};
    std::vector<unsigned char> bytes;
    while (static_cast<int32_t>(bytes.size()) < count) {
        const std::size_t done = bytes.size();
        // For example, a count of 150000 is read as pieces of 65536, 65536 and 18928 bytes.
        const int32_t piece = std::min(kReadPiece, count - static_cast<int32_t>(done));
        bytes.resize(done + piece);
        Read(bytes.data() + done, static_cast<unsigned int>(piece));
    }
    return bytes;
}

std::string ActionFileReader::ReadString(int32_t count)
{
    const std::vector<unsigned char> bytes = GetRaw(count);
    // All count bytes are consumed, even though only those before the first zero are kept.
    return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), 0));
}

std::string ActionFileReader::GetString()
{
    return ReadString(GetInt());
}

std::string ActionFileReader::GetStringOrID()
{
    const int32_t length = GetInt();
    // A length of 0 means a four-character code follows, so exactly 4 bytes are read.
    return ReadString(length == 0 ? 4 : length);
}

std::string ActionFileReader::GetUnicodeString()
{
    const int32_t units = GetInt();
    // The upper bound keeps units * 2 within int32_t.
    if (units < 0 || units > INT32_MAX / 2)
        throw ReadFailure {};
    const std::vector<unsigned char> bytes = GetRaw(units * 2);
    std::string text;
    // bytes[2 * i + 1] is the second, low-order byte of each big-endian unit. Reading stops at the
    // first unit whose low byte is zero, and high bytes are dropped.
    for (int32_t i = 0; i < units && bytes[2 * i + 1] != 0; ++i)
        text.push_back(static_cast<char>(bytes[2 * i + 1]));
    return text;
}
