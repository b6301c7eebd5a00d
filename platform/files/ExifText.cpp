/*
 * Turns a raw EXIF block into one text. The library decodes the block; only entries of IFD0, the
 * Exif IFD and the GPS IFD that carry a value are kept. Each value is written as text, as numbers,
 * or as a byte count. The pieces are sorted by tag number and joined with carriage returns. A
 * block the library cannot decode gives an empty string.
 */
#include "ExifText.h"

#include "Exiv2Support.h"

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace platform {
namespace {

// A numeric value with more entries than this is shown only as its byte count.
constexpr long kMaxListedNumbers = 8;
constexpr std::size_t kMaxTextLength = 255;
// The IFDs the text lists, by the library's group names: IFD0, the Exif IFD and the GPS IFD.
constexpr std::string_view kListedGroups[] = {"Image", "Photo", "GPSInfo"};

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

// Text up to its first NUL, at most kMaxTextLength characters, control characters as spaces
// (a carriage return would split the piece), trailing spaces dropped.
std::string AsciiText(const Exiv2::Value& value)
{
    // ASCII values are single bytes, so the byte order given to copy makes no difference here.
    std::vector<Exiv2::byte> bytes(static_cast<std::size_t>(value.size()));
    value.copy(bytes.data(), Exiv2::littleEndian);
    std::string text;
    for (uint8_t c : bytes) {
        // Stops at the first NUL, or once kMaxTextLength characters have been kept.
        if (c == 0 || text.size() == kMaxTextLength)
            break;
        // A tab becomes a space; bytes from 0x80 up are kept as they are.
        text += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
    }
    // Also drops spaces that came from control characters at the end.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

void AppendValue(std::string& text, const Exiv2::Value& value, long index)
{
    switch (value.typeId()) {
    case Exiv2::unsignedRational:
    case Exiv2::signedRational: {
        // Written as numerator/denominator without reducing, for example 72/1.
        const Exiv2::Rational rational = value.toRational(index);
        AppendNumber(text, rational.first);
        text += '/';
        AppendNumber(text, rational.second);
        break;
    }
    case Exiv2::tiffFloat: AppendNumber(text, value.toFloat(index)); break;
    case Exiv2::tiffDouble: {
        const auto* doubles = dynamic_cast<const Exiv2::DoubleValue*>(&value);
        // A DoubleValue is read at full precision; any other value goes through toFloat.
        AppendNumber(text, doubles != nullptr ? doubles->value_.at(index) : double {value.toFloat(index)});
        break;
    }
    // Bytes, shorts, longs and IFD offsets are written as integers.
    default: AppendNumber(text, value.toLong(index)); break;
    }
}

bool IsNumeric(Exiv2::TypeId type)
{
    switch (type) {
    case Exiv2::unsignedByte:
    case Exiv2::signedByte:
    case Exiv2::unsignedShort:
    case Exiv2::signedShort:
    case Exiv2::unsignedLong:
    case Exiv2::signedLong:
    case Exiv2::tiffIfd:
    case Exiv2::unsignedRational:
    case Exiv2::signedRational:
    case Exiv2::tiffFloat:
    case Exiv2::tiffDouble: return true;
    default: return false;
    }
}

std::string ValueText(const Exiv2::Value& value)
{
    if (value.typeId() == Exiv2::asciiString)
        return AsciiText(value);
    std::string text;
    const long count = value.count();
    // A value that is not numeric, or a list of 12 shorts, becomes "(N bytes)" with N the
    // library's size of the value, 24 for those shorts.
    if (!IsNumeric(value.typeId()) || count == 0 || count > kMaxListedNumbers) {
        text += '(';
        AppendNumber(text, value.size());
        text += " bytes)";
        return text;
    }
    // Entries are separated by single spaces, for example "1 2 3".
    for (long i = 0; i < count; ++i) {
        if (i > 0)
            text += ' ';
        AppendValue(text, value, i);
    }
    return text;
}

// Entries of the three IFDs; those whose value lay outside the block come out empty and are left out.
bool Listed(const Exiv2::Exifdatum& datum)
{
    if (datum.size() == 0)
        return false;
    // The group name tells which IFD the entry came from.
    const std::string group = datum.groupName();
    return std::find(std::begin(kListedGroups), std::end(kListedGroups), group) != std::end(kListedGroups);
}

} // namespace

std::string ExifText(std::span<const uint8_t> bytes)
{
    const Exiv2Messages quiet;
    Exiv2::ExifData exif;
    try {
        // The span's length is passed to the library as a 32-bit count.
        Exiv2::ExifParser::decode(exif, bytes.data(), static_cast<uint32_t>(bytes.size()));
    } catch (const Exiv2::AnyError&) {
        return {};
    }
    std::vector<Tag> tags;
    for (const Exiv2::Exifdatum& datum : exif) {
        if (Listed(datum))
            tags.push_back({datum.tag(), ValueText(datum.value())});
    }
    // The stable sort keeps the decoder's order among entries with the same tag number.
    std::stable_sort(
        tags.begin(), tags.end(), [](const Tag& a, const Tag& b) { return a.number < b.number; });
    std::string text;
    for (const Tag& tag : tags) {
        if (!text.empty())
            text += '\r';
        // The literal prefix runs straight into the decimal number: tag 271 with the value "Cam"
        // gives "EXIF tag 1271 Cam".
        text += "EXIF tag 1" + std::to_string(tag.number) + " " + tag.value;
    }
    return text;
}

} // namespace platform
