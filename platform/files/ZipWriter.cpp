/*
 * Writes a zip archive in one pass, without 64-bit extensions. The constructor opens the file and
 * takes one DOS time and date, which every entry carries. AddStored and AddDeflated go through
 * Add, which writes a local header and the entry's bytes at once and keeps an Entry recording its
 * offset. Finish writes the central directory from those entries, then the end record, and closes
 * the file. Write counts every byte so that Offset can give the next position.
 */
#include "ZipWriter.h"

#include "FileError.h"

#include <zlib.h>

#include <cerrno>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace platform {
namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint16_t kVersionNeeded = 20; // deflate
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
// The largest size or offset a 32-bit zip field can hold; Checked32 refuses anything above it.
constexpr uint64_t kMaxSize = std::numeric_limits<uint32_t>::max();

// Little-endian fields of the zip headers.
class Fields {
public:
    // Low byte first, because zip headers are little-endian; U32 is two U16 calls, low half first.
    Fields& U16(uint16_t value)
    {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
        return *this;
    }
    Fields& U32(uint32_t value)
    {
        return U16(static_cast<uint16_t>(value)).U16(static_cast<uint16_t>(value >> 16));
    }
    Fields& Text(const std::string& text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }

    std::vector<uint8_t> bytes;
};

uint32_t Checked32(uint64_t value, const char* what)
{
    if (value > kMaxSize)
        throw std::runtime_error(std::string("the archive's ") + what + " exceeds 4 GiB");
    return static_cast<uint32_t>(value);
}

std::vector<uint8_t> Deflate(std::span<const uint8_t> data)
{
    z_stream stream {};
    // Negative window bits: a raw deflate stream, as zip entries hold it.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot start compression");
    // deflateBound's size holds the whole output, so a single deflate call with Z_FINISH must end
    // the stream; any other status is an error.
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("cannot compress an archive entry");
    return out;
}

} // namespace

ZipWriter::ZipWriter(const std::string& path)
    : file(std::fopen(path.c_str(), "wb"))
{
    if (!file)
        throw std::runtime_error("cannot write the archive: " + SystemReason(errno));
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // DOS time keeps seconds in steps of two: 14:30:45 packs as 14 << 11 | 30 << 5 | 22.
    dosTime = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    // DOS years count from 1980 and tm_year counts from 1900, hence the 80; DOS months start at 1
    // and tm months at 0.
    dosDate = static_cast<uint16_t>((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
}

void ZipWriter::AddStored(const std::string& name, std::span<const uint8_t> data)
{
    Add(name, kStored, data, data);
}

void ZipWriter::AddDeflated(const std::string& name, std::span<const uint8_t> data)
{
    // Checked before compressing, since Deflate passes the size to zlib as a uInt.
    Checked32(data.size(), "entry size");
    const std::vector<uint8_t> compressed = Deflate(data);
    Add(name, kDeflated, compressed, data);
}

void ZipWriter::Add(
    const std::string& name, uint16_t method, std::span<const uint8_t> stored, std::span<const uint8_t> data)
{
    // The entry count is a 16-bit field of the end record: once 65535 entries are held, the next
    // Add throws.
    if (entries.size() == std::numeric_limits<uint16_t>::max())
        throw std::runtime_error("the archive has too many entries");
    if (name.size() > std::numeric_limits<uint16_t>::max())
        throw std::runtime_error("an archive entry's name is too long");
    // The CRC covers the uncompressed data, and the offset is where this local header begins,
    // taken before it is written.
    Entry entry {name, method, static_cast<uint32_t>(crc32_z(0, data.data(), data.size())),
        Checked32(stored.size(), "entry size"), Checked32(data.size(), "entry size"), Offset()};
    Fields header;
    header.U32(kLocalHeaderSignature)
        .U16(kVersionNeeded)
        .U16(0) // flags
        .U16(method)
        .U16(dosTime)
        .U16(dosDate)
        .U32(entry.crc)
        .U32(entry.compressedSize)
        .U32(entry.size)
        .U16(static_cast<uint16_t>(name.size()))
        .U16(0) // extra field length
        .Text(name);
    Write(header.bytes);
    Write(stored);
    // Only entries whose header and bytes were written reach the central directory.
    entries.push_back(std::move(entry));
}

void ZipWriter::Finish()
{
    const uint32_t directoryOffset = Offset();
    Fields directory;
    for (const Entry& entry : entries) {
        directory.U32(kCentralHeaderSignature)
            .U16(kVersionNeeded) // made by
            .U16(kVersionNeeded)
            .U16(0) // flags
            .U16(entry.method)
            .U16(dosTime)
            .U16(dosDate)
            .U32(entry.crc)
            .U32(entry.compressedSize)
            .U32(entry.size)
            .U16(static_cast<uint16_t>(entry.name.size()))
            .U16(0) // extra field length
            .U16(0) // comment length
            .U16(0) // disk number
            .U16(0) // internal attributes
            .U32(0) // external attributes
            .U32(entry.offset)
            .Text(entry.name);
    }
    const auto count = static_cast<uint16_t>(entries.size());
    const uint32_t directorySize = Checked32(directory.bytes.size(), "directory size");
    directory.U32(kEndSignature)
        .U16(0) // this disk
        .U16(0) // disk of the directory
        .U16(count)
        .U16(count)
        .U32(directorySize)
        .U32(directoryOffset)
        .U16(0); // comment length
    Write(directory.bytes);
    // release() hands the FILE to fclose so FileClose does not close it a second time; the now
    // empty pointer makes any later Add or Finish throw logic_error from Write.
    if (std::fclose(file.release()) != 0)
        throw std::runtime_error("cannot write the archive: " + SystemReason(errno));
}

void ZipWriter::Write(std::span<const uint8_t> bytes)
{
    if (!file)
        throw std::logic_error("the archive is already finished");
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        throw std::runtime_error("cannot write the archive: " + SystemReason(errno));
    // Counted in 64 bits, so an archive past 4 GiB is caught by Offset instead of wrapping around.
    written += bytes.size();
}

uint32_t ZipWriter::Offset() const
{
    return Checked32(written, "size");
}

} // namespace platform
