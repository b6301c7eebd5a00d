// Reads arbitrary recorded-action files: each is either read or refused with a
// std::runtime_error naming the fault, never anything else.
#include "InputFile.h"
#include "RecordedActions.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        platform::ReadRecordedActions(WriteInputFile(data, size, "input.json"));
    } catch (const std::runtime_error&) {
    }
    return 0;
}
