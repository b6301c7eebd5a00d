/*
 * Converts curve points between their recorded text form and HCData. ReadScriptParameters takes
 * each text from the 'HCMp' list, and ParsePoint splits it with SplitPoint. ReadChannel and
 * ReadLevel resolve each token as a dictionary name or a literal, and the point is added to
 * HCData. WriteScriptParameters goes the other way through FormatPoint, which writes a stored name
 * in preference to the number, so names survive a read and a write.
 */
#include "CurvePoints.h"

#include "DictionaryLayout.h"
#include "ListText.h"

#include <array>
#include <cctype>
#include <charconv>

namespace {

constexpr DescriptorKeyID kPoints = PI_CODE('H', 'C', 'M', 'p');
constexpr DescriptorKeyID kShowDialog = PI_CODE('H', 'C', 'S', 'h');

struct ChannelName {
    const char* name;
    uint32_t channel;
};

// Literal channel names, tried when no dictionary name matches; ChannelText also uses them to turn
// a channel back into text.
constexpr std::array<ChannelName, 3> kChannelNames
    = {{{"Red", dictionary::kRed}, {"Green", dictionary::kGreen}, {"Blue", dictionary::kBlue}}};

bool IsBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Splits "A,B,C" as the three fields of a point: A and B up to the next comma and not
// empty, C the first word after the second comma.
bool SplitPoint(const std::string& text, std::array<std::string, 3>* tokens)
{
    // For example, "Red,128, 200 extra" gives "Red", "128" and "200", while "Red,,5" fails because
    // the middle field is empty. The third token runs to the next blank, so "Red,1,2,3" gives
    // "2,3", which ReadLevel rejects unless it is a name. The first two fields are not trimmed
    // here.
    const std::size_t first = text.find(',');
    if (first == 0 || first == std::string::npos)
        return false;
    const std::size_t second = text.find(',', first + 1);
    if (second == first + 1 || second == std::string::npos)
        return false;
    std::size_t start = second + 1;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    std::size_t end = start;
    while (end < text.size() && !IsBlank(text[end]))
        ++end;
    if (end == start)
        return false;
    *tokens = {
        text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(start, end - start)};
    return true;
}

// A channel token: a dictionary name (kept) or the name of a channel.
bool ReadChannel(const HCData& data, const std::string& token, std::string* name, uint32_t* channel)
{
    // The name lookup comes first, so a dictionary name wins over a literal channel name.
    if (data.FindNameChannel(token, channel)) {
        *name = token;
        return true;
    }
    // The name is cleared so a literal leaves no name behind, and FormatPoint writes the channel
    // text.
    name->clear();
    for (const ChannelName& known : kChannelNames) {
        if (token == known.name) {
            *channel = known.channel;
            return true;
        }
    }
    return false;
}

// A level token: a dictionary name (kept) or a whole number 0 to 255, blanks around it allowed.
bool ReadLevel(const HCData& data, const std::string& token, std::string* name, int32_t* level)
{
    if (data.FindNameValue(token, level)) {
        *name = token;
        return true;
    }
    name->clear();
    std::size_t start = 0;
    std::size_t end = token.size();
    while (start < end && IsBlank(token[start]))
        ++start;
    while (end > start && IsBlank(token[end - 1]))
        --end;
    int32_t value = 0;
    // from_chars accepts no blanks, hence the trimming first. The end check rejects "12a", and the
    // range check rejects "300" and "-1"; " 64 " reads as 64.
    const auto [stop, error] = std::from_chars(token.data() + start, token.data() + end, value);
    if (error != std::errc() || stop != token.data() + end || value < 0 || value > 255)
        return false;
    *level = value;
    return true;
}

const char* ChannelText(uint32_t channel)
{
    for (const ChannelName& known : kChannelNames) {
        if (known.channel == channel)
            return known.name;
    }
    // An unknown channel gives empty text, so the point formats as ",INPUT,OUTPUT".
    return "";
}

} // namespace

bool ParsePoint(const std::string& text, HCData* data)
{
    std::array<std::string, 3> tokens;
    CurveData point;
    // Each step runs only if the one before it succeeded, so nothing is added for a rejected
    // point.
    if (!SplitPoint(text, &tokens) || !ReadChannel(*data, tokens[0], &point.channelName, &point.channel)
        || !ReadLevel(*data, tokens[1], &point.inputName, &point.input)
        || !ReadLevel(*data, tokens[2], &point.outputName, &point.output))
        return false;
    data->AddPoint(
        point.channelName, point.channel, point.inputName, point.input, point.outputName, point.output);
    return true;
}

std::string FormatPoint(const CurveData& point)
{
    const std::string channel = point.channelName.empty() ? ChannelText(point.channel) : point.channelName;
    const std::string input = point.inputName.empty() ? std::to_string(point.input) : point.inputName;
    const std::string output = point.outputName.empty() ? std::to_string(point.output) : point.outputName;
    return channel + "," + input + "," + output;
}

PIErr ReadScriptParameters(PIActionDescriptor descriptor, HCData* data)
{
    // Without a descriptor there is nothing to read, and data is left as it was.
    if (descriptor == nullptr)
        return piNoErr;
    PIUList texts;
    // A missing points list is not an error: the points are left untouched and the dialog flag is
    // still read.
    if (sPSActionDescriptor->GetList(descriptor, kPoints, texts.Out()) == piNoErr) {
        uint32_t count = 0;
        sPSActionList->GetCount(texts, &count);
        for (uint32_t i = 0; i < count; ++i) {
            std::string text;
            // Returns at the first bad point, before the flag is read; the points already added
            // stay in data.
            if (!GetListText(texts, i, &text) || !ParsePoint(text, data))
                return piKeyNotFoundErr;
        }
    }
    PIBoolean show = false;
    // A missing key leaves showDialog as it was.
    if (sPSActionDescriptor->GetBoolean(descriptor, kShowDialog, &show) == piNoErr)
        data->showDialog = show != 0;
    return piNoErr;
}

PIUDescriptor WriteScriptParameters(const HCData* data)
{
    PIUList texts = PIUList::Make();
    // Points are written in the order data holds them.
    for (const CurveData& point : data->points)
        sPSActionList->PutString(texts, FormatPoint(point).c_str());
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutList(descriptor, kPoints, texts);
    sPSActionDescriptor->PutBoolean(descriptor, kShowDialog, data->showDialog);
    return descriptor;
}
