// Feeds arbitrary plain action-file images to the reader: the bytes are stored as a
// module stores them (deflated, scrambled), then parsed. Nothing may crash or leak.
#include "ActionModel.h"
#include "ModuleSeeds.h"
#include "Scrambler.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> stored = StoreBlock(std::vector<uint8_t>(data, data + size), kActionFileSeed);
    ActionFile file;
    if (file.Parse(stored.data()))
        file.SetState(static_cast<int>(size));
    return 0;
}
