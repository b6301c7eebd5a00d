/*
 * Writes files by creating a uniquely named hidden temporary file beside the target, letting the
 * caller fill it, flushing it to disk and renaming it over the target. The target is therefore
 * either its old contents or the whole new file. TemporaryFile removes its file if anything throws
 * before the rename. Its PartialFile removes the file if the process is stopped by SIGINT or
 * SIGTERM. WrittenPath follows symbolic links, so saving through a link replaces the file the link
 * points to. CheckReplaceable reports an unwritable destination in advance, and ReplacedName maps
 * a leftover temporary name back to its target's name.
 */
#include "ReplaceFile.h"

#include "FileError.h"
#include "PartialFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Retries happen only when the name already exists.
constexpr int kNameAttempts = 100;
// A temporary file is named ".<target>.partial-<8 hex digits>", hidden beside its target.
constexpr std::string_view kTemporaryMark = ".partial-";
// Matches the "%0*x" width and the hex check in ReplacedName.
constexpr std::size_t kSuffixDigits = 8;

[[noreturn]] void Fail(const char* what, int error)
{
    throw std::runtime_error(std::string(what) + ": " + SystemReason(error));
}

// A temporary file: created exclusively (never an existing file or link), removed unless kept.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
        // The file is made in the target's own folder, because rename cannot move a file between
        // file systems.
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
        std::random_device random;
        int error = 0;
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            char suffix[16];
            // Zero-padded to 8 hex digits, so 0x3f becomes "0000003f".
            std::snprintf(suffix, sizeof suffix, "%0*x", static_cast<int>(kSuffixDigits), static_cast<unsigned>(random()));
            std::string name = ".";
            name.append(target.filename().string()).append(kTemporaryMark).append(suffix);
            path = (folder / name).string();
            // O_EXCL refuses any existing name, including a symbolic link. The mode 0666 is
            // narrowed by the umask, and O_CLOEXEC keeps the descriptor from child processes.
            descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (descriptor >= 0) {
                // Watched only once created, so a signal never unlinks a file someone else made.
                watch.emplace(path.c_str());
                return;
            }
            error = errno;
            // Any error other than a name clash ends the search. After 100 clashes the loop falls
            // through to Fail with EEXIST.
            if (error != EEXIST)
                break;
        }
        if (error == ENOENT || error == ENOTDIR)
            throw std::runtime_error("the folder \"" + folder.string() + "\" does not exist");
        Fail(("cannot create a file in folder \"" + folder.string() + "\"").c_str(), error);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (descriptor >= 0)
            close(descriptor);
        if (!kept)
            unlink(path.c_str());
    }

    // Copies the permission bits, including setuid, setgid and sticky, of an existing regular
    // file. A new target keeps 0666 narrowed by the umask.
    void KeepPermissionsOf(const std::string& target) const
    {
        struct stat existing;
        if (stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
            fchmod(descriptor, existing.st_mode & 07777);
    }

    // Flushes what was written under the temporary path to disk and renames it to `target`.
    void RenameTo(const std::string& target)
    {
        // The data must reach the disk before the name points to it; otherwise a crash could leave
        // the target empty.
        if (fsync(descriptor) != 0)
            Fail("cannot flush the file to disk", errno);
        if (rename(path.c_str(), target.c_str()) != 0)
            Fail("cannot put the file in place", errno);
        // After the rename the temporary path names nothing, and kept stops the destructor from
        // unlinking it.
        kept = true;
    }

    // Public so that ReplaceFile can hand it to the write callback.
    std::string path;

private:
    int descriptor = -1;
    bool kept = false;
    // Declared last, so that it is given up only after the destructor has removed the file.
    std::optional<PartialFile> watch;
};


} // namespace

std::string WrittenPath(const std::string& path)
{
    constexpr int kMostLinks = 40; // as the system follows them
    std::filesystem::path target(path);
    std::error_code error;
    // A path that does not exist is not a link, so a new file's path comes back unchanged. A chain
    // of more than 40 links, or a link that cannot be read, stops where it is.
    for (int link = 0; link < kMostLinks && std::filesystem::is_symlink(target, error); ++link) {
        const std::filesystem::path pointee = std::filesystem::read_symlink(target, error);
        if (error)
            break;
        // A relative link is taken from the link's own folder: docs/a.ora pointing to ../b.ora
        // gives docs/../b.ora.
        target = pointee.is_absolute() ? pointee : target.parent_path() / pointee;
    }
    return target.string();
}

void CheckReplaceable(const std::string& action, const std::string& path)
{
    const std::filesystem::path target(WrittenPath(path));
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw FileError(action, path, "the folder \"" + folder.string() + "\" does not exist");
    if (std::filesystem::is_directory(target, error))
        throw FileError(action, path, "it is a folder");
    // Creating the temporary file and renaming it need both write and search permission on the
    // folder.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        const int reason = errno;
        throw FileError(action, path,
            reason == EROFS ? "the folder is on a read-only file system"
                            : "the folder \"" + folder.string() + "\" cannot be written to (" + SystemReason(reason) + ")");
    }
}

std::string ReplacedName(const std::string& name)
{
    // The position where ".partial-" would begin, 17 characters from the end; std::min keeps short
    // names from wrapping.
    const std::size_t mark = name.size() - std::min(name.size(), kTemporaryMark.size() + kSuffixDigits);
    // Needs the leading dot and at least one character of target name. For example,
    // ".a.partial-12345678" gives a mark of 2 and yields "a".
    if (mark < 2 || name[0] != '.' || name.compare(mark, kTemporaryMark.size(), kTemporaryMark) != 0)
        return "";
    // The last 8 characters must all be hex digits, or the name was not made by TemporaryFile.
    for (std::size_t i = mark + kTemporaryMark.size(); i < name.size(); ++i) {
        if (std::isxdigit(static_cast<unsigned char>(name[i])) == 0)
            return "";
    }
    return name.substr(1, mark - 1);
}

void ReplaceFile(const std::string& path, const std::function<void(const std::string& temporaryPath)>& write)
{
    // Rejects paths ending in a separator, such as "pictures/".
    if (!std::filesystem::path(path).has_filename())
        throw std::runtime_error("the path does not name a file");
    const std::string target = WrittenPath(path);
    TemporaryFile temporary(target);
    // Permissions are copied before writing, while the target still holds its old mode.
    temporary.KeepPermissionsOf(target);
    // If write throws, the temporary file's destructor removes it and the target is left
    // untouched.
    write(temporary.path);
    temporary.RenameTo(target);
}

} // namespace platform
