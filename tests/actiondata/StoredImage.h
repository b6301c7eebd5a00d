// Hand-built action-file images for the reader tests: plain bytes written with the
// compiler's primitives, then stored (deflated, scrambled) as a module stores them.
#pragma once

#include "ActionModel.h"
#include "ImageWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// Parses plain image bytes after storing them with the action-file seed.
bool ParsePlainImage(ActionFile& file, const std::vector<uint8_t>& plain);

// A file header (version 16, not expanded) announcing setCount sets.
ImageWriter FileHeader(const std::string& name, int32_t setCount, int32_t version = 16);

// Appends a set header announcing stepCount steps.
void AddSetHeader(ImageWriter& image, const std::string& name, int32_t stepCount);

// Appends an enabled step's fields up to and including the descriptor marker.
void AddStepHeader(ImageWriter& image, const std::string& event, int32_t marker);

// Parses a file of one set with one step whose descriptor is the given bytes.
bool ParseStepDescriptor(ActionFile& file, const ImageWriter& descriptor);
