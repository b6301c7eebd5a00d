/*
 * Finds how many cores and how much memory this process may use, and parses memory sizes given on
 * the command line. The cores come from the scheduler affinity and the memory from /proc/meminfo.
 * Each cgroup v2 group from this process's own up to the root is then read, and each limit found
 * can only lower the system figure, so the tightest group decides. A missing or unreadable file
 * counts as no limit.
 */
#include "MachineResources.h"

#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sched.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The value for "no limit". AvailableMemory returns it unchanged when neither meminfo nor any
// group bounds memory.
constexpr uint64_t kUnlimited = std::numeric_limits<uint64_t>::max();

// The control group folders (version 2) from this process's own up to the root: each one's
// limits apply to the process.
std::vector<fs::path> ControlGroups()
{
    std::ifstream membership("/proc/self/cgroup");
    std::vector<fs::path> groups;
    for (std::string line; std::getline(membership, line);) {
        // Only the cgroup v2 entry has hierarchy id 0 and an empty controller list; the group's
        // path follows this prefix.
        if (!line.starts_with("0::"))
            continue;
        // Example: "0::/user.slice/app" yields /sys/fs/cgroup/user.slice/app, then
        // /sys/fs/cgroup/user.slice, then /sys/fs/cgroup.
        for (fs::path group = fs::path("/sys/fs/cgroup") / fs::path(line.substr(3)).relative_path();
             group.string().starts_with("/sys/fs/cgroup"); group = group.parent_path()) {
            groups.push_back(group);
            if (group == "/sys/fs/cgroup")
                break;
        }
    }
    return groups;
}

// The first word of a control group file as a number; kUnlimited for "max" or no file.
uint64_t GroupValue(const fs::path& file)
{
    std::ifstream in(file);
    std::string word;
    if (!(in >> word) || word == "max")
        return kUnlimited;
    try {
        return std::stoull(word);
    } catch (const std::exception&) {
        return kUnlimited;
    }
}

uint64_t SystemAvailableMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    for (std::string line; std::getline(meminfo, line);) {
        std::istringstream fields(line);
        std::string key;
        uint64_t kibibytes = 0;
        // MemAvailable is given in kibibytes; a line whose second field is not a number fails
        // extraction and is skipped.
        if (fields >> key >> kibibytes && key == "MemAvailable:")
            return kibibytes * 1024;
    }
    return kUnlimited;
}

} // namespace

int UsableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // If the affinity cannot be read, the count starts from one core.
    int count = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    for (const fs::path& group : ControlGroups()) {
        std::ifstream quota(group / "cpu.max");
        std::string limit;
        double period = 0;
        // cpu.max holds a quota and a period, or "max" as the quota when there is none.
        if (quota >> limit >> period && limit != "max" && period > 0) {
            try {
                // Example: quota 150000 over period 100000 gives ceil(1.5) = 2 cores; a number
                // that stod cannot read leaves count as it was.
                count = std::min(count, static_cast<int>(std::ceil(std::stod(limit) / period)));
            } catch (const std::exception&) {
            }
        }
    }
    // A zero quota would give 0 cores; the result never drops below 1.
    return std::max(count, 1);
}

uint64_t AvailableMemory()
{
    uint64_t available = SystemAvailableMemory();
    for (const fs::path& group : ControlGroups()) {
        const uint64_t limit = GroupValue(group / "memory.max");
        const uint64_t used = GroupValue(group / "memory.current");
        if (limit != kUnlimited && used != kUnlimited)
            available = std::min(available, limit > used ? limit - used : 0);
    }
    return available;
}

uint64_t ParseMemorySize(const std::string& option, const std::string& text)
{
    std::size_t used = 0;
    // If stod throws, used stays 0, and the check below refuses the text.
    double amount = -1;
    try {
        amount = std::stod(text, &used);
    } catch (const std::exception&) {
    }
    // Whatever follows the number is the unit.
    const std::string unit = text.substr(std::min(used, text.size()));
    double scale = 0;
    if (unit.empty())
        scale = 1;
    else if (unit.size() == 1) {
        const std::string units = "KMGT";
        // The position in "KMGT" gives the power: K is 1024^1 and T is 1024^4. A longer unit such
        // as "KB" keeps scale 0.
        const std::size_t power = units.find(static_cast<char>(std::toupper(static_cast<unsigned char>(unit[0]))));
        if (power != std::string::npos)
            scale = std::pow(1024.0, static_cast<double>(power + 1));
    }
    const double bytes = amount * scale;
    // Refuses a missing number, an unknown unit, NaN or infinity, anything under one byte
    // (negatives included), and more than 1e18 bytes, which keeps the cast to uint64_t in range.
    if (used == 0 || scale == 0 || !std::isfinite(bytes) || bytes < 1 || bytes > 1e18)
        throw UsageError(option + " takes a size such as 512M, 4G or 1.5G (K, M, G, T), not \"" + text + "\"");
    return static_cast<uint64_t>(bytes);
}
