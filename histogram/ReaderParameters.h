// The histogram reader's recorded parameters: under 'hVal' the list of request texts,
// and, written only, under 'hRnk' the ranking the run found.
#pragma once

#include "HiddenData.h"
#include "PISDK.h"

// The requests of the play's descriptor parameters, in order; texts that are no request
// are left out. Nothing without parameters.
void ReadScriptParameters(const PIFilterRecord* record, HiddenData* requests);

// Replaces the descriptor parameters with the requests (percentages zero-padded) and the
// ranking, and asks the host to record them.
PIErr WriteScriptParameters(PIFilterRecord* record, const HiddenData& requests, const char* ranking);
