#include "host/PreferencesFile.h"

#include <wx/log.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// An exclusive lock on a file beside the preferences, held for one read-modify-write.
class FileLock {
public:
    explicit FileLock(const std::string& path)
        : descriptor(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (descriptor >= 0)
            while (flock(descriptor, LOCK_EX) != 0 && errno == EINTR) { }
    }
    ~FileLock()
    {
        if (descriptor >= 0)
            close(descriptor); // releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return descriptor >= 0; }

private:
    int descriptor;
};

// Preferences nest a few groups deep; a file nested far deeper is not one the engine wrote,
// and reading or writing it back would take a level of the stack for each of its levels.
constexpr int kMostNesting = 64;

struct TooDeep { };

// What reading the file found: its content, or that it is there but cannot be read, in which
// case it must not be written over.
struct Stored {
    nlohmann::json root = nlohmann::json::object();
    bool readable = true;
};

// Says once per file and process why the file cannot be used, however often it is read.
void WarnOnce(const std::string& path, const std::string& why)
{
    static std::mutex guard;
    static std::set<std::string> warned;
    const std::lock_guard lock(guard);
    if (warned.insert(path).second)
        wxLogWarning(
            "The preferences file %s cannot be read (%s); the defaults are used and it is left as it is.",
            path, why);
}

// Parses the text; null when it is not JSON or is nested too deep.
nlohmann::json ParseBounded(const std::string& text)
{
    try {
        return nlohmann::json::parse(
            text,
            [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
                if (depth > kMostNesting)
                    throw TooDeep {};
                return true;
            },
            false);
    } catch (const TooDeep&) {
        return nlohmann::json();
    }
}

// The file's bytes; nullopt (errno saying why) when it cannot be opened or read.
std::optional<std::string> ReadWhole(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    std::string text;
    char buffer[65536];
    ssize_t count = 0;
    while ((count = read(descriptor, buffer, sizeof buffer)) != 0) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            const int error = errno;
            close(descriptor);
            errno = error;
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    close(descriptor);
    return text;
}

Stored Parse(const std::string& path)
{
    struct stat status { };
    if (stat(path.c_str(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return {};
        WarnOnce(path, std::strerror(error));
        return {nlohmann::json::object(), false};
    }
    if (!S_ISREG(status.st_mode)) {
        WarnOnce(path, S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a regular file");
        return {nlohmann::json::object(), false};
    }
    const std::optional<std::string> text = ReadWhole(path);
    if (!text) {
        WarnOnce(path, std::strerror(errno));
        return {nlohmann::json::object(), false};
    }
    nlohmann::json root = ParseBounded(*text);
    if (root.is_object())
        return {std::move(root), true};
    // Damaged: kept aside, so nothing the user had is lost, and a new file can take its place.
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const std::string aside = path + ".unreadable-" + std::to_string(stamp);
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        WarnOnce(path, "it is damaged and cannot be moved aside: " + error.message());
        return {nlohmann::json::object(), false};
    }
    wxLogWarning("The preferences file %s could not be read; it was kept as %s and the defaults are used.",
        path, aside);
    return {};
}

// Writes text to a new file beside path, flushes it to disk and renames it into place; the
// new file keeps the old one's permissions.
bool WriteAside(const std::string& path, const std::string& text)
{
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    const std::string aside = path + "." + std::to_string(getpid()) + ".part";
    FILE* out = std::fopen(aside.c_str(), "w");
    if (out == nullptr)
        return false;
    struct stat old { };
    if (stat(path.c_str(), &old) == 0)
        fchmod(fileno(out), old.st_mode & 07777);
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0
        && fsync(fileno(out)) == 0;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || std::rename(aside.c_str(), path.c_str()) != 0) {
        std::remove(aside.c_str());
        return false;
    }
    return true;
}

} // namespace

nlohmann::json ReadPreferences(const std::string& path)
{
    return Parse(path).root;
}

bool UpdatePreferences(const std::string& path, const std::function<bool(nlohmann::json&)>& change)
{
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    const FileLock lock(path);
    if (!lock.Held())
        return false;
    Stored stored = Parse(path);
    if (!stored.readable || !change(stored.root))
        return false;
    return WriteAside(path, stored.root.dump(2) + "\n");
}
