// The metadata library set up once for the process, and its messages caught per thread.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Initialises the metadata library (thread-safe XMP parsing) once; safe to call from any thread.
void EnsureExiv2();

// While it lives, what the metadata library reports on this thread (damaged entries, blocks it
// cannot decode) is collected here instead of going to standard error.
class Exiv2Messages {
public:
    Exiv2Messages();
    ~Exiv2Messages();
    Exiv2Messages(const Exiv2Messages&) = delete;
    Exiv2Messages& operator=(const Exiv2Messages&) = delete;

    const std::vector<std::string>& Texts() const { return texts; }

private:
    friend void CollectExiv2Message(int level, const char* text);
    std::vector<std::string> texts;
    Exiv2Messages* outer;
};

} // namespace platform
