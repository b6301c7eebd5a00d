// The user guide of a module: an HTML page made from the module's sources, listing its
// modules, sets and effects with what each is for, its values and when it is offered.
#pragma once

#include "ModuleCompiler.h"

#include <string>

std::string ModuleGuideHtml(const CompiledModule& module);

// A condition's postfix tokens written the usual way ("PSVersion >= 10 and Mode == RGB").
std::string ReadableCondition(const std::vector<std::string>& tokens);
