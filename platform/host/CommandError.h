// How a platform command or query fails: an error code and a message for the caller's
// result descriptor.
#pragma once

#include "PIGeneral.h"

#include <stdexcept>
#include <string>

namespace platform {

class CommandError : public std::runtime_error {
public:
    CommandError(PIErr code, const std::string& message)
        : std::runtime_error(message)
        , code(code)
    {
    }
    PIErr code;
};

} // namespace platform
