// Ctrl-C, SIGTERM and SIGHUP taken as a request to stop, for a loop that waits with poll().
#pragma once

// While it lives, the stopping signals are caught and wait on Pipe() to be taken; the process
// is not stopped by them. Signals that were ignored when it was made stay ignored, as a shell
// ignores them for a job in the background.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Readable when a signal came.
    int Pipe() const;
    // The signal that came, or 0 when none waits.
    int Take();
};

// Ends the process by `signal` as if it had never been caught, so that whoever started it
// (a shell, a batch scheduler) sees how it ended.
[[noreturn]] void EndBySignal(int signal);
