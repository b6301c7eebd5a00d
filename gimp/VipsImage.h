// libvips images owned by a smart pointer, and the library started once for the process.
#pragma once

#include <vips/vips.h>

#include <memory>
#include <string>

namespace gimpplugin {

struct VipsImageUnref {
    void operator()(VipsImage* image) const { g_object_unref(image); }
};
using VipsImagePtr = std::unique_ptr<VipsImage, VipsImageUnref>;

// Starts libvips on first use; throws std::runtime_error when it cannot start.
void EnsureVips();

// The library's error text, cleared for the next call.
std::string TakeVipsError();

} // namespace gimpplugin
