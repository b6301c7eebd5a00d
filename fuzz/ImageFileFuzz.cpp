// Opens arbitrary bytes as an image file; the first byte picks the file name's extension,
// which decides how the file is read. Each is either opened or refused with a
// std::runtime_error naming the fault, never anything else.
#include "ImageFile.h"
#include "InputFile.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const kNames[] = {"input.jpg", "input.png", "input.tif", "input.ora"};
    const std::string path = WriteInputFile(data + 1, size - 1, kNames[data[0] % 4]);
    try {
        platform::OpenImage(path);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
