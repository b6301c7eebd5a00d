// The application state the plug-ins read and change: names and versions, preferences,
// colour settings, colours and the clipboard.
#pragma once

#include "Document.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct RGBColor {
    double red = 0, green = 0, blue = 0; // 0 to 255
};

struct ColorSettings {
    std::string name = "Dozerid Default";
    bool askMismatchOpening = true;
    bool askMismatchPasting = true;
    bool askMissing = true;
};

struct Application {
    std::string hostName = "Dozerid Platform";
    int majorVersion = 13;
    int minorVersion = 0;
    int fixVersion = 0;
    std::string buildNumber = "13.0.0";
    int addressBits = 64;
    std::string rulerUnits = "rulerPixels"; // string identifier of the ruler unit
    bool showToolTips = true;
    bool openNewDocsAsTabs = true;
    ColorSettings colorSettings;
    // The named presets the colour settings can be set to; each brings its own switches.
    std::vector<ColorSettings> colorSettingsPresets = std::vector<ColorSettings>(1);
    RGBColor foregroundColor {0, 0, 0};
    RGBColor backgroundColor {255, 255, 255};
    uint32_t currentTool = 0; // class code of the tool last chosen with slct; 0 before any

    // What the last copy left: pixels with their colour facts.
    struct Clipboard {
        DocumentContent content; // one layer
    };
    std::optional<Clipboard> clipboard;
};

} // namespace platform
