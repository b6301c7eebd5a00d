// Turns the readable source of an action file into its plain (not yet compressed)
// image, version 16.
//
// Source form: a file {"name", "expanded"?, "sets": [...]}; a set {"name", "index"?,
// "shiftKey"?, "commandKey"?, "colorIndex"?, "expanded"?, "about"?, "steps": [...]} ("about":
// the effect's description in the user guide; steps may come from a recipe, see Recipes.h); a step
// {"event", "displayName"?, "expanded"?, "enabled"?, "withDialog"?, "dialogOptions"?,
// "descriptor"?}; a descriptor {"className"?, "classID"?, "items"?: [...]}.
//
// An item is {"key": ID, TAG: VALUE} (list elements have no key), TAG being the
// image's type tag:
//   "alis": "hex bytes"       "bool": true        "doub": 1.5        "long": 3
//   "enum": [type, value]     "TEXT": "text"      "type": classID
//   "UntF": [unit, 1.5]       "Objc": descriptor  "VlLs": [elements]
//   "obj ": [reference elements]
// A reference element is {FORM: VALUE}:
//   "Clss": classID           "Enmr": [classID, type, value]
//   "indx": [classID, 1]      "name": [classID, "name"]
//   "prop": [classID, key]    "rele": [classID, -1]
#pragma once

#include "SourceValue.h"

#include <cstdint>
#include <vector>

std::vector<uint8_t> CompileActionFile(const SourceValue& source);
