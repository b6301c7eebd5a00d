// Counting the front document's histograms through the channel ports.
#pragma once

#include "HistogramData.h"
#include "PISDK.h"

// Fills *data with the red, green and blue histograms of the document (a grayscale
// document's gray channel counting for all three), over the selection where there is
// one: pixels selected less than half are skipped. Documents with neither leave the
// histograms empty. Then ranks the channels. A read the host refuses gives its code.
PIErr ComputeHistogramCurves(const PIFilterRecord* record, HistogramData* data);
