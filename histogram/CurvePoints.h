// The histogram curves plug-in's recorded parameters: under 'HCMp' one text per curve
// point, "CHANNEL,INPUT,OUTPUT", and under 'HCSh' whether the Curves step shows its
// dialog. The channel is "Red", "Green" or "Blue" or a dictionary name (the name's
// channel); input and output are levels 0 to 255 or dictionary names (the name's level,
// passed on as it is). A token is looked up as a name first.
#pragma once

#include "HCData.h"

#include <string>

// Reads one point text into data; false when a token is neither a name nor a literal.
bool ParsePoint(const std::string& text, HCData* data);
// A point as it is recorded: names where names were given.
std::string FormatPoint(const CurveData& point);

// Reads the points in order, then the dialog flag. A bad point ends the reading with
// -1715: the points before it are kept and the dialog flag stays false. 0 otherwise,
// also without a descriptor.
PIErr ReadScriptParameters(PIActionDescriptor descriptor, HCData* data);
// A new descriptor with the points and the dialog flag; the caller owns it.
PIUDescriptor WriteScriptParameters(const HCData* data);
