// Files being written aside, removed when the process is stopped by SIGINT or SIGTERM (Ctrl-C,
// kill) while they exist, so that a stopped save leaves nothing behind.
#pragma once

namespace platform {

// While it lives, its path is removed if the process is stopped by one of those signals; the
// process then ends by the signal as it would have. A signal that was ignored, or that someone
// else handles, is left to them. Paths longer than the system's longest are not watched.
class PartialFile {
public:
    explicit PartialFile(const char* path);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

private:
    int slot;
};

} // namespace platform
