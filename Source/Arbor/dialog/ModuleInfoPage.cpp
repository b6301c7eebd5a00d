/*
 * Writes an HTML page giving a module's plug-in file, user guide and web address into a new
 * private temporary folder. It returns the page's path, or, when that fails, an empty string with
 * the reason stored through problem.
 */
#include "dialog/ModuleInfoPage.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Covers the characters that matter in element text and in double-quoted attribute values.
wxString Escaped(const wxString& text)
{
    wxString escaped;
    for (const wxUniChar c : text) {
        switch (c.GetValue()) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

// A table row: the label, and the text or "(none)".
wxString Row(const char* label, const wxString& html)
{
    // The label goes in unescaped; the caller must escape html.
    return wxString::Format("<tr><th>%s</th><td>%s</td></tr>\n", label, html.empty() ? "(none)" : html);
}

wxString PageText(const ModuleInfo& module)
{
    // The guide becomes a link to its file URL, and the URL is escaped as well because it sits
    // inside an attribute.
    const wxString guide = module.guideFile.empty()
        ? wxString()
        : "<a href=\"" + Escaped(wxFileName::FileNameToURL(wxFileName(module.guideFile))) + "\">"
            + Escaped(module.guideFile) + "</a>";
    const wxString web = module.webAddress.empty()
        ? wxString()
        : Escaped(module.webAddress) + " (on the internet; it may not be reachable)";
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + Escaped(module.name)
        + "</title></head>\n<body><h1>" + Escaped(module.name) + "</h1>\n<table>\n"
        + Row("Plug-in file", Escaped(module.pluginFile)) + Row("User guide", guide) + Row("Web page", web)
        + "</table>\n<p>The engine's About box opens with Ctrl or Alt held on the Info button.</p>\n"
          "</body></html>\n";
}

} // namespace

wxString WriteModuleInfoPage(const ModuleInfo& module, wxString* problem)
{
    // A folder of its own, which no other user can have prepared.
    std::string folder = (wxFileName::GetTempDir() + "/dozerid-info-XXXXXX").utf8_string();
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder with owner-only access,
    // so the string's buffer must be writable.
    if (mkdtemp(folder.data()) == nullptr) {
        *problem = wxString::Format("no folder for it could be made in %s: %s", wxFileName::GetTempDir(),
            wxString::FromUTF8(std::strerror(errno)));
        return wxEmptyString;
    }
    wxString name = module.name;
    // Keeps the name a single file inside the folder: "A/B" becomes "A-B.html".
    name.Replace("/", "-");
    const wxString path = wxString::FromUTF8(folder) + "/" + name + ".html";
    const wxLogNull quiet; // the reason is handed back instead
    wxFFile file(path, "w");
    // Close is checked too, because buffered data can fail to reach the file only when it is
    // closed; the page is written as UTF-8, as its meta tag states.
    if (!file.IsOpened() || !file.Write(PageText(module), wxConvUTF8) || !file.Close()) {
        *problem = "it could not be written to " + path;
        return wxEmptyString;
    }
    return path;
}
