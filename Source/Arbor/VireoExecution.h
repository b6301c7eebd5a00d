// Carrying a resolved batch out on the document: every entry played as one effect with
// the housekeeping it asks for (a temporary background, the initialising step, a resize
// before it, a layer mask after it), the whole run one history state; with the merge
// option on a merged copy whose result comes back as one new layer.
#pragma once

#include "PISDK.h"

class VireoParams;

// The run sequence on the selected document (sourceDocumentID); the host's code.
int32_t RunBatch(VireoParams* params, int32_t sourceDocumentID);

// History callbacks (params is the VireoParams).
PIErr ReallyExecute(void* params);
PIErr ExecuteFlatten(void* params);

// Document housekeeping; their codes are not looked at.
void InitializeAction();
void CreateBackground();
void DeleteBackground();
void ExecuteCreateMask(bool hide);
