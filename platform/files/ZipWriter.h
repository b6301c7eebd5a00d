// A zip archive written front to back: entries stored or deflated, then the central directory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class ZipWriter {
public:
    // Creates or truncates the file at `path`; throws std::runtime_error when it cannot.
    explicit ZipWriter(const std::string& path);

    // Entries in the order they are added. Names are taken as given (ASCII, '/' between
    // folders). Throws std::runtime_error when writing fails or an entry would need the
    // 64-bit extensions (4 GiB and more, or 65535 entries).
    void AddStored(const std::string& name, std::span<const uint8_t> data);
    void AddDeflated(const std::string& name, std::span<const uint8_t> data);

    // Writes the central directory and closes the file; an archive is complete only after it.
    void Finish();

private:
    struct Entry {
        std::string name;
        uint16_t method;
        uint32_t crc;
        uint32_t compressedSize;
        uint32_t size;
        uint32_t offset;
    };

    void Add(const std::string& name, uint16_t method, std::span<const uint8_t> stored,
        std::span<const uint8_t> data);
    void Write(std::span<const uint8_t> bytes);
    uint32_t Offset() const;

    struct FileClose {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileClose> file;
    uint64_t written = 0;
    uint16_t dosTime = 0;
    uint16_t dosDate = 0;
    std::vector<Entry> entries;
};

} // namespace platform
