#include "PreferencesFile.h"

#include <wx/log.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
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

nlohmann::json Parse(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return nlohmann::json::object();
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (!root.is_discarded() && root.is_object())
        return root;
    in.close();
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const std::string aside = path + ".unreadable-" + std::to_string(stamp);
    std::error_code error;
    fs::rename(path, aside, error);
    wxLogWarning("The preferences file %s could not be read; it was kept as %s and the defaults are used.",
        path, aside);
    return nlohmann::json::object();
}

// Writes text to a new file beside path, flushes it to disk and renames it into place.
bool WriteAside(const std::string& path, const std::string& text)
{
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    const std::string aside = path + "." + std::to_string(getpid()) + ".part";
    FILE* out = std::fopen(aside.c_str(), "w");
    if (out == nullptr)
        return false;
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
    return Parse(path);
}

bool UpdatePreferences(const std::string& path, const std::function<bool(nlohmann::json&)>& change)
{
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    const FileLock lock(path);
    if (!lock.Held())
        return false;
    nlohmann::json root = Parse(path);
    if (!change(root))
        return false;
    return WriteAside(path, root.dump(2) + "\n");
}
