// The registry as a descriptor, for the command line's "list": every module with its
// sets and effects, the effects' preview flags, resize type, needs and message.
//   VRMl: list of objects VRMo {Nm, VRTp (type), VRSl: list of objects VRSe {Nm,
//   VREl: list of objects VREf {Nm, VRPv, VRPz, VRRt, VRBg, VRIn, VRMs (when any)}}}}
#pragma once

#include "PIUObjects.h"

class VireoParams;

PIUDescriptor ListRegistry(const VireoParams& params);
