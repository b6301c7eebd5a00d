// Opening an address in the user's default browser, replaceable by tests so that no
// browser starts while they run.
#pragma once

#include <wx/string.h>

#include <functional>

// Opens address; false when no browser could be started.
bool OpenInBrowser(const wxString& address);

// Tests put their own opener in place; an empty one restores the default browser.
void SetBrowserForTesting(std::function<bool(const wxString& address)> opener);
