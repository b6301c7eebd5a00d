/*
 * Starts libvips once per process and turns its queued error messages into one line of text.
 */
#include "VipsSupport.h"

#include <mutex>
#include <stdexcept>

namespace platform {

void EnsureVips()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        started = vips_init("dozerid") == 0;
        if (started)
            vips_cache_set_max(0);
    });
    // A failed start is remembered, so every later call throws as well.
    if (!started)
        throw std::runtime_error("the image library could not start: " + TakeVipsError());
}

std::string TakeVipsError()
{
    const std::string messages = vips_error_buffer();
    vips_error_clear();
    std::string text;
    std::size_t start = 0;
    while (start < messages.size()) {
        std::size_t end = messages.find('\n', start);
        if (end == std::string::npos)
            end = messages.size();
        // Empty lines are skipped and the rest are joined with "; ": "a\n\nb\n" gives "a; b".
        if (end > start)
            text += (text.empty() ? "" : "; ") + messages.substr(start, end - start);
        start = end + 1;
    }
    return text.empty() ? "unknown image library error" : text;
}

} // namespace platform
