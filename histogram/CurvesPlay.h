// Playing the points of a run as one Curves adjustment.
#pragma once

#include "HCData.h"

#include <map>

// One channel's curve for the Curves command: the points (input to output) with the
// fixed end points (0, 0) and (255, 255), in ascending input order, as an object for its
// 'Adjs' list; null for a channel without points.
PIActionDescriptor MakeCurveDescriptor(HCData* data, std::map<int32_t, int32_t> levels, uint32_t channel);

// The history callback: plays Curves with a curve for each of red, green and blue that
// has points (a later point at the same input replaces an earlier one), with its dialog
// when the run asks for it. Without any point nothing is played. The play's code.
PIErr Execute(void* data);
