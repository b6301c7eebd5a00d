// Writing a file so that it is either complete or not there at all.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Has `write` fill a new temporary file in the target's folder (it gets the temporary file's
// path), flushes it to disk and renames it over `path`. When anything fails the temporary file
// is removed and an existing file at `path` is left as it was; the exception (from `write`, or
// a std::runtime_error saying what failed) propagates. A replaced file keeps its permissions;
// a symbolic link at `path` stays, and the file it points to is replaced. A temporary file is
// removed too when the process is stopped by SIGINT or SIGTERM while it is written.
// Where writing to `path` goes: the file a symbolic link at `path` points to (through every
// link on the way), or `path` itself.
std::string WrittenPath(const std::string& path);

// Checks, before any work is done, that a file can be put at `path`: its folder exists and may
// be written to, and no folder stands in its place. Throws FileError with `action` ("save",
// "write") naming the file and the reason.
void CheckReplaceable(const std::string& action, const std::string& path);

void ReplaceFile(const std::string& path, const std::function<void(const std::string& temporaryPath)>& write);

// The name of the file that a temporary file of ReplaceFile called `name` was to become, or ""
// when `name` is no such file's. A writer killed before it could remove its temporary file
// leaves one; whoever knows that no writer of the target is at work may remove it.
std::string ReplacedName(const std::string& name);

} // namespace platform
