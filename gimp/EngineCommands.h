// The dozerid command lines the plug-in runs, and what it reads from their answers: the
// effects offered for an image, the effect a recording starts with, the reason of a failure.
#pragma once

#include "EngineProcess.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gimpplugin {

struct EffectChoice {
    std::string module;
    std::string set;
    std::string effect;

    bool operator==(const EffectChoice&) const = default;
};

// Where the engine writes its result and what it plays: the program, the handed-over image,
// the result (OpenRaster) and the recording of the run.
struct EngineFiles {
    std::string program;
    std::string input;
    std::string result;
    std::string recording;
};

std::vector<std::string> ListArguments(const EngineFiles& files);
// One effect without the dialog, or the dialog with the effect preselected.
std::vector<std::string> ApplyArguments(const EngineFiles& files, const EffectChoice& choice, bool dialog);
std::vector<std::string> ReplayArguments(const EngineFiles& files, const std::string& recording);

// The effects `dozerid list IMAGE` prints, in its order.
std::vector<EffectChoice> ParseEffectListing(std::string_view listing);

// The first effect of the batch a recording plays; nullopt when it is not a recording of the
// engine's run or names none.
std::optional<EffectChoice> FirstRecordedEffect(std::string_view recording);

// A step of a run: the number-th of total (from 1), and its effect as "Module / Set / Effect".
struct RunStep {
    int number = 0;
    int total = 0;
    std::string what;

    bool operator==(const RunStep&) const = default;
};

// The step a line of dozerid's output says begins ("  step 2/3  Module / Set / Effect");
// nullopt for any other line.
std::optional<RunStep> ParseStepLine(std::string_view line);

// Whether the run ended because the user cancelled the engine's dialog.
bool CancelledByUser(const EngineOutcome& outcome);

// Why the run failed, for the user: what the program said, without its name, the handed-over
// file's and what it says of its own output.
std::string FailureMessage(const EngineOutcome& outcome, const EngineFiles& files);

} // namespace gimpplugin
