/*
 * Reads --shard I/N and decides which positions of the sorted list belong to that part. Parse
 * splits at the first slash and accepts two whole numbers with 1 <= I <= N. Holds then takes every
 * N-th position, starting at I-1.
 */
#include "Shard.h"

#include "CommandLine.h"

#include <charconv>

namespace {

bool ParseWhole(std::string_view text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // All of the text must be read, so "2x" or an empty side such as "/4" fails; a '+' sign or a
    // value too big for int fails too.
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

} // namespace

Shard Shard::Parse(const std::string& text)
{
    const std::size_t slash = text.find('/');
    Shard shard;
    if (slash == std::string::npos || !ParseWhole(std::string_view(text).substr(0, slash), shard.index)
        || !ParseWhole(std::string_view(text).substr(slash + 1), shard.count) || shard.count < 1 || shard.index < 1
        || shard.index > shard.count)
        throw UsageError("--shard takes I/N, part I of N with I from 1 to N (for example 2/4), not \"" + text + "\"");
    return shard;
}

bool Shard::Holds(std::size_t position) const
{
    // For 2/4, positions 1, 5, 9 and so on are held, because 1 % 4 == 1.
    return position % static_cast<std::size_t>(count) == static_cast<std::size_t>(index - 1);
}
