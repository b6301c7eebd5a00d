/*
 * Reads a zip archive whole into memory and builds the list of entries from the central directory
 * in the constructor. The central directory is found through the end record, located by scanning
 * backwards. Read looks an entry up by name, skips its local header, copies or inflates its data
 * and checks the CRC-32. Every header read goes through Field, whose bounds check turns a
 * truncated or inconsistent archive into an exception instead of a read past the buffer.
 */
#include "ZipReader.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace gimpplugin {
namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
// The fixed parts of the three record kinds, before their variable-length name, extra and comment
// fields.
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
// The comment length is a 16-bit field, which bounds how far back the end record can sit.
constexpr std::size_t kMaxCommentSize = 0xFFFF;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
// A 32-bit field holding this value means the real value is in a zip64 extra field.
constexpr uint32_t kZip64Marker = 0xFFFFFFFF;
// Deflate expands no byte beyond this ratio; a larger claimed size is a damaged header.
constexpr std::size_t kMaxDeflateRatio = 1032;

[[noreturn]] void Damaged(const std::string& what)
{
    throw std::runtime_error("damaged archive (" + what + ")");
}

// A little-endian field of `size` bytes at offset, inside the archive or the archive is damaged.
uint32_t Field(const std::vector<uint8_t>& bytes, std::size_t offset, int size)
{
    // The test uses subtraction so offset plus size cannot overflow.
    if (offset > bytes.size() || bytes.size() - offset < static_cast<std::size_t>(size))
        Damaged("a header runs past the end");
    uint32_t value = 0;
    // Bytes are combined little-endian, highest address first: the bytes 0x34 0x12 with size 2
    // give 0x1234.
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[offset + i];
    return value;
}

std::size_t EndRecord(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < kEndRecordSize)
        throw std::runtime_error("not a zip archive");
    // The end record must start within the last 22 + 65535 bytes.
    const std::size_t lowest = bytes.size() > kEndRecordSize + kMaxCommentSize
        ? bytes.size() - kEndRecordSize - kMaxCommentSize
        : 0;
    // Starts at the last possible start, size minus 22, and counts down to lowest inclusive. The
    // decrement in the condition lets it reach 0 without wrapping. For a 22-byte file, offset
    // starts at 1 and only offset 0 is checked.
    for (std::size_t offset = bytes.size() - kEndRecordSize + 1; offset-- > lowest;) {
        if (Field(bytes, offset, 4) == kEndSignature)
            return offset;
    }
    throw std::runtime_error("not a zip archive");
}

std::vector<uint8_t> Inflate(const uint8_t* data, std::size_t size, std::size_t expected)
{
    // Rejected before allocating: a claim of 1,032,000 bytes from 999 compressed bytes gives 1000
    // > 999.
    if (expected / kMaxDeflateRatio > size)
        Damaged("an entry claims more than its data can hold");
    std::vector<uint8_t> out(expected);
    z_stream stream {};
    // Negative window bits select raw deflate without a zlib header, as zip entries store their
    // data.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw std::runtime_error("cannot start decompression");
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // One call suffices because the output is sized exactly. Z_STREAM_END together with total_out
    // equal to expected confirms the claimed size.
    const int status = inflate(&stream, Z_FINISH);
    const bool complete = status == Z_STREAM_END && stream.total_out == expected;
    inflateEnd(&stream);
    if (!complete)
        Damaged("an entry does not decompress to its size");
    return out;
}

} // namespace

ZipReader::ZipReader(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    // The whole file becomes archive; all later reads index into it.
    archive.assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad())
        throw std::runtime_error("cannot read " + path);

    const std::size_t end = EndRecord(archive);
    // The entry count sits at offset 10 of the end record, and the central directory's start at
    // offset 16.
    const uint32_t count = Field(archive, end + 10, 2);
    std::size_t offset = Field(archive, end + 16, 4);
    if (offset == kZip64Marker)
        Damaged("64-bit archive");
    for (uint32_t i = 0; i < count; ++i) {
        if (Field(archive, offset, 4) != kCentralHeaderSignature)
            Damaged("central directory");
        const uint32_t nameLength = Field(archive, offset + 28, 2);
        // The name, extra and comment lengths sit at offsets 28, 30 and 32. Only the name is kept;
        // the other two are skipped.
        const uint32_t skipped = Field(archive, offset + 30, 2) + Field(archive, offset + 32, 2);
        // Fields are taken from fixed offsets: the method at 10, the CRC at 16, the compressed
        // size at 20, the size at 24 and the local header offset at 42.
        Entry entry {std::string(), static_cast<uint16_t>(Field(archive, offset + 10, 2)),
            Field(archive, offset + 16, 4), Field(archive, offset + 20, 4), Field(archive, offset + 24, 4),
            Field(archive, offset + 42, 4)};
        const std::size_t nameStart = offset + kCentralHeaderSize;
        if (nameStart > archive.size() || archive.size() - nameStart < nameLength)
            Damaged("central directory");
        entry.name.assign(archive.begin() + static_cast<std::ptrdiff_t>(nameStart),
            archive.begin() + static_cast<std::ptrdiff_t>(nameStart + nameLength));
        // Any of these fields at the marker means a zip64 entry, which is refused.
        if (entry.compressedSize == kZip64Marker || entry.size == kZip64Marker
            || entry.localHeader == kZip64Marker)
            Damaged("64-bit entry");
        entries.push_back(std::move(entry));
        // The next header follows this entry's name, extra field and comment.
        offset += kCentralHeaderSize + nameLength + skipped;
    }
}

bool ZipReader::Contains(const std::string& name) const
{
    // With duplicate names, Contains and Find both match the first entry.
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.name == name; });
}

const ZipReader::Entry& ZipReader::Find(const std::string& name) const
{
    for (const Entry& entry : entries) {
        if (entry.name == name)
            return entry;
    }
    throw std::runtime_error("the archive has no entry \"" + name + "\"");
}

std::vector<uint8_t> ZipReader::Read(const std::string& name) const
{
    const Entry& entry = Find(name);
    const std::size_t header = entry.localHeader;
    if (Field(archive, header, 4) != kLocalHeaderSignature)
        Damaged("local header of " + name);
    // The local header carries its own name and extra lengths, which can differ from the central
    // directory's, so they are read here.
    const std::size_t data
        = header + kLocalHeaderSize + Field(archive, header + 26, 2) + Field(archive, header + 28, 2);
    // The data must fit inside the archive before it is copied or inflated.
    if (data > archive.size() || archive.size() - data < entry.compressedSize)
        Damaged(name + " runs past the end");
    std::vector<uint8_t> contents;
    if (entry.method == kStored) {
        // A stored entry must have the same compressed and uncompressed size.
        if (entry.compressedSize != entry.size)
            Damaged("stored entry " + name);
        contents.assign(archive.begin() + static_cast<std::ptrdiff_t>(data),
            archive.begin() + static_cast<std::ptrdiff_t>(data + entry.size));
    } else if (entry.method == kDeflated) {
        contents = Inflate(archive.data() + data, entry.compressedSize, entry.size);
    } else {
        Damaged(name + " uses compression method " + std::to_string(entry.method));
    }
    // A CRC started from 0 over the full contents must equal the one recorded in the central
    // directory.
    if (crc32_z(0, contents.data(), contents.size()) != entry.crc)
        Damaged(name + " fails its checksum");
    return contents;
}

} // namespace gimpplugin
