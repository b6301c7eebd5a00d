/*
 * Gives each test its own scratch folder and reads files back whole for comparison.
 */
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <unistd.h>

std::filesystem::path FreshTestFolder(const std::string& prefix)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / (prefix + "-" + std::to_string(getpid()) + "-"
            + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removing first clears files left by an earlier run whose process id and test name match.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open yields no characters, so the result is empty.
    return std::string(std::istreambuf_iterator<char>(in), {});
}
