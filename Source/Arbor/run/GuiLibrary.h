// The GUI library brought up for one engine call and taken down at its end. Without a
// display only its non-window part starts, so runs that need no window (replays) work
// headless; HasWindows tells whether windows can be shown.
#pragma once

#include <wx/app.h>

#include <string>
#include <vector>

class HeadlessLog;

// The application object of the engine inside its host.
class wxDLLApp : public wxApp {
public:
    ~wxDLLApp() override;
};

class GuiLibrary {
public:
    // interactive: errors are shown in windows (when there can be windows); otherwise
    // they are kept for the host or written to standard error (HeadlessLog).
    explicit GuiLibrary(bool interactive);
    ~GuiLibrary();

    GuiLibrary(const GuiLibrary&) = delete;
    GuiLibrary& operator=(const GuiLibrary&) = delete;

    bool Started() const { return started; }
    bool HasWindows() const { return windows; }
    // The error lines logged while errors cannot be shown in windows (see HeadlessLog).
    std::vector<std::string> TakeErrors();
    // Whether the running call shows its errors in windows: an interactive call with a display.
    static bool ShowsErrorsInWindows();

private:
    bool started = false;
    bool windows = false;
    HeadlessLog* headless = nullptr; // the log target while errors cannot be shown in windows
    wxLog* previousTarget = nullptr;
};
