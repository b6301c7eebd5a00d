/*
 * Brings the window to the front and lets pending paint events run for about 200 ms. It then has
 * the import command grab the root window, cropped to the window's screen rectangle, into path.
 * The result is true only when the command exits with status zero.
 */
#include "Screenshot.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <thread>

bool SaveScreenshot(wxWindow* window, const std::string& path)
{
    window->Raise();
    window->Refresh();
    window->Update();
    // Let the toolkit draw everything before the display is read.
    for (int round = 0; round < 10; ++round) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const wxRect area = window->GetScreenRect();
    const std::string command = "import -window root -crop " + std::to_string(area.width) + "x"
        + std::to_string(area.height) + "+" + std::to_string(area.x) + "+" + std::to_string(area.y) + " '"
        + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}
