/*
 * Opens a local file's URL in a browser, either through an opener a test installed or, once a
 * browser seems present, through the desktop's default.
 */
#include "dialog/Browser.h"

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

namespace {

std::function<bool(const wxString&)>& TestOpener()
{
    // One opener per process, empty until a test sets one.
    static std::function<bool(const wxString&)> opener;
    return opener;
}

bool OnPath(const wxString& program)
{
    wxString path;
    wxGetEnv("PATH", &path);
    // An empty PATH yields no folders, so nothing is found.
    wxStringTokenizer folders(path, ":");
    while (folders.HasMoreTokens()) {
        if (wxFileName::IsFileExecutable(folders.GetNextToken() + "/" + program))
            return true;
    }
    return false;
}

// Whether something can show a web page: a program the BROWSER variable names, the
// desktop's choice for HTML, or a browser of the usual names.
bool BrowserFound()
{
    wxString named;
    if (wxGetEnv("BROWSER", &named)) {
        wxStringTokenizer programs(named, ":");
        while (programs.HasMoreTokens()) {
            // Only the command's name, before any arguments, is looked for on PATH: "firefox %s"
            // checks for firefox.
            if (OnPath(programs.GetNextToken().BeforeFirst(' ')))
                return true;
        }
    }
    if (OnPath("xdg-mime")) {
        // The query's own failures are not logged; only its exit code and output count.
        const wxLogNull quiet;
        wxArrayString output;
        wxArrayString errors;
        // An exit code of 0 and a non-blank first line mean the desktop has a handler registered
        // for HTML.
        if (wxExecute("xdg-mime query default text/html", output, errors, wxEXEC_SYNC | wxEXEC_NOEVENTS) == 0
            && !output.empty() && !output[0].Trim().empty())
            return true;
    }
    for (const char* browser : {"x-www-browser", "firefox", "firefox-esr", "chromium", "google-chrome",
             "epiphany-browser", "konqueror", "falkon"}) {
        if (OnPath(browser))
            return true;
    }
    return false;
}

} // namespace

bool OpenInBrowser(const wxString& path)
{
    if (!wxFileName::FileExists(path))
        return false;
    const wxString address = wxFileName::FileNameToURL(wxFileName(path));
    // A test opener replaces the whole browser search, not just the launch.
    if (TestOpener())
        return TestOpener()(address);
    return BrowserFound() && wxLaunchDefaultBrowser(address);
}

void SetBrowserForTesting(std::function<bool(const wxString& address)> opener)
{
    TestOpener() = std::move(opener);
}
