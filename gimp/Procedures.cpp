/*
 * A fixed table of the plug-in's procedures. Procedures returns it whole, and FindProcedure
 * searches it by name; the replay entry is the one with an empty module string, which IsReplay
 * tests.
 */
#include "Procedures.h"

namespace gimpplugin {
namespace {

// Procedures returns the entries in this order. The empty module string on the last entry is what
// marks it as the replay.
constexpr Procedure kProcedures[] = {
    {"plug-in-dozerid-intake-sharpener", "_Intake Sharpener...", "Vireo Intake Sharpener 2",
        "Capture sharpening for cameras and scans, on layers of its own"},
    {"plug-in-dozerid-studio-sharpener", "_Studio Sharpener...", "Vireo Studio Sharpener 2",
        "Creative sharpening, smoothing and local detail, on layers of its own"},
    {"plug-in-dozerid-final-sharpener", "_Final Sharpener...", "Vireo Final Sharpener 2",
        "Output sharpening for print and screen, on layers of its own"},
    {"plug-in-dozerid-palette", "_Palette...", "Vireo Palette 2",
        "Colour palettes: warming, cooling, black and white, toning, contrast and colour balance"},
    {"plug-in-dozerid-replay", "_Replay Recording...", "",
        "Plays a recording made with dozerid apply --record on the active layer"},
};

} // namespace

std::span<const Procedure> Procedures()
{
    return kProcedures;
}

const Procedure* FindProcedure(std::string_view name)
{
    // Compares the names' contents through string_view. The pointer returned points into the
    // static table, so it stays valid for the whole program.
    for (const Procedure& procedure : kProcedures) {
        if (name == procedure.name)
            return &procedure;
    }
    return nullptr;
}

} // namespace gimpplugin
