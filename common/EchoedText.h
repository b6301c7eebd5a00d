// Text from a file or the command line repeated in a message: cut to a length a terminal line
// can show, so that a name of many megabytes is not printed whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The most bytes of echoed text a message shows.
constexpr std::size_t kEchoedTextLength = 80;

// The text itself when it is short enough; otherwise its beginning (cut between UTF-8
// characters) followed by "..." and its full length, as in "abc... (200000000 bytes)".
std::string EchoedText(std::string_view text);
