// The fuzz input written to a file, for readers that take a path. The file lives in a
// folder of its own (in memory where the machine has /dev/shm) and is rewritten for
// every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the bytes to a file named name in this process's folder and returns its path.
std::string WriteInputFile(const uint8_t* data, size_t size, const std::string& name);

// This process's folder, created on first use.
std::string InputFolder();
