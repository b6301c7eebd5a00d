// One run of a procedure: the active layer handed to the dozerid program in a child process,
// the dialog or the effect or the recording played there, and the result brought back.
#pragma once

#include "EngineCommands.h"
#include "Procedures.h"

#include <libgimp/gimp.h>

#include <string>

namespace gimpplugin {

struct RunRequest {
    const Procedure& procedure;
    GimpRunMode mode;
    gint32 image;
    gint32 drawable;
    EffectChoice effect; // what a non-interactive effect procedure runs
    std::string recordingFile; // what a non-interactive replay plays
};

struct RunOutcome {
    GimpPDBStatusType status = GIMP_PDB_SUCCESS;
    std::string message; // why it failed
};

RunOutcome RunDozerid(const RunRequest& request);

} // namespace gimpplugin
