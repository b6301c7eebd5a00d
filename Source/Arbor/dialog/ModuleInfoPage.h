// The page the main dialog's Info button shows: what the engine knows of a module (its name,
// its plug-in file, its user guide and its web address), written as a local HTML file so that
// it opens without a network.
#pragma once

#include <wx/string.h>

struct ModuleInfo {
    wxString name;
    wxString pluginFile; // empty when the host cannot tell
    wxString guideFile; // empty when the module names none or it is missing
    wxString webAddress; // as the module names it; may be empty
};

// Writes the page into a new private folder under the temporary folder; the page's path, or
// an empty string (with the reason in *problem) when it cannot be written.
wxString WriteModuleInfoPage(const ModuleInfo& module, wxString* problem);
