// Image files in and out of documents: PNG, JPEG, TIFF and WebP, 8 and 16 bits per channel,
// with their colour profile and their EXIF, XMP and IPTC blocks; layered documents out as
// OpenRaster.
#pragma once

#include "Document.h"
#include "FileError.h"
#include "LibraryWarnings.h"
#include "TiffCompression.h"

#include <string>

namespace platform {

// A document of one layer holding the file's pixels: a background named "Background" for an
// opaque image, a layer named "Layer 0" with transparency when the file has alpha. RGB and
// Grayscale images of 8 or 16 bits open fully; CMYK and Lab images open with their mode and
// samples. The history holds one state, "Open". Throws FileError naming the file and the
// reason: missing, unreadable, not an image, an unsupported format or sample format, damaged
// or truncated, or too large for a run to hold (more than 30000 pixels on a side, or more
// pixels than the memory of a run holds; the message says how much it would need). Sizes and
// truncation found from the file's structure are refused before any pixel is decoded. What
// the image library warns about while reading goes to `warn`, each text once, and so does a
// file of several pages or frames, of which the first is opened. A picture stored turned or
// mirrored (its EXIF or XMP orientation other than 1) opens upright, its orientation set to 1.
// The EXIF, XMP and IPTC blocks are kept in the document; a damaged block is left out with
// one warning and never stops the picture from opening.
Document OpenImage(const std::string& path, const FileWarnings& warn = nullptr);

// The same document from the file's header alone, with the same checks and warnings but for
// the size limit, which is about holding the pixels; nothing is decoded and its layer has no
// pixels. For showing a file's facts at little cost, whatever its size.
Document OpenImageHeader(const std::string& path, const FileWarnings& warn = nullptr);

// Whether the path saves as OpenRaster (".ora", any case) rather than as a flat image.
bool IsOpenRasterPath(const std::string& path);

// Checks, before any work is done, what can be known about saving to the path: a known
// extension (any case), a folder that exists and may be written to, no folder in the file's
// place. Throws FileError naming the file and the reason.
void CheckSaveTarget(const std::string& path);

// Saves the composite of the document in the format of the path's extension (.png, .jpg,
// .jpeg, .tif, .tiff, .webp; any case), with its resolution, colour profile and its EXIF, XMP
// and IPTC blocks (WebP holds no IPTC), their pixel dimensions, resolution, orientation and
// software brought up to date and any embedded thumbnail dropped.
// PNG and TIFF keep 16 bits; JPEG and WebP are written with 8. Transparency is kept where the
// format has it and JPEG is composited over white. RGB and Grayscale documents can be saved.
// The file is written aside and renamed into place, so a failure leaves no partial file and
// an existing file untouched. TIFF is compressed as the options say (Zstandard by default, see
// TiffCompression.h). Throws FileError naming the file and the reason.
struct SaveOptions {
    TiffCompression tiffCompression = TiffCompression::Fast;
};
void SaveImage(const Document& document, const std::string& path, const SaveOptions& options = {});

// Saves every layer of an RGB or Grayscale document as OpenRaster (.ora): a zip holding the
// uncompressed "mimetype" entry first, stack.xml (layers top first with name, visibility,
// opacity and composite operation), one PNG per layer under data/ with the layer mask
// multiplied into its transparency, the composite as mergedimage.png and a thumbnail of at
// most 256 pixels. 16-bit documents give 16-bit layer PNGs. Written aside and renamed into
// place like SaveImage; throws FileError naming the file and the reason.
void SaveOpenRaster(const Document& document, const std::string& path);

} // namespace platform
