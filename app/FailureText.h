// What a failed play tells the user.
#pragma once

#include "ActionValues.h"
#include "PIGeneral.h"

#include <string>

// The message the plug-in or command handed back with its result; without one, what the
// code means in words (the host's codes and the effects engine's own).
std::string FailureText(PIErr code, const platform::ActionDescriptor* result);

// Whether the play ended because the user cancelled (the effects engine says so in its
// result: its code is also that of a failed effect).
bool UserCancelled(PIErr code, const platform::ActionDescriptor* result);
