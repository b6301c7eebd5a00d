/*
 * Runs a program as a child process, collects what it writes to standard error and reaps it when
 * it ends. The constructor builds a null-terminated argv, opens a close-on-exec pipe and
 * /dev/null, and blocks the stopping signals across fork. The child then sets up its process
 * group, death signal, signals and standard streams before exec. The caller reads the pipe with
 * ReadMessages until it returns false, then calls Wait for the exit status and peak memory. Send
 * and the destructor act only while pid is positive.
 */
#include "WorkerProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kStoppingSignals[] = {SIGINT, SIGTERM, SIGHUP};

[[noreturn]] void StartFailed(const char* what)
{
    throw std::runtime_error(std::string("cannot start a worker: ") + what + ": " + std::strerror(errno));
}

// In the new process, between fork and exec: only calls that are safe there.
[[noreturn]] void BecomeWorker(
    const char* program, char* const* argv, int errorWrite, int empty, pid_t parent, const sigset_t& mask)
{
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no death signal would ever come, so the child
    // gives up.
    if (getppid() != parent)
        _exit(127);
    for (const int signal : kStoppingSignals)
        ::signal(signal, SIG_DFL);
    // Restores the mask the parent had before blocking, so the new program starts with it.
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    dup2(empty, STDIN_FILENO);
    dup2(empty, STDOUT_FILENO);
    dup2(errorWrite, STDERR_FILENO);
    execv(program, argv);
    constexpr char kFailed[] = "dozerid: the worker program could not be started\n";
    // Reaches the caller through the pipe, since standard error is its write end by now.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kFailed, sizeof kFailed - 1);
    _exit(127);
}

} // namespace

WorkerProcess::WorkerProcess(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The argv pointers point into words, which must outlive the fork.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    // dup2 does not copy close-on-exec, so only the worker's own standard error stays open after
    // exec.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        StartFailed("pipe");
    const int empty = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (empty < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        StartFailed("/dev/null");
    }
    // The stopping signals wait until the new process has put this process's handlers away.
    sigset_t stopping;
    sigset_t previous;
    sigemptyset(&stopping);
    for (const int signal : kStoppingSignals)
        sigaddset(&stopping, signal);
    sigprocmask(SIG_BLOCK, &stopping, &previous);
    const pid_t parent = getpid();
    pid = fork();
    if (pid == 0)
        BecomeWorker(program.c_str(), argv.data(), pipeEnds[1], empty, parent, previous);
    // Kept before sigprocmask and close can overwrite errno.
    const int forkError = errno;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    // The read end only sees end of file once this copy of the write end is closed.
    close(pipeEnds[1]);
    close(empty);
    if (pid < 0) {
        close(pipeEnds[0]);
        errno = forkError;
        StartFailed("fork");
    }
    errorPipe = pipeEnds[0];
}

WorkerProcess::~WorkerProcess()
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (errorPipe >= 0)
        close(errorPipe);
}

bool WorkerProcess::ReadMessages()
{
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(errorPipe, buffer, sizeof buffer);
        if (count > 0) {
            messages.append(buffer, static_cast<std::size_t>(count));
            return true;
        }
        if (count < 0 && errno == EINTR)
            continue;
        return false;
    }
}

void WorkerProcess::Send(int signal) const
{
    if (pid > 0)
        kill(pid, signal);
}

WorkerEnd WorkerProcess::Wait()
{
    WorkerEnd end;
    int status = 0;
    rusage usage {};
    pid_t waited = -1;
    do {
        waited = wait4(pid, &status, 0, &usage);
    } while (waited < 0 && errno == EINTR);
    // Cleared so that Send and the destructor leave a reaped pid alone.
    pid = -1;
    if (waited < 0)
        return end;
    if (WIFEXITED(status))
        end.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        end.signal = WTERMSIG(status);
    // ru_maxrss is in kilobytes on Linux: 65536 gives 64 MiB.
    end.peakBytes = static_cast<uint64_t>(usage.ru_maxrss) * 1024;
    return end;
}
