// Whether a file holds enough data for the pixels its header declares, found from the file's
// structure alone, before anything is allocated for the pixels: a file cut short, or a few
// bytes whose header claims a huge picture, is refused without being decoded.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Throws std::runtime_error ("damaged or truncated image file (...)") when the PNG or JPEG file
// at `path` ends inside its structure or holds fewer bytes of pixel data than the least its
// compression could need for its declared size. Other formats, and JPEG's arithmetic coding,
// have no such least size and pass; their decoder finds what is missing.
void CheckPixelDataSize(const std::string& path, const std::string& format);

} // namespace platform
