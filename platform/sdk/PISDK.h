/* Everything a plug-in includes to talk to the Dozerid platform. */
#ifndef DOZERID_PI_SDK_H
#define DOZERID_PI_SDK_H

#include "PIActions.h"
#include "PIFilter.h"
#include "PIGeneral.h"

#endif
