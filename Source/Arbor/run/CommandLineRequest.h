// What the command line asks of a run besides recorded parameters, under the key VRCL
// (an object): list the registry (VRLs), take the batch from a batch set (VRBs: a name
// in the batch set folder or a ".vrs" file), take the user's last choice of effect
// (VRDf; a dialog opens on it), resize before the single effect as its resize type allows (VRSz: Wdth and
// Hght in #Pxl or #Rlt, Rslt in #Rsl), give the single effect a mask (VRMm: 1 shows the
// effect, 2 hides it). Nothing of it is recorded: the run records the batch it made.
#pragma once

#include "PISDK.h"

#include <string>

class VireoParams;

struct CommandLineRequest {
    bool present = false;
    bool list = false;
    std::string batchSet;
    bool lastChoice = false;
    bool resize = false;
    double widthPixels = 0, heightPixels = 0; // 0 = not given
    double widthPoints = 0, heightPoints = 0;
    double resolution = 0;
    int maskMode = 0;
};

CommandLineRequest ReadCommandLineRequest(PIActionDescriptor descriptor);

// Fills the batch from the request before the batch is resolved; false (with an error
// logged) when the batch set cannot be read or names no effect, when the request does not
// fit the batch, and when the batch is empty: a run that would apply nothing is an error.
bool ApplyRequestToBatch(const CommandLineRequest& request, VireoParams& params);

// Adds the resize step to the resolved single entry; false (logged) when its effect
// does not resize.
bool ApplyRequestedSize(const CommandLineRequest& request, VireoParams& params);
