// The tables of one module plug-in, defined by the source that the module-data compiler
// generates from the readable sources under module/data/.
#pragma once

#include "ModuleData.h"

extern const uint32_t moduleType;
extern const MODULEACTION actions[];
extern const int32_t actionCount;
extern const unsigned char messages[];
extern const unsigned char moduleID[];

// The About pictures: Windows bitmap files, 504 x 216, 8 bits with palette, RLE8.
extern const unsigned char pAbout[];
extern const int32_t aboutSize;
extern const unsigned char pAltAbout[];
extern const int32_t altAboutSize;
