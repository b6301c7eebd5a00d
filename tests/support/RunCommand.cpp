#include "RunCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>

CommandOutcome RunCommand(const std::string& command)
{
    CommandOutcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        outcome.output = std::string("(could not start the command: ") + std::strerror(errno) + ")\n";
        return outcome;
    }
    // Read to the end: a signal that interrupts a read must not close the pipe early, which
    // would end the command with a broken pipe.
    char buffer[512];
    for (;;) {
        if (fgets(buffer, sizeof buffer, pipe) != nullptr)
            outcome.output += buffer;
        else if (ferror(pipe) && errno == EINTR)
            clearerr(pipe);
        else
            break;
    }
    const int status = pclose(pipe);
    if (status == -1)
        outcome.output += std::string("(could not learn how the command ended: ") + std::strerror(errno) + ")\n";
    else if (WIFEXITED(status))
        outcome.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.output += std::string("(ended by signal ") + std::to_string(WTERMSIG(status)) + ", "
            + strsignal(WTERMSIG(status)) + ")\n";
    return outcome;
}
