// Reads arbitrary batch set files and shows every entry as the batch list would.
#include "BatchSets.h"
#include "InputFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BatchSet set;
    if (set.ReadFile(WriteInputFile(data, size, "input.vrs"))) {
        for (int i = 0; i < set.items.Count(); ++i)
            set.items[i]->GetDisplayString(300);
    }
    return 0;
}
