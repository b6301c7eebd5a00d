// The mean level of the front document's first channel over the filter area.
#pragma once

#include "PISDK.h"

#include <optional>

// Reads the area through advanceState in tiles of at most 256 x 256 pixels (rows of tiles
// from the top, each from the left) and averages the samples. 16-bit samples (0 to
// 32768) are measured at full precision and scaled, so the mean is on the 0 to 255 scale
// at either depth. None for an empty area, another depth, or a tile the host does not
// deliver. The host's buffer is released again in every case.
std::optional<double> FirstChannelMean(PIFilterRecord* record);
