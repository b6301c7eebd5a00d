// The new pixels of a layer that a filter or adjustment writes: new colours, mixed with the
// old ones by the selection, rounded to the document's levels; transparency kept.
#pragma once

#include "Raster.h"
#include "SampleLevels.h"

namespace platform {

// What a pixel operation works on: a layer's pixels, how many of their channels are colour
// (a channel after them is transparency, which operations keep), the selection (null: all
// selected) and the depth whose levels results are rounded to.
struct LayerPixels {
    const Raster& pixels;
    int colors;
    const Raster* selection;
    int depth;
};

class LayerEdit {
public:
    explicit LayerEdit(const LayerPixels& layer);

    // Puts the new colours of `count` pixels of row y from column x (colour channels only,
    // interleaved): result = old + (new - old) * selection, rounded to the nearest level.
    // Calls for different pixels may run at the same time.
    void Put(int x, int y, int count, const float* colors);

    // The finished pixels; the edit is spent.
    Raster Take() { return std::move(result); }

private:
    const Raster& original;
    const Raster* selection;
    int colors;
    SampleLevels levels;
    Raster result;
};

} // namespace platform
