/*
 * Wraps libvips for the filters. Each builder returns an owned image and throws with libvips's
 * error text when it fails. ColorImage wraps raster memory without copying, and the other builders
 * chain operations onto it. ForEachComputedRun computes the image, hands its rows to a C++
 * consumer, and rethrows any exception from libvips's threads on the caller's thread.
 */
#include "VipsFilters.h"

#include <cstddef>
#include <exception>
#include <mutex>
#include <stdexcept>

namespace platform {
namespace {

// Weights below this fraction of the centre's are left out of the Gaussian kernel: the tail
// beyond holds less than 0.03 % of the kernel's sum.
constexpr double kGaussianMinimumAmplitude = 0.001;

// The image an operation made, or an exception with the image library's reason.
VipsImagePtr Made(int status, VipsImage* made)
{
    if (status != 0)
        throw std::runtime_error(TakeVipsError());
    // On success the pointer takes ownership of the new image.
    return VipsImagePtr(made);
}

struct RunSink {
    const RunConsumer* consume;
    // Holds the first exception any thread raised; the lock orders threads that fail together.
    std::exception_ptr failure;
    std::mutex failureLock;
};

int ConsumeRegion(VipsRegion* region, void* /*sequence*/, void* sinkData, void* /*unused*/, gboolean* stop)
{
    auto* sink = static_cast<RunSink*>(sinkData);
    const VipsRect& area = region->valid;
    try {
        for (int y = area.top; y < area.top + area.height; ++y) {
            // This cast is valid only for float images, which ForEachComputedRun checks before it
            // starts.
            const auto* samples = reinterpret_cast<const float*>(VIPS_REGION_ADDR(region, area.left, y));
            (*sink->consume)(area.left, y, area.width, samples);
        }
        return 0;
    } catch (...) {
        // An exception cannot pass back through libvips's C callback, so the first one is stored
        // and later ones are dropped. Setting stop and returning -1 ends the sink.
        const std::lock_guard<std::mutex> lock(sink->failureLock);
        if (!sink->failure)
            sink->failure = std::current_exception();
        *stop = TRUE;
        return -1;
    }
}

} // namespace

VipsImagePtr ColorImage(const Raster& raster, int colors)
{
    EnsureVips();
    const std::size_t bytes = raster.samples.size() * sizeof(float);
    VipsImagePtr all(vips_image_new_from_memory(
        raster.samples.data(), bytes, raster.width, raster.height, raster.channels, VIPS_FORMAT_FLOAT));
    if (!all)
        throw std::runtime_error(TakeVipsError());
    if (colors == raster.channels)
        return all;
    VipsImage* out = nullptr;
    // Keeps bands 0..colors-1, so the transparency band stays out of the filter.
    const int status = vips_extract_band(all.get(), &out, 0, "n", colors, nullptr);
    return Made(status, out);
}

VipsImagePtr GaussianBlur(VipsImage* image, double sigma)
{
    VipsImage* out = nullptr;
    const int status = vips_gaussblur(image, &out, sigma, "min_ampl", kGaussianMinimumAmplitude, "precision",
        VIPS_PRECISION_FLOAT, nullptr);
    return Made(status, out);
}

VipsImagePtr Scaled(VipsImage* image, double factor)
{
    VipsImage* out = nullptr;
    const double a = factor;
    const double b = 0.0;
    // One coefficient pair applies to every band: out = in × factor + 0, with float output.
    const int status = vips_linear(image, &out, &a, &b, 1, nullptr);
    return Made(status, out);
}

VipsImagePtr EightBitLevels(VipsImage* image)
{
    VipsImage* out = nullptr;
    const double a = 255.0;
    const double b = 0.0;
    // Scales 0..1 to 0..255 and asks for byte output.
    const int status = vips_linear(image, &out, &a, &b, 1, "uchar", TRUE, nullptr);
    return Made(status, out);
}

VipsImagePtr Correlate5x5(VipsImage* image, const std::array<int, 25>& weights)
{
    // The matrix takes double coefficients. Its scale and offset are left unset here, so the
    // output is the weighted sum and the caller applies Kernel5x5's scale and offset.
    double coefficients[25];
    for (std::size_t i = 0; i < weights.size(); ++i)
        coefficients[i] = weights[i];
    const VipsImagePtr mask(vips_image_new_matrix_from_array(5, 5, coefficients, 25));
    if (!mask)
        throw std::runtime_error(TakeVipsError());
    VipsImage* out = nullptr;
    const int status = vips_conv(image, &out, mask.get(), "precision", VIPS_PRECISION_FLOAT, nullptr);
    return Made(status, out);
}

VipsImagePtr SquareMedian(VipsImage* image, int radius)
{
    const int side = 2 * radius + 1;
    if (image->Xsize >= side && image->Ysize >= side) {
        VipsImage* out = nullptr;
        // Index side × side / 2 is the middle of the sorted window: radius 1 gives 9 values and
        // index 4.
        const int status = vips_rank(image, &out, side, side, side * side / 2, nullptr);
        return Made(status, out);
    }
    // libvips takes no window larger than the image: a picture smaller than the window is
    // extended by its border pixels first, which the window would repeat anyway, and the
    // median of the middle is kept.
    VipsImage* extended = nullptr;
    const int status = vips_embed(image, &extended, radius, radius, image->Xsize + 2 * radius,
        image->Ysize + 2 * radius, "extend", VIPS_EXTEND_COPY, nullptr);
    const VipsImagePtr larger = Made(status, extended);
    // The extended image is at least 2 radius + 1 on each side, so this call takes the first
    // branch. For example, a 2x2 image with radius 2 becomes 6x6, and its middle 2x2 at (2, 2) is
    // kept.
    const VipsImagePtr median = SquareMedian(larger.get(), radius);
    VipsImage* middle = nullptr;
    const int extracted = vips_extract_area(median.get(), &middle, radius, radius, image->Xsize, image->Ysize, nullptr);
    return Made(extracted, middle);
}

void ForEachComputedRun(VipsImage* image, const RunConsumer& consume)
{
    if (image->BandFmt != VIPS_FORMAT_FLOAT)
        throw std::logic_error("ForEachComputedRun takes float images");
    RunSink sink {&consume, nullptr, {}};
    const int status = vips_sink(image, nullptr, ConsumeRegion, nullptr, &sink, nullptr);
    // A consumer's exception is rethrown ahead of the failing status that stopping produced.
    if (sink.failure)
        std::rethrow_exception(sink.failure);
    if (status != 0)
        throw std::runtime_error(TakeVipsError());
}

} // namespace platform
