// What photographers put in image files beside the pixels: the EXIF, XMP and IPTC blocks,
// read from a file on opening and written into a saved file, through the metadata library.
#pragma once

#include "LibraryWarnings.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct Document;

struct FileMetadata {
    std::vector<uint8_t> exif; // TIFF structure; empty without
    std::string xmp; // XMP packet; empty without
    std::vector<uint8_t> iptc; // IPTC records; empty without
    int orientation = 1; // how the stored pixels are to be turned upright, 1 to 8
};

// The blocks of the file at `path`, as they are to be kept once its pixels are upright: the
// EXIF block without the TIFF file's own structure tags (sizes, strips, compression), without
// its thumbnail and with orientation 1, and XMP likewise with orientation 1. A block the
// library cannot read is left out with one warning naming what was lost; nothing here stops
// the picture from opening.
FileMetadata ReadMetadata(const std::string& path, const FileWarnings& warn);

// What the saved file holds that its metadata describes.
struct SavedPicture {
    int width = 0;
    int height = 0;
    double resolution = 72.0; // pixels per inch
};

// Writes the document's EXIF, XMP and IPTC blocks into the image file at `path` (written just
// before by the pixel library, whose colour profile and structure are kept), with the fields
// that describe the pixels brought up to date: pixel dimensions, resolution, orientation 1 and
// the software. A format that cannot hold a block goes without it. Throws std::runtime_error.
void WriteMetadata(const std::string& path, const Document& document, const SavedPicture& picture);

// The same for an image file held in memory (a PNG inside an OpenRaster file).
std::vector<uint8_t> WithMetadata(
    std::span<const uint8_t> file, const Document& document, const SavedPicture& picture);

} // namespace platform
