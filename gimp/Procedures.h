// The procedures the plug-in registers with GIMP: one for each effects module, whose menu
// entry opens the engine's dialog on that module, and one that replays a recording.
#pragma once

#include <span>
#include <string_view>

namespace gimpplugin {

struct Procedure {
    const char* name; // the procedure's name in GIMP's procedural database
    const char* menuLabel; // under Filters > Dozerid, with its mnemonic
    const char* module; // the engine module the dialog opens on; empty for the replay
    const char* blurb;
};

inline constexpr const char* kMenuPath = "<Image>/Filters/Dozerid";
inline constexpr const char* kMenuBranchLabel = "Do_zerid";

std::span<const Procedure> Procedures();

// The procedure of that name; nullptr for a name the plug-in does not register.
const Procedure* FindProcedure(std::string_view name);

inline bool IsReplay(const Procedure& procedure)
{
    return *procedure.module == '\0';
}

} // namespace gimpplugin
