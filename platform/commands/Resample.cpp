/*
 * Resizes float rasters with libvips one axis at a time, columns first and then rows. Resampled
 * wraps the raster's samples as a libvips image, first multiplying the colours by a last
 * transparency channel so that transparent pixels lend no colour to their neighbours. ResizeAxis
 * then picks Shrink or Enlarge for each axis. Shrink reduces with a kernel of the chosen
 * interpolation and boxes very large reductions first; Enlarge uses an affine map that lines pixel
 * centres up. Each libvips result passes through Checked, which takes ownership and turns a
 * failure into std::runtime_error.
 */
#include "Resample.h"

#include "VipsSupport.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

// libvips widens the kernel of a reduction by its factor and refuses very wide kernels; larger
// reductions first average boxes of whole pixels down to about kBoxedReduction times the target.
constexpr double kMostKernelReduction = 64.0;
constexpr double kBoxedReduction = 8.0;

VipsImagePtr Checked(int status, VipsImage* image)
{
    // Taking ownership before the status is tested means a partial result is still released when
    // the call has failed.
    VipsImagePtr owned(image);
    if (status != 0 || !owned)
        throw std::runtime_error("resampling failed: " + TakeVipsError());
    return owned;
}

VipsKernel KernelOf(Interpolation interpolation)
{
    switch (interpolation) {
    case Interpolation::Nearest: return VIPS_KERNEL_NEAREST;
    case Interpolation::Bilinear: return VIPS_KERNEL_LINEAR;
    case Interpolation::Bicubic: return VIPS_KERNEL_CUBIC;
    }
    return VIPS_KERNEL_CUBIC;
}

const char* InterpolatorName(Interpolation interpolation)
{
    switch (interpolation) {
    case Interpolation::Nearest: return "nearest";
    case Interpolation::Bilinear: return "bilinear";
    case Interpolation::Bicubic: return "bicubic";
    }
    return "bicubic";
}

VipsImagePtr Shrink(VipsImage* in, int size, int target, bool horizontal, Interpolation interpolation)
{
    // current takes over one reference; the extra reference added here lets the caller keep the
    // one it still owns on in.
    VipsImagePtr current(in);
    g_object_ref(in);
    double factor = static_cast<double>(size) / target;
    // Example: 10000 columns down to 100 is a factor of 100, above 64, so box is 12. Boxing leaves
    // about 833 columns and a remaining factor near 8.3 for the kernel. Nearest interpolation
    // never takes this step.
    if (factor > kMostKernelReduction && interpolation != Interpolation::Nearest) {
        const int box = static_cast<int>(factor / kBoxedReduction);
        VipsImage* boxed = nullptr;
        const int status = horizontal ? vips_shrinkh(current.get(), &boxed, box, nullptr)
                                      : vips_shrinkv(current.get(), &boxed, box, nullptr);
        current = Checked(status, boxed);
        // The factor is recomputed from the boxed size, because boxing by whole pixels need not
        // divide the size exactly.
        factor = static_cast<double>(horizontal ? current->Xsize : current->Ysize) / target;
    }
    VipsImage* reduced = nullptr;
    const VipsKernel kernel = KernelOf(interpolation);
    const int status = horizontal ? vips_reduceh(current.get(), &reduced, factor, "kernel", kernel, nullptr)
                                  : vips_reducev(current.get(), &reduced, factor, "kernel", kernel, nullptr);
    return Checked(status, reduced);
}

VipsImagePtr Enlarge(VipsImage* in, int size, int target, bool horizontal, Interpolation interpolation)
{
    const double scale = static_cast<double>(target) / size;
    // Output pixel centres map onto input pixel centres: x_in + 0.5 = (x_out + 0.5) / scale. The
    // interpolators take whole coordinates for pixel centres, except nearest, which takes the
    // pixel a coordinate falls in (x_in .. x_in + 1).
    const double offset = interpolation == Interpolation::Nearest ? -0.5 : 0.5 * scale - 0.5;
    const std::unique_ptr<VipsInterpolate, VipsObjectUnref> interpolator(
        vips_interpolate_new(InterpolatorName(interpolation)));
    const auto unref = [](VipsArrayInt* array) { vips_area_unref(VIPS_AREA(array)); };
    // The output area starts at 0, 0 and spans target along the resized axis and the unchanged
    // size along the other.
    const std::unique_ptr<VipsArrayInt, decltype(unref)> area(
        vips_array_int_newv(4, 0, 0, horizontal ? target : in->Xsize, horizontal ? in->Ysize : target),
        unref);
    VipsImage* enlarged = nullptr;
    // With a size of 100 and a target of 200, the scale is 2 and the offset 0.5. Output column 0
    // then reads input -0.25, a quarter pixel before the first centre, which VIPS_EXTEND_COPY
    // fills by repeating edge pixels. For nearest, the offset of -0.5 maps column 0 to 0.25,
    // inside pixel 0.
    const int status = vips_affine(in, &enlarged, horizontal ? scale : 1.0, 0.0, 0.0,
        horizontal ? 1.0 : scale, "interpolate", interpolator.get(), "odx", horizontal ? offset : 0.0, "ody",
        horizontal ? 0.0 : offset, "oarea", area.get(), "extend", VIPS_EXTEND_COPY, nullptr);
    return Checked(status, enlarged);
}

