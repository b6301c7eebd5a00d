// The engine plug-in's entry and its run: the host plays the engine's event with the
// run's parameters (from a module plug-in, or replaying a recorded run).
#pragma once

#include "PISDK.h"

// Codes the engine answers with besides the host's own.
enum : int32_t {
    errNoModules = 1, // no module plug-in brought any effect
    errNeedsDisplay = -30950, // the run needs a window and there is no display
    // A recorded entry names an effect the registry lacks: 'Parm', of which the host's
    // 16-bit codes keep the low half.
    errEffectNotFound = PI_CODE('P', 'a', 'r', 'm') & 0xFFFF,
};

extern "C" __attribute__((visibility("default"))) int32_t PluginMain(
    const char* caller, const char* selector, void* message);

// Reads the parameters, builds the registry, shows the dialog when asked, runs the batch
// and writes the recorded parameters back.
int32_t Execute(PIActionParameters* parameters, bool hasWindows);
