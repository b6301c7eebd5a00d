// libvips set-up, ownership of its images and its error text.
#pragma once

#include <vips/vips.h>

#include <memory>
#include <string>

namespace platform {

// Starts libvips once per process, with its operation cache off: every file is read from disk
// when it is opened, never from an earlier read. Throws when libvips cannot start.
void EnsureVips();

struct VipsObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
using VipsImagePtr = std::unique_ptr<VipsImage, VipsObjectUnref>;

// libvips's pending error messages as one line, and clears them.
std::string TakeVipsError();

} // namespace platform
