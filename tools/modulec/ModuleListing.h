// A readable listing of compiled module data, decoded with the engine's own reader:
// what the engine will find in the module.
#pragma once

#include "ModuleCompiler.h"

#include <ostream>

// False when any stored block fails to decode.
bool ListModule(const CompiledModule& module, std::ostream& out);
