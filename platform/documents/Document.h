// An open image: its layers, selection, channels and colour facts, with the history
// and snapshots that let it go back to earlier states.
//
// Pixels are shared between states (history, snapshots, duplicates) and never changed
// in place: a command that changes a layer gives it a new Raster.
#pragma once

#include "Raster.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class ColorMode { Bitmap, Grayscale, Indexed, RGB, CMYK, Lab, Multichannel, Duotone };

// Colour channels of a mode (RGB 3, Grayscale 1, CMYK 4, Lab 3; 0 for modes without a plain layout).
int ColorChannels(ColorMode mode);
const char* ColorModeName(ColorMode mode);

using Pixels = std::shared_ptr<const Raster>;

struct Layer {
    int id = 0;
    std::string name;
    // The opaque bottom layer: its pixels have colour channels only. Every other layer
    // has one more channel, its transparency, last.
    bool background = false;
    Pixels pixels;
    double opacity = 100.0; // percent
    uint32_t blendMode = 0; // four-character code of the blend mode ('Nrml' when 0)
    bool visible = true;
    Pixels mask; // layer mask, one channel (1 reveals), or none
};

// An extra channel of the document (saved selections, alpha channels).
struct Channel {
    std::string name;
    Pixels pixels; // one channel
};

// Everything that the history keeps: what a state or a snapshot brings back.
struct DocumentContent {
    ColorMode mode = ColorMode::RGB;
    int depth = 8; // bits per channel: 8 or 16
    int width = 0;
    int height = 0;
    double resolution = 72.0; // pixels per inch
    std::vector<Layer> layers; // bottom first
    int targetLayer = 0; // index into layers
    Pixels selection; // one channel, or none: everything selected
    std::vector<Channel> channels;
    int targetChannel = -1; // index into channels of the targeted alpha channel; -1: none
    std::vector<uint8_t> iccProfile; // empty without a profile
    std::string profileName = "None";
};

struct HistoryState {
    std::string name;
    DocumentContent content;
};

struct Snapshot {
    std::string name;
    DocumentContent content;
};

// The pixels of a layer as they were before the last filter or adjustment on it, for Fade.
struct FadeSource {
    int layerID = 0;
    Pixels before;
};

struct Document {
    int id = 0;
    std::string title; // file name as shown
    std::string path; // where it was opened from; empty for a new document
    std::string format; // "PNG", "JPEG", "TIFF", "WebP"; empty for a new document
    std::vector<uint8_t> exifData; // the raw EXIF block (TIFF structure), empty without
    std::string exifText; // the "EXIF" property: one piece per tag, in ascending tag order
    std::string xmpPacket; // the XMP block, empty without
    std::vector<uint8_t> iptcData; // the IPTC records, empty without
    bool dirty = false;

    DocumentContent content;
    std::vector<HistoryState> history; // the first is the opening state
    int currentState = 0;
    std::vector<Snapshot> snapshots;
    std::optional<FadeSource> fadeSource; // set by filters and adjustments, dropped by any other change
};

} // namespace platform
