// What the tests compare: the layers GIMP wrote out (see GimpSession's dozerid-export) and
// what `dozerid apply --layers` wrote for the same picture (OpenRaster, read with unzip).
#pragma once

#include "Fixtures.h"

#include <filesystem>
#include <string>
#include <vector>

struct GimpLayer {
    std::string name;
    double opacity = 0; // percent
    bool visible = false;
    bool masked = false;
};

// A report: how the procedure ended (when the program wrote it: ran or failed, whether the
// image changed, the message, which may take several lines), then the layers, top first.
struct GimpResult {
    bool failed = false;
    std::string message;
    bool dirty = false;
    std::vector<GimpLayer> layers;
};

GimpResult ReadGimpResult(const std::filesystem::path& report);

// One layer of an OpenRaster stack, as its stack.xml lists it (top first).
struct StackLayer {
    std::string name;
    std::string source;
    double opacity = 0; // 0 to 1
    bool visible = false;
};

std::vector<StackLayer> StackOf(const std::string& ora);

// The PNG entry of the archive, extracted to scratch and read.
fixtures::Image Extract(const std::string& ora, const std::string& entry, const std::string& scratch);
