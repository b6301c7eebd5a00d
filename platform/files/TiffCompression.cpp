/*
 * Maps the TIFF compression choices to their names and libvips encodings through the kChoices
 * table, which every lookup scans.
 */
#include "TiffCompression.h"

#include <vips/vips.h>

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

struct Choice {
    std::string_view name;
    TiffCompression compression;
    TiffEncoding encoding;
};

// Levels from bench/README.md's measurements of 16-bit photographs.
constexpr Choice kChoices[] = {
    {"fast", TiffCompression::Fast, {VIPS_FOREIGN_TIFF_COMPRESSION_ZSTD, 3}},
    {"smallest", TiffCompression::Smallest, {VIPS_FOREIGN_TIFF_COMPRESSION_ZSTD, 19}},
    {"compatible", TiffCompression::Compatible, {VIPS_FOREIGN_TIFF_COMPRESSION_DEFLATE, 6}},
};

} // namespace

std::optional<TiffCompression> TiffCompressionNamed(std::string_view name)
{
    const auto found = std::find_if(std::begin(kChoices), std::end(kChoices),
        [name](const Choice& choice) { return choice.name == name; });
    // Names match exactly and case-sensitively, so any other spelling, "Fast" included, gives
    // none.
    if (found == std::end(kChoices))
        return std::nullopt;
    return found->compression;
}

std::string TiffCompressionNames()
{
    std::string names;
    for (std::size_t i = 0; i < std::size(kChoices); ++i) {
        // No separator before the first name and " or " before the last, so three choices read "a,
        // b or c" and a single one reads as its name alone.
        if (i > 0)
            names += i + 1 == std::size(kChoices) ? " or " : ", ";
        names += kChoices[i].name;
    }
    return names;
}

TiffEncoding EncodingOf(TiffCompression compression)
{
    return std::find_if(std::begin(kChoices), std::end(kChoices),
        [compression](const Choice& choice) { return choice.compression == compression; })
        ->encoding;
}

} // namespace platform
