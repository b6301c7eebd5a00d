/*
 * Starts libvips once per process and collects its error text.
 */
#include "VipsImage.h"

#include <stdexcept>

namespace gimpplugin {

void EnsureVips()
{
    // The static initialiser runs VIPS_INIT on the first call only. Later calls reuse the outcome,
    // so a failed start throws on every call.
    static const bool started = VIPS_INIT("dozerid-gimp") == 0;
    if (!started)
        throw std::runtime_error("the image library could not start (" + TakeVipsError() + ")");
}

std::string TakeVipsError()
{
    std::string text = vips_error_buffer();
    vips_error_clear();
    // Trailing newlines are trimmed so the text reads cleanly inside the parentheses of other
    // messages.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace gimpplugin
