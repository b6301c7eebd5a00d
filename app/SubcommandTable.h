// The dozerid subcommands in one table: each one's name, the function that runs it, its line
// in the program's help and its own help text. Dispatch and help both read the table.
#pragma once

#include "CommandLine.h"

// Runs the subcommand the command line names, or shows the help it asks for, and returns the
// process's exit code (see Subcommands.h). Throws UsageError for an unknown subcommand.
int RunSubcommand(const CommandLine& line);
