// The process environment as the dialog tests need it: whether there is a display, and
// variables set for one test and restored after it.
#pragma once

#include <optional>
#include <string>

// The display's name; empty when there is none.
std::string DisplayName();

// Sets a variable for its lifetime, then restores the value it had (or its absence).
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::string& value);
    ~EnvironmentVariable();
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* name;
    std::optional<std::string> saved;
};

// Why a dialog test skips without a display.
constexpr const char* kNoDisplay
    = "no display: the dialog tests need one (scripts/test.sh runs them under xvfb-run)";
