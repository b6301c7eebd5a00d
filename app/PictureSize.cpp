#include "PictureSize.h"

#include "LibraryWarnings.h"
#include "VipsSupport.h"

uint64_t PicturePixels(const std::string& path)
{
    try {
        platform::EnsureVips();
    } catch (const std::exception&) {
        return 0;
    }
    // Opening a file reads its header only; the pixels are decoded when asked for. What the
    // library warns about is said when the picture itself is opened.
    const platform::LibraryWarnings quiet([](const std::string&) {});
    const platform::VipsImagePtr image(vips_image_new_from_file(path.c_str(), nullptr));
    platform::TakeVipsError();
    if (!image)
        return 0;
    return static_cast<uint64_t>(vips_image_get_width(image.get()))
        * static_cast<uint64_t>(vips_image_get_height(image.get()));
}
