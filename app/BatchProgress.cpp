/*
 * Counts a batch's pictures and the pace of this run's workers, and shows them as an in-place bar
 * on standard output or as one line per picture. Finished follows each worker and keeps the count,
 * the rate and the bar current. Close clears the bar before other output, and PrintSummary then
 * reports the whole list.
 */
#include "BatchProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int kNarrowestBar = 10;
constexpr int kDefaultColumns = 80;
constexpr const char* kClearLine = "\r\033[K";

int TerminalColumns()
{
    winsize size {};
    // When standard output is not a terminal, or it reports zero columns, 80 columns are assumed.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return kDefaultColumns;
}

std::string DurationText(double seconds)
{
    // The value is rounded to whole seconds: 130 gives "2 min 10 s", and 3725 gives "1 h 2 min"
    // with the seconds dropped.
    const long whole = std::lround(seconds);
    if (whole < 60)
        return std::to_string(whole) + " s";
    if (whole < 3600)
        return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
    return std::to_string(whole / 3600) + " h " + std::to_string(whole % 3600 / 60) + " min";
}

std::string FixedText(double value, int decimals)
{
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(decimals);
    text << value;
    return text.str();
}

// Standard error's lines without the program's name in front, each indented.
std::string Indented(const std::string& messages)
{
    std::istringstream lines(messages);
    std::string text;
    for (std::string line; std::getline(lines, line);) {
        // Nine characters is the length of "dozerid: ", the prefix a worker's messages carry.
        if (line.starts_with("dozerid: "))
            line.erase(0, 9);
        text += "  " + line + "\n";
    }
    return text;
}

} // namespace

// done starts at skipped, so pictures written before already count on the bar.
BatchProgress::BatchProgress(std::size_t total, std::size_t skipped, bool terminal)
    : total(total)
    , done(skipped)
    , terminal(terminal)
{
}

void BatchProgress::Started()
{
    // Only the first call sets start, so later workers starting do not reset the rate.
    if (!started)
        start = std::chrono::steady_clock::now();
    started = true;
}

std::string BatchProgress::RateText() const
{
    const double minutes
        = started ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60 : 0;
    if (finished == 0 || minutes <= 0)
        return "";
    // The rate uses only this run's finished pictures, but the time left uses every remaining one.
    // Example: 5 finished in 2 minutes gives 2.5 a minute, and 20 left give 480 s, shown as "8 min
    // 0 s".
    const double rate = static_cast<double>(finished) / minutes;
    return FixedText(rate, rate < 10 ? 1 : 0) + " pictures a minute, about "
        + DurationText(static_cast<double>(total - done) / rate * 60) + " left";
}

std::string BatchProgress::BarText() const
{
    std::string text = " ";
    text.append(std::to_string(done)).append("/").append(std::to_string(total));
    if (const std::string rate = RateText(); !rate.empty())
        text.append(", ").append(rate);
    return text;
}

void BatchProgress::Redraw()
{
    if (!terminal)
        return;
    const std::string text = BarText();
    // Two columns stay free for the "^C" a terminal echoes.
    const int width = std::max(kNarrowestBar, TerminalColumns() - static_cast<int>(text.size()) - 5);
    // Example: a 45-column bar with 12 of 40 done fills 13 columns, and with no pictures at all
    // the bar is full.
    const auto filled = total == 0 ? width : static_cast<int>(static_cast<double>(width) * done / total);
    std::cout << kClearLine << "[" << std::string(filled, '#') << std::string(width - filled, '-') << "]" << text
              << std::flush;
    drawn = true;
}

void BatchProgress::Close()
{
    if (drawn)
        std::cout << kClearLine << std::flush;
    drawn = false;
}

void BatchProgress::Finished(
    const std::string& input, const std::string& target, const PictureResult& result, double seconds)
{
    ++done;
    ++finished;
    // The bar is cleared before the worker's messages so they start on a clean line, and it is
    // redrawn after them.
    Close();
    if (!terminal) {
        std::cout << "dozerid: [" << done << "/" << total << "] " << input << " -> " << target << ": "
                  << (result.outcome == PictureOutcome::Written ? "written in " + FixedText(seconds, 1) + " s"
                                                                : "failed")
                  << " (" << RateText() << ")" << std::endl;
    }
    std::cerr << result.messages << std::flush;
    Redraw();
}

void PrintSummary(const std::vector<std::string>& inputs, const std::vector<PictureResult>& results, bool stopped)
{
    // The array is indexed by the outcome's enum value, NotDone 0 through Failed 3.
    std::size_t counts[4] = {};
    for (const PictureResult& result : results)
        ++counts[static_cast<int>(result.outcome)];
    std::cout << "dozerid: " << (stopped ? "stopped: " : "") << counts[static_cast<int>(PictureOutcome::Written)]
              << " written, " << counts[static_cast<int>(PictureOutcome::Skipped)] << " skipped (written before), "
              << counts[static_cast<int>(PictureOutcome::Failed)] << " failed";
    if (counts[static_cast<int>(PictureOutcome::NotDone)] > 0)
        std::cout << ", " << counts[static_cast<int>(PictureOutcome::NotDone)]
                  << " not done (the same command again does what is left)";
    std::cout << "\n";
    // inputs and results are matched by position, so both must list the pictures in the same
    // order.
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i].outcome == PictureOutcome::Failed)
            std::cout << "dozerid: failed: " << inputs[i] << "\n" << Indented(results[i].messages);
    }
    std::cout << std::flush;
}
