// The warnings the image library prints while it reads or writes a file (a libpng complaint
// about a profile chunk, say), caught instead of going to standard error as they come, so
// that the caller can show each one once, naming the file.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Receives one warning about a file; the text does not name the file.
using FileWarnings = std::function<void(const std::string& warning)>;

// While it lives, the library's warnings are collected; at its end each distinct text goes
// to `warn`, in the order first seen. With no `warn` the warnings go out as before.
class LibraryWarnings {
public:
    explicit LibraryWarnings(FileWarnings warn);
    ~LibraryWarnings();

    LibraryWarnings(const LibraryWarnings&) = delete;
    LibraryWarnings& operator=(const LibraryWarnings&) = delete;

private:
    FileWarnings warn;
    unsigned handler = 0;
};

} // namespace platform
