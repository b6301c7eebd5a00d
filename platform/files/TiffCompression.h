// How a TIFF's pixels are compressed: the choices a save offers, by the names the command line
// and the save command use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class TiffCompression {
    Fast, // Zstandard at a low level: several times faster than deflate and about as small
    Smallest, // Zstandard at level 19: many times slower, up to a tenth smaller
    Compatible, // deflate: read by every TIFF reader, not only those built on libtiff
};

// The compression of that name ("fast", "smallest", "compatible"), or none.
std::optional<TiffCompression> TiffCompressionNamed(std::string_view name);

// The names, for messages and help: "fast, smallest or compatible".
std::string TiffCompressionNames();

// The vips_tiffsave compression and level of the choice; always with the horizontal predictor,
// which suits 8- and 16-bit samples.
struct TiffEncoding {
    int compression; // a VipsForeignTiffCompression
    int level; // libvips 8.14 passes it to Zstandard only; deflate's 6 is zlib's default
};
TiffEncoding EncodingOf(TiffCompression compression);

} // namespace platform
