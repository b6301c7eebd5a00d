#include "run/GuiLibrary.h"

#include "run/HeadlessLog.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>

namespace {

bool windowed = false;
bool errorsInWindows = false;

bool DisplayPresent()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

// The library's application factory: a windowed application when a display is there,
// otherwise one without windows.
wxAppConsole* wxCreateApp()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Dozerid");
    wxAppConsole* app = windowed ? static_cast<wxAppConsole*>(new wxDLLApp) : new wxAppConsole;
    wxApp::SetInstance(app);
    return app;
}

// Registers the factory when the plug-in is loaded.
const wxAppInitializer registerFactory(wxCreateApp);

bool Start()
{
    int argc = 0;
    return wxEntryStart(argc, static_cast<wxChar**>(nullptr));
}

} // namespace

wxDLLApp::~wxDLLApp() = default;

GuiLibrary::GuiLibrary(bool interactive)
{
    windowed = DisplayPresent();
    started = Start();
    if (!started && windowed) {
        // A display that cannot be opened: go on without windows.
        wxEntryCleanup();
        windowed = false;
        started = Start();
    }
    windows = started && windowed;
    errorsInWindows = started && interactive && windows;
    if (started && !errorsInWindows) {
        headless = new HeadlessLog;
        previousTarget = wxLog::SetActiveTarget(headless);
    }
}

GuiLibrary::~GuiLibrary()
{
    errorsInWindows = false;
    if (headless != nullptr)
        delete wxLog::SetActiveTarget(previousTarget);
    if (started)
        wxEntryCleanup();
}

bool GuiLibrary::ShowsErrorsInWindows()
{
    return errorsInWindows;
}

std::vector<std::string> GuiLibrary::TakeErrors()
{
    return headless != nullptr ? headless->TakeErrors() : std::vector<std::string> {};
}
