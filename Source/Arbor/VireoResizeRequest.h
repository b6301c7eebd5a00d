// The resize step an effect's resize type makes of a new size asked for (in the dialog's
// size fields, or on the command line).
#pragma once

#include "VireoResize.h"

#include <memory>
#include <string>

// The size and resolution of a document: points (1/72 inch) and pixels per inch.
struct DocumentSize {
    double width = 0;
    double height = 0;
    double resolution = 0;
};

// What was asked: the new size (points) and resolution, and which of them was given
// last (1 width, 2 height, anything else the resolution).
struct ResizeRequest {
    int lastEdited = 0;
    double newWidth = 0;
    double newHeight = 0;
    double newResolution = 0;
};

// What the host can make of a picture: 1 to 30000 pixels a side, 1 to 30000 pixels per inch.
constexpr int kLargestSide = 30000;
constexpr double kHighestResolution = 30000;

// Why the request is no size the host can make (a side outside 1 to 30000 pixels at the
// resolution asked for, or a resolution outside its range); empty when it can be made.
std::string RequestProblem(const ResizeRequest& request);

// resampleType 1: a new size in pixels; 2: a new document size without resampling (the
// resolution follows); 3: a new document size and resolution with resampling; 0: none.
// None as well when the request changes nothing.
std::unique_ptr<VireoResize> GenerateResize(
    int resampleType, const ResizeRequest& request, const DocumentSize& document);

// Applies a typed width, height (points) or resolution to request as the size fields do:
// proportions are always kept, and with resize type 2 resolution and size follow each other.
void TypeWidth(ResizeRequest& request, double points, int resampleType, const DocumentSize& document);
void TypeHeight(ResizeRequest& request, double points, int resampleType, const DocumentSize& document);
void TypeResolution(
    ResizeRequest& request, double resolution, int resampleType, const DocumentSize& document);

// The size a document of size has after resize: a resolution or a side in points that
// resize gives replaces the old one, and a side in pixels becomes points at the
// resolution then in force.
void ApplyResize(const VireoResize& resize, DocumentSize& size);
