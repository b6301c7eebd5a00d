// Reads arbitrary batch set files: every line either becomes an entry or is skipped.
#include "InputFile.h"
#include "batch/BatchSets.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BatchSet set;
    set.ReadFile(WriteInputFile(data, size, "input.vrs"));
    return 0;
}
