// Reads arbitrary preferences files and writes a value back, as a run does. An
// unreadable file is moved aside; the folder is emptied after every input.
#include "InputFile.h"
#include "host/PreferencesFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteInputFile(data, size, "preferences.json");
    ReadPreferences(path);
    UpdatePreferences(path, [](nlohmann::json& preferences) {
        preferences["Module"] = "Vireo Palette 2";
        return true;
    });
    for (const auto& entry : std::filesystem::directory_iterator(InputFolder()))
        std::filesystem::remove(entry.path());
    return 0;
}