VipsImagePtr ResizeAxis(VipsImagePtr image, int target, bool horizontal, Interpolation interpolation)
{
    const int size = horizontal ? image->Xsize : image->Ysize;
    // An axis already at its target is returned as it is, without any libvips call.
    if (target == size)
        return image;
    if (target < size)
        return Shrink(image.get(), size, target, horizontal, interpolation);
    return Enlarge(image.get(), size, target, horizontal, interpolation);
}

void Premultiply(Raster& raster)
{
    // The last channel is taken as alpha, and every channel before it is scaled by it.
    const int colors = raster.channels - 1;
    for (std::size_t i = 0; i < raster.samples.size(); i += raster.channels) {
        const float alpha = raster.samples[i + colors];
        for (int c = 0; c < colors; ++c)
            raster.samples[i + c] *= alpha;
    }
}

void Unpremultiply(Raster& raster)
{
    const int colors = raster.channels - 1;
    for (std::size_t i = 0; i < raster.samples.size(); i += raster.channels) {
        const float alpha = raster.samples[i + colors];
        // A fully transparent pixel has no colour left to recover, so its colours become 0 rather
        // than being divided by zero.
        const float scale = alpha > 0.0f ? 1.0f / alpha : 0.0f;
        for (int c = 0; c < colors; ++c)
            raster.samples[i + c] *= scale;
    }
}

} // namespace

Raster Resampled(const Raster& raster, int width, int height, Interpolation interpolation, bool lastIsAlpha)
{
    EnsureVips();
    Raster premultiplied;
    const Raster* source = &raster;
    // Only the premultiplied copy is scaled; the raster passed in is not changed.
    if (lastIsAlpha) {
        premultiplied = raster;
        Premultiply(premultiplied);
        source = &premultiplied;
    }
    // libvips reads these samples in place rather than copying them, so source must stay alive
    // until the image is written out below, and both raster and premultiplied do.
    VipsImagePtr image(
        vips_image_new_from_memory(source->samples.data(), source->samples.size() * sizeof(float),
            source->width, source->height, source->channels, VIPS_FORMAT_FLOAT));
    if (!image)
        throw std::runtime_error("resampling failed: " + TakeVipsError());
    // Moving the image in lets ResizeAxis hand it straight back when an axis needs no resizing.
    image = ResizeAxis(std::move(image), width, true, interpolation);
    image = ResizeAxis(std::move(image), height, false, interpolation);
    // The result must match exactly in size, band count and float format, since its bytes are
    // copied straight into a Raster of that shape.
    if (image->Xsize != width || image->Ysize != height || image->Bands != raster.channels
        || image->BandFmt != VIPS_FORMAT_FLOAT)
        throw std::runtime_error("resampling gave " + std::to_string(image->Xsize) + " x "
            + std::to_string(image->Ysize) + " pixels instead of " + std::to_string(width) + " x "
            + std::to_string(height));

    std::size_t size = 0;
    const std::unique_ptr<void, decltype(&g_free)> samples(
        vips_image_write_to_memory(image.get(), &size), &g_free);
    Raster result(width, height, raster.channels);
    if (!samples || size != result.samples.size() * sizeof(float))
        throw std::runtime_error("resampling failed: " + TakeVipsError());
    std::memcpy(result.samples.data(), samples.get(), size);
    // Dividing by the resampled alpha restores straight colours, and pixels that ended up fully
    // transparent get colour 0.
    if (lastIsAlpha)
        Unpremultiply(result);
    return result;
}

} // namespace platform
