/*
 * Reads DISPLAY for the display's name, and has EnvironmentVariable set a variable with setenv
 * when made and restore it when destroyed; a variable that was unset is removed again.
 */
#include "TestEnvironment.h"

#include <cstdlib>

std::string DisplayName()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "";
}

EnvironmentVariable::EnvironmentVariable(const char* name, const std::string& value)
    : name(name)
{
    if (const char* old = std::getenv(name))
        saved = old;
    setenv(name, value.c_str(), 1);
}

EnvironmentVariable::~EnvironmentVariable()
{
    if (saved)
        setenv(name, saved->c_str(), 1);
    else
        unsetenv(name);
}
