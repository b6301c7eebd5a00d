/*
 * Links the built reader's library and manifest into folder, has the host load that folder, and
 * checks that exactly one plug-in was added and reached the Loaded state.
 */
#include "ImageDataReaderPlugin.h"

#include <gtest/gtest.h>

#include <filesystem>

void LoadImageDataReader(platform::Host& host, const std::string& folder)
{
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    for (const char* file : {"ImageDataReader.so", "ImageDataReader.plugin.json"})
        fs::create_symlink(fs::path(ENGINE_PLUGINS_DIR) / file, fs::path(folder) / file);
    const std::size_t before = host.Plugins().size();
    host.LoadPlugins(folder);
    ASSERT_EQ(host.Plugins().size(), before + 1);
    EXPECT_EQ(host.Plugins().back()->state, platform::Plugin::State::Loaded)
        << host.Plugins().back()->problem;
}
