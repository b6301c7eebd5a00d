// The dozerid program run as a child process: the engine and its GUI toolkit never share
// GIMP's plug-in process.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace gimpplugin {

struct EngineOutcome {
    bool exited = false; // false: the program could not start or was killed
    int status = -1; // its exit status
    int signal = 0; // the signal that ended it, if one did
    std::string output; // standard output
    std::string errors; // standard error, or why the program could not start
};

// Runs the program with its arguments and waits for it, calling whileWaiting every tenth of a
// second and onLine with each line of its standard output (without the newline) as it comes.
// The child is ended with the plug-in should GIMP end the plug-in first.
EngineOutcome RunEngine(const std::vector<std::string>& arguments, const std::function<void()>& whileWaiting,
    const std::function<void(const std::string&)>& onLine);

} // namespace gimpplugin
