// The dozerid subcommands, run from the table in SubcommandTable.cpp. Each returns the
// process's exit code: 0 on success, 1 when the work failed (the reason on stderr), 2 for a bad
// command line, kExitCancelled when the user cancelled a dialog and nothing failed.
#pragma once

#include "CommandLine.h"

constexpr int kExitCancelled = 3;

int RunPlugins(const CommandLine& line);
int RunInfo(const CommandLine& line);
int RunPlay(const CommandLine& line);
int RunReplay(const CommandLine& line);
int RunList(const CommandLine& line);
int RunApply(const CommandLine& line);
