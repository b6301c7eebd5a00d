// Big-endian primitives of the action-file image, read through a Decoder. Any short
// read or decoder error is raised as ReadFailure, which the parsers catch at the level
// of one item or one file.
#pragma once

#include "Decoder.h"

#include <cstdint>
#include <string>
#include <vector>

struct ReadFailure { };

class ActionFileReader {
public:
    // Starts the decoder on the image with the action-file seed; false when it cannot.
    bool Open(const unsigned char* image);
    void Close() { }

    void Read(unsigned char* buffer, unsigned int count);
    void GetBytes(unsigned char* buffer, unsigned int count) { Read(buffer, count); }
    unsigned char GetByte();
    int16_t GetShort();
    int32_t GetInt();
    double GetDouble();

    // count bytes as a string (ending early at a zero byte, as a C string would).
    std::string ReadString(int32_t count);
    // A four-character code.
    std::string GetID() { return ReadString(4); }
    // A 32-bit length, then that many bytes.
    std::string GetString();
    // A 32-bit length, then that many bytes; a length of 0 announces a four-character code.
    std::string GetStringOrID();
    // A 32-bit count of UTF-16 code units (the terminating zero included); each unit's
    // low-order byte becomes one character.
    std::string GetUnicodeString();
    // count raw bytes.
    std::vector<unsigned char> GetRaw(int32_t count);

private:
    Decoder decoder;
};
