// The flat result of effects on a partly transparent picture. Effects build their layers as
// duplicates of the picture's layer, each carrying the picture's transparency; stacked as an
// editor stacks them, every such layer adds its own coverage, so a pixel of alpha 64 would come
// out at 112 and the effect would show at half strength there. Compositing with the picture's
// coverage divided out of every layer and giving it back afterwards shows each effect in full
// and leaves every pixel's alpha as the picture had it.
#pragma once

#include "Document.h"

#include <optional>

namespace platform {

// When the bottom layer is a visible layer with transparency, the content as one layer
// "Layer 0": the composite of its layers over that layer made opaque, each layer above with
// its transparency divided by the bottom layer's coverage (at most 1), and the bottom layer's
// coverage (its transparency, opacity and mask) as alpha. Otherwise nothing: the content is
// composited as it is.
std::optional<DocumentContent> FlatKeepingTransparency(const DocumentContent& content);

} // namespace platform
