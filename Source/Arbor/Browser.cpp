/*
 * Opens addresses through an opener that tests installed, when one is set, and otherwise through
 * the system's default browser.
 */
#include "Browser.h"

#include <wx/utils.h>

namespace {

std::function<bool(const wxString&)>& TestOpener()
{
    static std::function<bool(const wxString&)> opener;
    return opener;
}

} // namespace

bool OpenInBrowser(const wxString& address)
{
    if (TestOpener())
        return TestOpener()(address);
    return wxLaunchDefaultBrowser(address);
}

void SetBrowserForTesting(std::function<bool(const wxString& address)> opener)
{
    TestOpener() = std::move(opener);
}
