// The "EXIF" text of a document, read from the raw EXIF block.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// One piece per tag of IFD0, the Exif IFD and the GPS IFD, in ascending tag order, separated
// by carriage returns. A piece is "EXIF tag 1" directly followed by the decimal tag number, a
// space and the value: ASCII as text, numbers in decimal (up to eight, space-separated),
// rationals as a/b, anything else as "(N bytes)". `tiff` is the block's TIFF structure (byte
// order mark first), decoded by the metadata library, which leaves out entries it cannot
// read. Empty when the block is not a TIFF structure.
std::string ExifText(std::span<const uint8_t> tiff);

} // namespace platform
