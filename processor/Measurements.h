// The processor's measurements of the front document.
#pragma once

namespace Norvane {

// Pixels per inch; 0 when the host does not answer.
double GetImageResolution();
// The width in points (1/72 inch); 0 when the host does not answer.
double GetImageWidth();
// How much edge detail the image holds: the mean level (0 to 255) of a merged grayscale
// copy at half size after an edge-finding convolution; -1 when it cannot be measured.
double GetImageEdgeWidth();

} // namespace Norvane
