/*
 * Turns SIGINT, SIGTERM and SIGHUP into bytes written to a pipe, so a poll() loop wakes for them
 * and the handler itself does almost nothing. The constructor makes the pipe and installs the
 * handler for each signal that was not ignored, saving the earlier actions. The destructor puts
 * those actions back and closes the pipe. Take reads one waiting signal; EndBySignal ends the
 * process with it.
 */
#include "StopSignals.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr int kStoppingSignals[] = {SIGINT, SIGTERM, SIGHUP};

int signalPipe[2] = {-1, -1};
struct sigaction previous[std::size(kStoppingSignals)];

// Runs inside a signal handler, so it only calls write and restores errno for the interrupted
// code. The write end is non-blocking, so a full pipe drops the byte instead of hanging the
// handler.
void NoteSignal(int signal)
{
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals()
{
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot make a pipe for signals");
    for (std::size_t i = 0; i < std::size(kStoppingSignals); ++i) {
        sigaction(kStoppingSignals[i], nullptr, &previous[i]);
        if (previous[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction handler {};
        handler.sa_handler = NoteSignal;
        sigemptyset(&handler.sa_mask);
        // SA_RESTART lets interrupted system calls resume instead of failing with EINTR.
        handler.sa_flags = SA_RESTART;
        sigaction(kStoppingSignals[i], &handler, nullptr);
    }
}

StopSignals::~StopSignals()
{
    for (std::size_t i = 0; i < std::size(kStoppingSignals); ++i)
        sigaction(kStoppingSignals[i], &previous[i], nullptr);
    close(signalPipe[0]);
    close(signalPipe[1]);
}

int StopSignals::Pipe() const
{
    return signalPipe[0];
}

int StopSignals::Take()
{
    unsigned char byte = 0;
    // The read end is non-blocking, so an empty pipe returns at once and gives 0.
    return read(signalPipe[0], &byte, 1) == 1 ? byte : 0;
}

void EndBySignal(int signal)
{
    // The default action is restored and the signal unblocked before raise, so it acts as if never
    // caught. _Exit with 128 + signal, the shell's status for a signal, covers a default action
    // that does not end the process.
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    std::_Exit(128 + signal);
}
