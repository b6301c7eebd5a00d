// The engine asked what it offers and played with one effect, as dozerid list and apply do.
#pragma once

#include "Host.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct OfferedEffect {
    std::string module, set, effect;
    bool previewable = false;
    bool previewableZoomed = false;
    int resampleType = 0;
    std::optional<std::string> message;

    bool operator==(const OfferedEffect&) const = default;
};

void PrintTo(const OfferedEffect& effect, std::ostream* out);

// Every effect of the engine's registry, module by module in the engine's order.
std::vector<OfferedEffect> ListOffered(platform::Host& host);

// Plays one effect on the front document through its module plug-in; on failure, message
// receives the error the play reports.
PIErr PlayEffect(platform::Host& host, const OfferedEffect& effect, std::string* message);
