// The tables of one module plug-in, defined by the source that the module-data compiler
// generates from the readable sources under module/data/.
#pragma once

#include "ModuleData.h"

extern const uint32_t moduleType;
extern const MODULEACTION actions[];
extern const int32_t actionCount;
extern const unsigned char messages[];
extern const unsigned char moduleID[];
