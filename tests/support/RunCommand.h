// Runs a program as a person would from a shell, for tests of whole commands.
#pragma once

#include <string>

struct CommandOutcome {
    int status = -1;    // the exit status; -1 when the program did not exit normally
    std::string output; // standard output and standard error together
};

// Runs command with sh -c, standard error joined to standard output.
CommandOutcome RunCommand(const std::string& command);
