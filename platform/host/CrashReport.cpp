/*
 * Installs one handler for fatal signals that writes a prepared line to standard error, then puts
 * back the handler that was there before and raises the signal again, so the crash continues as it
 * would have. PlayingScope sets that line for its lifetime and restores the earlier line when it
 * ends, so nested plays report the innermost play and unwind in order. The line is prepared ahead
 * of time so the handler only has to write it out.
 */
#include "CrashReport.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Indexed like kSignals: entry i holds the action that was installed for kSignals[i].
struct sigaction previousActions[std::size(kSignals)];

// The report line, ready to be written from the signal handler.
char report[512];

void OnCrash(int signal)
{
    if (report[0] != '\0') {
        const ssize_t written = write(STDERR_FILENO, report, std::strlen(report));
        (void)written;
    }
    // Hand the signal to whoever handled it before (the default action, or a sanitizer).
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] == signal)
            sigaction(signal, &previousActions[i], nullptr);
    }
    raise(signal);
}

void SetReport(const std::string& text)
{
    // Longer text is cut to 511 characters so the terminating zero always fits.
    const std::size_t length = std::min(text.size(), sizeof report - 1);
    std::memcpy(report, text.data(), length);
    report[length] = '\0';
}

} // namespace

void InstallCrashReport()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    struct sigaction action = {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &previousActions[i]);
}

PlayingScope::PlayingScope(const std::string& plugin, const std::string& event)
    : previous(report)
{
    SetReport("dozerid: the plug-in \"" + plugin + "\" crashed while playing \"" + event
        + "\"; this is a fault of the platform or the plug-in, please report it\n");
}

PlayingScope::~PlayingScope()
{
    SetReport(previous);
}

} // namespace platform
