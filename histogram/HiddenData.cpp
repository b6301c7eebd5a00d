/*
 * Parses, formats and stores request texts. A request round-trips with padding added: "ShadowR=R5"
 * parses to percent 5 and formats back as "ShadowR=R005".
 */
#include "HiddenData.h"

#include "ArrayGrowth.h"

#include <cctype>
#include <charconv>
#include <cstdio>

bool ParseRequest(const std::string& text, HiddenDataEntry* entry)
{
    const std::size_t equals = text.find('=');
    // The name must be 1 to 255 characters long, and at least the channel letter must follow the
    // '='. The number is checked separately.
    if (equals == 0 || equals == std::string::npos || equals > kMaxRequestNameLength
        || equals + 1 >= text.size())
        return false;
    // The percentage reads like "%d": blanks, an optional sign, digits; what follows is ignored.
    const char* number = text.c_str() + equals + 2;
    const char* end = text.c_str() + text.size();
    while (number < end && std::isspace(static_cast<unsigned char>(*number)))
        ++number;
    const bool plus = number < end && *number == '+';
    // from_chars takes no '+', so a plus sign is skipped here, and "+-5" is refused.
    if (plus && ++number < end && *number == '-')
        return false;
    int32_t percent = 0;
    if (std::from_chars(number, end, percent).ec != std::errc())
        return false;
    entry->name = text.substr(0, equals);
    entry->channel = text[equals + 1];
    entry->percent = percent;
    return true;
}

std::string FormatRequest(const HiddenDataEntry& entry)
{
    const int length
        = std::snprintf(nullptr, 0, "%s=%c%3.3d", entry.name.c_str(), entry.channel, entry.percent);
    // The first call only measures the text. The extra byte holds the terminator that snprintf
    // writes, and resize cuts it off.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%s=%c%3.3d", entry.name.c_str(), entry.channel, entry.percent);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void AddRequest(HiddenData& requests, const HiddenDataEntry& entry)
{
    AddGrowingByFive(requests, new HiddenDataEntry(entry));
}
