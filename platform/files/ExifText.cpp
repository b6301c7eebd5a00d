#include "ExifText.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {
namespace {

constexpr uint16_t kExifIfdTag = 34665;
constexpr uint16_t kGpsIfdTag = 34853;
constexpr std::size_t kEntrySize = 12;
constexpr uint32_t kMaxListedNumbers = 8;
constexpr std::size_t kMaxTextLength = 255;

enum Type : uint16_t {
    kByte = 1,
    kAscii,
    kShort,
    kLong,
    kRational,
    kSignedByte,
    kUndefined,
    kSignedShort,
    kSignedLong,
    kSignedRational,
    kFloat,
    kDouble,
    kIfd,
};

// Bytes per value of each type; 0 for unknown types.
uint32_t TypeSize(uint16_t type)
{
    switch (type) {
    case kByte:
    case kAscii:
    case kSignedByte:
    case kUndefined: return 1;
    case kShort:
    case kSignedShort: return 2;
    case kLong:
    case kSignedLong:
    case kFloat:
    case kIfd: return 4;
    case kRational:
    case kSignedRational:
    case kDouble: return 8;
    default: return 0;
    }
}

// Reads of the TIFF structure in its byte order; every read is checked against its size.
class TiffBytes {
public:
    explicit TiffBytes(std::span<const uint8_t> bytes)
        : bytes(bytes)
    {
    }

    bool Fits(uint64_t offset, uint64_t size) const
    {
        return offset <= bytes.size() && size <= bytes.size() - offset;
    }

    std::optional<uint64_t> Unsigned(uint64_t offset, int size) const
    {
        if (!Fits(offset, static_cast<uint64_t>(size)))
            return std::nullopt;
        uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            const int index = bigEndian ? i : size - 1 - i;
            value = value << 8 | bytes[offset + index];
        }
        return value;
    }
    uint16_t U16(uint64_t offset) const { return static_cast<uint16_t>(Unsigned(offset, 2).value_or(0)); }
    uint32_t U32(uint64_t offset) const { return static_cast<uint32_t>(Unsigned(offset, 4).value_or(0)); }

    std::span<const uint8_t> Range(uint64_t offset, uint64_t size) const
    {
        return bytes.subspan(offset, size);
    }

    bool bigEndian = false;

private:
    std::span<const uint8_t> bytes;
};

struct Tag {
    uint16_t number;
    std::string value;
};

template <class Number> void AppendNumber(std::string& text, Number number)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    text.append(buffer, end);
}

std::string AsciiText(std::span<const uint8_t> value)
{
    std::string text;
    for (uint8_t c : value) {
        if (c == 0 || text.size() == kMaxTextLength)
            break;
        text += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// One value of a numeric type at `offset`.
void AppendValue(std::string& text, const TiffBytes& tiff, uint16_t type, uint64_t offset)
{
    switch (type) {
    case kByte: AppendNumber(text, *tiff.Unsigned(offset, 1)); break;
    case kSignedByte: AppendNumber(text, static_cast<int8_t>(*tiff.Unsigned(offset, 1))); break;
    case kShort: AppendNumber(text, tiff.U16(offset)); break;
    case kSignedShort: AppendNumber(text, static_cast<int16_t>(tiff.U16(offset))); break;
    case kLong:
    case kIfd: AppendNumber(text, tiff.U32(offset)); break;
    case kSignedLong: AppendNumber(text, static_cast<int32_t>(tiff.U32(offset))); break;
    case kRational:
        AppendNumber(text, tiff.U32(offset));
        text += '/';
        AppendNumber(text, tiff.U32(offset + 4));
        break;
    case kSignedRational:
        AppendNumber(text, static_cast<int32_t>(tiff.U32(offset)));
        text += '/';
        AppendNumber(text, static_cast<int32_t>(tiff.U32(offset + 4)));
        break;
    case kFloat: {
        const uint32_t bits = tiff.U32(offset);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        AppendNumber(text, value);
        break;
    }
    case kDouble: {
        const uint64_t bits = *tiff.Unsigned(offset, 8);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        AppendNumber(text, value);
        break;
    }
    }
}

std::string ValueText(const TiffBytes& tiff, uint16_t type, uint32_t count, uint64_t offset, uint64_t size)
{
    if (type == kAscii)
        return AsciiText(tiff.Range(offset, size));
    std::string text;
    if (type == kUndefined || count == 0 || count > kMaxListedNumbers) {
        text += '(';
        AppendNumber(text, size);
        text += " bytes)";
        return text;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (i > 0)
            text += ' ';
        AppendValue(text, tiff, type, offset + static_cast<uint64_t>(i) * TypeSize(type));
    }
    return text;
}

// The tags of the IFD at `offset`; entries of unknown type or with values outside the block
// are skipped, and an IFD running past the end is read as far as it goes.
void ReadIfd(const TiffBytes& tiff, uint32_t offset, std::vector<Tag>& tags, std::vector<uint32_t>* subIfds)
{
    const uint64_t declared = tiff.U16(offset);
    for (uint64_t i = 0; i < declared; ++i) {
        const uint64_t entry = offset + 2 + i * kEntrySize;
        if (!tiff.Fits(entry, kEntrySize))
            break;
        const uint16_t number = tiff.U16(entry);
        const uint16_t type = tiff.U16(entry + 2);
        const uint32_t count = tiff.U32(entry + 4);
        const uint32_t typeSize = TypeSize(type);
        if (typeSize == 0)
            continue;
        const uint64_t size = static_cast<uint64_t>(count) * typeSize;
        const uint64_t valueOffset = size <= 4 ? entry + 8 : tiff.U32(entry + 8);
        if (!tiff.Fits(valueOffset, size))
            continue;
        tags.push_back({number, ValueText(tiff, type, count, valueOffset, size)});
        if (subIfds && (number == kExifIfdTag || number == kGpsIfdTag) && count == 1
            && (type == kLong || type == kIfd))
            subIfds->push_back(tiff.U32(valueOffset));
    }
}

} // namespace

std::string ExifText(std::span<const uint8_t> bytes)
{
    TiffBytes tiff(bytes);
    if (!tiff.Fits(0, 8))
        return {};
    if (bytes[0] == 'M' && bytes[1] == 'M')
        tiff.bigEndian = true;
    else if (!(bytes[0] == 'I' && bytes[1] == 'I'))
        return {};
    if (tiff.U16(2) != 42)
        return {};

    const uint32_t ifd0 = tiff.U32(4);
    std::vector<Tag> tags;
    std::vector<uint32_t> subIfds;
    ReadIfd(tiff, ifd0, tags, &subIfds);
    std::vector<uint32_t> visited {ifd0};
    for (uint32_t subIfd : subIfds) {
        if (std::find(visited.begin(), visited.end(), subIfd) != visited.end())
            continue;
        visited.push_back(subIfd);
        ReadIfd(tiff, subIfd, tags, nullptr);
    }

    std::stable_sort(
        tags.begin(), tags.end(), [](const Tag& a, const Tag& b) { return a.number < b.number; });
    std::string text;
    for (const Tag& tag : tags) {
        if (!text.empty())
            text += '\r';
        text += "EXIF tag 1" + std::to_string(tag.number) + " " + tag.value;
    }
    return text;
}

} // namespace platform
