/*
 * Appends big-endian primitives to one growing byte vector. Every method returns the writer, so
 * fields can be chained in image order. Bytes exposes the accumulated result.
 */
#include "ImageWriter.h"

#include <bit>
#include <stdexcept>

ImageWriter& ImageWriter::Byte(uint8_t value)
{
    bytes.push_back(value);
    return *this;
}

ImageWriter& ImageWriter::Short(int16_t value)
{
    const auto bits = static_cast<uint16_t>(value);
    // The high byte is written first. For example, Short(-2) writes FF FE.
    return Byte(static_cast<uint8_t>(bits >> 8)).Byte(static_cast<uint8_t>(bits));
}

ImageWriter& ImageWriter::Int(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        Byte(static_cast<uint8_t>(bits >> shift));
    return *this;
}

ImageWriter& ImageWriter::Double(double value)
{
    // The double's IEEE bits are written most significant byte first.
    const auto bits = std::bit_cast<uint64_t>(value);
    for (int shift = 56; shift >= 0; shift -= 8)
        Byte(static_cast<uint8_t>(bits >> shift));
    return *this;
}

ImageWriter& ImageWriter::Raw(const std::vector<uint8_t>& raw)
{
    bytes.insert(bytes.end(), raw.begin(), raw.end());
    return *this;
}

ImageWriter& ImageWriter::ID(const std::string& code)
{
    if (code.size() != 4)
        throw std::invalid_argument("a four-character code has four characters: \"" + code + "\"");
    bytes.insert(bytes.end(), code.begin(), code.end());
    return *this;
}

ImageWriter& ImageWriter::String(const std::string& text)
{
    Int(static_cast<int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
}

ImageWriter& ImageWriter::StringOrID(const std::string& identifier)
{
    // For example, "null" becomes four zero bytes followed by the characters n, u, l, l. Any other
    // length is written as a length-prefixed String.
    if (identifier.size() == 4)
        return Int(0).ID(identifier);
    return String(identifier);
}

ImageWriter& ImageWriter::Unicode(const std::string& text)
{
    // Each char becomes a 16-bit unit with a zero high byte. For example, "Hi" writes the count 3,
    // then 0 'H', 0 'i' and the closing 0 0.
    Int(static_cast<int32_t>(text.size() + 1));
    for (char c : text)
        Byte(0).Byte(static_cast<uint8_t>(c));
    return Byte(0).Byte(0);
}
