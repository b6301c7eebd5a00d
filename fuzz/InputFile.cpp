/*
 * Writes each fuzz input to a named file in a folder keyed by process id, so fuzzing processes
 * running side by side do not overwrite each other's inputs.
 */
#include "InputFile.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

std::string InputFolder()
{
    static const std::string folder = [] {
        const std::filesystem::path base
            = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        const std::filesystem::path path = base / ("dozerid-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

std::string WriteInputFile(const uint8_t* data, size_t size, const std::string& name)
{
    const std::string path = InputFolder() + "/" + name;
    FILE* out = std::fopen(path.c_str(), "wb");
    // A file that cannot be opened is not reported here: the path still goes back, and the reader
    // sees either no file or the previous input.
    if (out == nullptr)
        return path;
    if (size > 0)
        std::fwrite(data, 1, size, out);
    std::fclose(out);
    return path;
}
