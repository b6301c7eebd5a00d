// A resize step before a batch entry's effect: the new size in pixels or points, the new
// resolution, and whether the pixels are resampled. Zero means "not given".
#pragma once

#include "PISDK.h"

#include <cstdint>
#include <string>

class VireoResize {
public:
    int32_t widthPixels = 0;
    int32_t heightPixels = 0;
    double width = 0; // points, 1/72 inch
    double height = 0; // points
    double resolution = 0; // pixels per inch
    bool resample = false; // bicubic, proportions kept

    // Plays the host's Image Size with what is given; the host's code (0 = success). On a
    // failure the host's reason goes to `why` when given.
    PIErr ResizeImage(std::string* why = nullptr) const;

    // What is given, for messages: "1200 pixels wide", "8 in wide, 300 ppi", ...
    std::string Text() const;

    // Whether anything is given at all.
    bool Given() const
    {
        return widthPixels != 0 || heightPixels != 0 || width != 0 || height != 0 || resolution != 0
            || resample;
    }
};
