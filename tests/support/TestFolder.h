// A folder of files for one test, and reading back what a test wrote.
#pragma once

#include <filesystem>
#include <string>

// An empty folder in the temporary folder, named from prefix, the process and the running
// test so that tests running side by side never share one.
std::filesystem::path FreshTestFolder(const std::string& prefix);

// The whole contents of the file at path; empty when it cannot be read.
std::string FileText(const std::filesystem::path& path);
