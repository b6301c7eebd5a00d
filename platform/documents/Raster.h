// Pixels of one layer, mask or channel: a full-canvas grid of samples, channels
// interleaved, each sample a float from 0 (black, transparent, unselected) to 1.
// Documents of 8 and 16 bits per channel keep their levels exactly (k / 255, k / 65535).
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform {

// The standard allocator, except that elements made without a value are left uninitialised
// instead of zeroed: what lets a raster whose every sample is about to be written skip the
// zero fill (a full pass over memory, on one thread, that page-faults the whole raster).
template <class T> struct UninitialisedAllocator : std::allocator<T> {
    template <class U> struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept { }

    template <class U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <class U, class... Arguments> void construct(U* place, Arguments&&... arguments)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
};

using Samples = std::vector<float, UninitialisedAllocator<float>>;

class Raster {
public:
    Raster() = default;
    Raster(int width, int height, int channels, float fill = 0.0f)
        : width(width), height(height), channels(channels),
          samples(static_cast<std::size_t>(width) * height * channels, fill)
    {
    }

    // A raster whose samples hold whatever the memory held: only for a caller that writes
    // every sample before anything reads it.
    static Raster Uninitialised(int width, int height, int channels)
    {
        Raster raster;
        raster.width = width;
        raster.height = height;
        raster.channels = channels;
        raster.samples = Samples(static_cast<std::size_t>(width) * height * channels);
        return raster;
    }

    float* Row(int y) { return samples.data() + static_cast<std::size_t>(y) * width * channels; }
    const float* Row(int y) const { return samples.data() + static_cast<std::size_t>(y) * width * channels; }
    float& At(int x, int y, int channel) { return Row(y)[static_cast<std::size_t>(x) * channels + channel]; }
    float At(int x, int y, int channel) const { return Row(y)[static_cast<std::size_t>(x) * channels + channel]; }

    int width = 0;
    int height = 0;
    int channels = 0;
    Samples samples;
};

} // namespace platform
