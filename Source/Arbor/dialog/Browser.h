// Opening a local page in the user's web browser, replaceable by tests so that no browser
// starts while they run.
#pragma once

#include <wx/string.h>

#include <functional>

// Opens the local file at path in a browser; false when the file is not there or no browser
// can be found to show it (starting one is only tried once one is found: the desktop's
// opener reports success as soon as it starts, whether it finds a browser or not).
bool OpenInBrowser(const wxString& path);

// Tests put their own opener in place (given the file's address); an empty one restores the
// default browser.
void SetBrowserForTesting(std::function<bool(const wxString& address)> opener);
