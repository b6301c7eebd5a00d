/*
 * Reads a whole string from an action list or descriptor in two host calls: first its length, then
 * the text into a buffer sized from it. Both public functions share ReadText, which turns any host
 * error into false and leaves text untouched.
 */
#include "ListText.h"

#include "PIUSuites.h"

#include <vector>

namespace {

// Reads a text of the given length with read(buffer, size).
template <typename Read> bool ReadText(PIErr lengthError, uint32_t length, Read read, std::string* text)
{
    if (lengthError != piNoErr)
        return false;
    // One byte more than the length holds the terminator; the buffer starts zeroed, so the text
    // still ends if the host writes less.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    if (read(buffer.data(), length + 1) != piNoErr)
        return false;
    text->assign(buffer.data());
    return true;
}

} // namespace

bool GetListText(PIActionList list, uint32_t index, std::string* text)
{
    uint32_t length = 0;
    const PIErr error = sPSActionList->GetStringLength(list, index, &length);
    return ReadText(
        error, length,
        [&](char* buffer, uint32_t size) { return sPSActionList->GetString(list, index, buffer, size); },
        text);
}

bool GetDescriptorText(PIActionDescriptor descriptor, DescriptorKeyID key, std::string* text)
{
    uint32_t length = 0;
    const PIErr error = sPSActionDescriptor->GetStringLength(descriptor, key, &length);
    return ReadText(
        error, length,
        [&](char* buffer, uint32_t size) {
            return sPSActionDescriptor->GetString(descriptor, key, buffer, size);
        },
        text);
}
