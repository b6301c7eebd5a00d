// Big-endian primitives of the action-file image: the exact inverse of the engine's
// ActionFileReader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ImageWriter {
public:
    ImageWriter& Byte(uint8_t value);
    ImageWriter& Short(int16_t value);
    ImageWriter& Int(int32_t value);
    ImageWriter& Double(double value);
    ImageWriter& Raw(const std::vector<uint8_t>& bytes);
    // The four characters of a code, without a length.
    ImageWriter& ID(const std::string& code);
    // A 32-bit length, then the bytes.
    ImageWriter& String(const std::string& text);
    // A four-character code as length 0 and the code; anything else as String.
    ImageWriter& StringOrID(const std::string& identifier);
    // A count of UTF-16 code units including the terminating zero, then the units.
    ImageWriter& Unicode(const std::string& text);

    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    std::vector<uint8_t> bytes;
};
