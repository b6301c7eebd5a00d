// One picture's work in a process of its own: the dozerid program run again on that picture.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

struct WorkerEnd {
    int exitStatus = -1; // when it exited; -1 when a signal ended it
    int signal = 0;      // the signal that ended it
    uint64_t peakBytes = 0;
};

class WorkerProcess {
public:
    // Starts program with arguments. Its standard input and output are empty, its standard
    // error is read here. It runs in a process group of its own, so that the terminal's Ctrl-C
    // reaches only this process, which stops its workers itself; if this process ends without
    // stopping it, the system sends it SIGTERM. Throws std::runtime_error when it cannot start.
    WorkerProcess(const std::string& program, const std::vector<std::string>& arguments);
    // A worker still running is killed and waited for.
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // The end of the pipe of its standard error, to wait on.
    int ErrorPipe() const { return errorPipe; }
    // Takes what waits on the pipe into Messages(); false once the pipe has ended.
    bool ReadMessages();
    const std::string& Messages() const { return messages; }

    void Send(int signal) const;
    // Waits for the process to end; call once its pipe has ended.
    WorkerEnd Wait();

private:
    pid_t pid = -1;
    int errorPipe = -1;
    std::string messages;
};
