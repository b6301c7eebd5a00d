// Pictures of windows as the display shows them, for looking at the dialogs' layout.
#pragma once

#include <wx/window.h>

#include <string>

// Saves what the display shows of window (top-level) as a PNG file; false on failure.
bool SaveScreenshot(wxWindow* window, const std::string& path);
