// What this machine lends a batch: cores and memory, as the system and any control group
// (a container's or a batch scheduler's limits) allow this process.
#pragma once

#include <cstdint>
#include <string>

// The cores this process may run on (its CPU affinity), no more than a control group's CPU
// quota allows; at least 1.
int UsableCores();

// The bytes of memory that new work can take: the system's estimate of available memory, no
// more than a control group's limit less what the group uses.
uint64_t AvailableMemory();

// "512M", "4G", "1.5G", "2000000" (bytes); K, M, G and T are powers of 1024, any case. Throws
// UsageError naming the option for anything else.
uint64_t ParseMemorySize(const std::string& option, const std::string& text);
