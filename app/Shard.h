// One of N deterministic parts of a batch, so that array jobs on many machines share a run.
#pragma once

#include <cstddef>
#include <string>

struct Shard {
    int index = 1; // from 1 to count
    int count = 1;

    // "I/N" with 1 <= I <= N; throws UsageError otherwise.
    static Shard Parse(const std::string& text);

    // Whether the picture at position (from 0) of the sorted list is this part's: every N-th,
    // so that each part gets pictures from the whole list.
    bool Holds(std::size_t position) const;
};
