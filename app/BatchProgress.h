// What a batch shows while it runs and when it ends: a progress bar on a terminal (pictures
// done of all, pictures a minute, time left), a plain line per picture otherwise, and the
// summary.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

enum class PictureOutcome { NotDone, Written, Skipped, Failed };

struct PictureResult {
    PictureOutcome outcome = PictureOutcome::NotDone;
    std::string messages; // what its worker said on standard error
};

class BatchProgress {
public:
    // total pictures in this run, of which `skipped` were written before. With `terminal` the
    // bar is drawn on standard output and redrawn in place.
    BatchProgress(std::size_t total, std::size_t skipped, bool terminal);

    // The first worker started: the rate counts from here.
    void Started();
    // A picture's worker ended; what it said goes to standard error.
    void Finished(const std::string& input, const std::string& target, const PictureResult& result, double seconds);
    // Redraws the bar with the time left as it now stands.
    void Redraw();
    // Takes the bar away so that the summary can follow.
    void Close();

private:
    // "8.3 pictures a minute, about 2 min 10 s left"; empty before the first picture ends.
    std::string RateText() const;
    std::string BarText() const;

    std::size_t total;
    std::size_t done;
    std::size_t finished = 0; // by workers of this run
    bool terminal;
    bool drawn = false;
    std::chrono::steady_clock::time_point start;
    bool started = false;
};

// The summary after a batch, on standard output: how many were written, skipped, failed and
// not done; then each failed picture with what its worker said, in the order of the list.
// `stopped` when the run was stopped before the end.
void PrintSummary(const std::vector<std::string>& inputs, const std::vector<PictureResult>& results, bool stopped);
