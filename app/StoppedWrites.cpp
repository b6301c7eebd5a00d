/*
 * Groups the targets' file names by folder, then lists each folder once. It removes every entry
 * whose name ReplacedName maps back to one of those targets. A folder that cannot be listed is
 * skipped.
 */
#include "StoppedWrites.h"

#include "ReplaceFile.h"

#include <filesystem>
#include <map>
#include <set>

void RemoveStoppedWrites(const std::vector<std::string>& targets)
{
    namespace fs = std::filesystem;
    std::map<fs::path, std::set<std::string>> namesByFolder;
    for (const std::string& target : targets) {
        const fs::path path(target);
        // A bare file name has no parent path, so its folder is ".".
        namesByFolder[path.has_parent_path() ? path.parent_path() : "."].insert(path.filename().string());
    }
    for (const auto& [folder, names] : namesByFolder) {
        std::error_code error;
        for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
             entry.increment(error)) {
            std::error_code ignored; // a file that cannot be removed stays, harmless beside its target
            if (names.contains(platform::ReplacedName(entry->path().filename().string())))
                fs::remove(entry->path(), ignored);
        }
    }
}
