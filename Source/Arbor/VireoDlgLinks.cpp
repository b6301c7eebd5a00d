// The main dialog's Help and Info buttons: the selected module's user guide beside the
// plug-in, its web page, or (with Ctrl or Alt held) the engine's About box.
#include "AboutDlg.h"
#include "Browser.h"
#include "EngineAbout.h"
#include "PIUSuites.h"
#include "VireoDlg.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace {

// The folder that holds this plug-in's file, as the host reports the file; empty when
// the host cannot tell.
wxString PluginFolder()
{
    try {
        PIPath path = nullptr;
        if (sPIPlugins->GetPath(gPluginRef, &path) != piNoErr)
            return wxEmptyString;
        char buffer[4096] = "";
        const PIErr error = sPIPath->ToPOSIX(path, buffer, sizeof buffer);
        sPIPath->Free(path);
        return error == piNoErr ? wxFileName(wxString::FromUTF8(buffer)).GetPath() : wxString();
    } catch (const SuiteUnavailable&) {
        return wxEmptyString;
    }
}

bool IsWebAddress(const wxString& address)
{
    return address.StartsWith("https://") || address.StartsWith("http://");
}

} // namespace

void VireoDlg::OnHelpClick(wxCommandEvent&)
{
    const ActionModule* module = SelectedModule();
    if (module == nullptr)
        return;
    const wxString moduleName = wxString::FromUTF8(module->name);
    const wxString folder = PluginFolder();
    wxFileName guide(wxString::FromUTF8(module->guideDocument));
    if (!folder.empty())
        guide.MakeAbsolute(folder);
    if (module->guideDocument.empty() || folder.empty() || !guide.FileExists()) {
        wxMessageBox(
            wxString::Format("The user guide of %s cannot be found: %s", moduleName, guide.GetFullPath()),
            "Norvane Dozerid", wxOK | wxICON_INFORMATION, this);
        return;
    }
    const wxString address = wxFileName::FileNameToURL(guide);
    if (!OpenInBrowser(address))
        wxMessageBox(wxString::Format("No browser could be started to show %s.", address), "Norvane Dozerid",
            wxOK | wxICON_INFORMATION, this);
}

void VireoDlg::OnInfoClick(wxCommandEvent&)
{
    if (wxGetKeyState(WXK_CONTROL) || wxGetKeyState(WXK_ALT)) {
        params->aboutImage.assign(pAbout, pAbout + aboutSize);
        params->altAboutImage.assign(pAltAbout, pAltAbout + altAboutSize);
        DoAbout(this, params);
        return;
    }
    const ActionModule* module = SelectedModule();
    if (module == nullptr)
        return;
    const wxString address = wxString::FromUTF8(module->infoAddress);
    if (!IsWebAddress(address)) {
        wxMessageBox(wxString::Format("%s names no web page of its own (\"%s\").",
                         wxString::FromUTF8(module->name), address),
            "Norvane Dozerid", wxOK | wxICON_INFORMATION, this);
        return;
    }
    if (!OpenInBrowser(address))
        wxMessageBox(wxString::Format("No browser could be started to show %s.", address), "Norvane Dozerid",
            wxOK | wxICON_INFORMATION, this);
}
