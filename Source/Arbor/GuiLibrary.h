// The GUI library brought up for one engine call and taken down at its end. Without a
// display only its non-window part starts, so runs that need no window (replays) work
// headless; HasWindows tells whether windows can be shown.
#pragma once

#include <wx/app.h>

// The application object of the engine inside its host.
class wxDLLApp : public wxApp {
public:
    ~wxDLLApp() override;
};

class GuiLibrary {
public:
    // interactive: errors are shown in windows (when there can be windows); otherwise
    // they are written to standard error.
    explicit GuiLibrary(bool interactive);
    ~GuiLibrary();

    GuiLibrary(const GuiLibrary&) = delete;
    GuiLibrary& operator=(const GuiLibrary&) = delete;

    bool Started() const { return started; }
    bool HasWindows() const { return windows; }

private:
    bool started = false;
    bool windows = false;
    bool redirected = false; // errors go to standard error instead of windows
    wxLog* previousTarget = nullptr;
};
