#include "EchoedText.h"

std::string EchoedText(std::string_view text)
{
    if (text.size() <= kEchoedTextLength)
        return std::string(text);
    std::size_t kept = kEchoedTextLength;
    // Back to the first byte of a UTF-8 character (continuation bytes are 10xxxxxx).
    while (kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80)
        --kept;
    return std::string(text.substr(0, kept)) + "... (" + std::to_string(text.size()) + " bytes)";
}
