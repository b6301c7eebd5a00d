// When a plug-in brings the process down, say which plug-in was playing which event
// before the crash takes its normal course.
#pragma once

#include <string>

namespace platform {

void InstallCrashReport();

// Marks the plug-in and event being played for the crash report while it lives.
class PlayingScope {
public:
    PlayingScope(const std::string& plugin, const std::string& event);
    ~PlayingScope();

    PlayingScope(const PlayingScope&) = delete;
    PlayingScope& operator=(const PlayingScope&) = delete;

private:
    std::string previous;
};

} // namespace platform
