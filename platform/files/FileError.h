// The error of a file that could not be opened or saved: names the file and the reason.
#pragma once

#include <cerrno>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

namespace platform {

class FileError : public std::runtime_error {
public:
    // "cannot <action> "<path>": <reason>"
    FileError(const std::string& action, const std::string& path, const std::string& reason)
        : std::runtime_error("cannot " + action + " \"" + path + "\": " + reason)
        , path(path)
        , reason(reason)
    {
    }

    const std::string path;
    const std::string reason;
};

// What a system error number means to someone opening or saving a file.
inline std::string SystemReason(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return "no such file or folder";
    case EACCES:
    case EPERM: return "permission denied";
    default: return std::strerror(error);
    }
}

// Runs `work`, turning any other exception it throws into a FileError for `path`.
template <class Work>
decltype(auto) WithFileError(const std::string& action, const std::string& path, Work&& work)
{
    try {
        return work();
    } catch (const FileError&) {
        throw;
    } catch (const std::exception& error) {
        throw FileError(action, path, error.what());
    }
}

} // namespace platform
