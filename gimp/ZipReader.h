// Entries of a zip archive, read through its central directory: stored or deflated, without
// the 64-bit extensions (which the engine's archives never need).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gimpplugin {

class ZipReader {
public:
    // Reads the archive at path whole; throws std::runtime_error when it cannot be read or is
    // not a zip archive.
    explicit ZipReader(const std::string& path);

    bool Contains(const std::string& name) const;
    // The entry's contents, checked against its CRC; throws std::runtime_error for a missing
    // or damaged entry.
    std::vector<uint8_t> Read(const std::string& name) const;

private:
    struct Entry {
        std::string name;
        uint16_t method;
        uint32_t crc;
        uint32_t compressedSize;
        uint32_t size;
        uint32_t localHeader;
    };

    const Entry& Find(const std::string& name) const;

    std::vector<uint8_t> archive;
    std::vector<Entry> entries;
};

} // namespace gimpplugin
