// dozerid apply and replay over a batch of pictures: each picture done by a worker process of
// its own (the dozerid program run again on that picture alone), as many at once as asked and
// as memory allows; complete results kept; one deterministic part of the list with --shard.
#pragma once

#include "CommandLine.h"

// Whether the apply or replay command line asks for a batch rather than its pictures one after
// another in this process: --jobs, --shard, --list, --name, --overwrite or --memory given, a
// folder among the pictures, or several pictures. With --dialog, only several pictures named
// one by one are allowed, one after another; throws UsageError for the rest.
bool IsBatchRun(const CommandLine& line);

// The exit status: 0 when every picture was written or had been, 1 when any failed. Stopped by
// a signal, it prints the summary and ends by that signal.
int RunBatch(const CommandLine& line);
