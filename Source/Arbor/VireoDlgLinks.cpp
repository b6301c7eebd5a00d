// The main dialog's Help and Info buttons: the selected module's user guide beside the
// plug-in, a local page of what the engine knows of the module, or (with Ctrl or Alt held)
// the engine's About box. What cannot be shown is said, with the file's path.
#include "AboutDlg.h"
#include "AboutDlgPictures.h"
#include "PIUSuites.h"
#include "VireoDlg.h"
#include "dialog/Browser.h"
#include "dialog/ModuleInfoPage.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace {

const char* const kCaption = "Norvane Dozerid";

// This plug-in's file, as the host reports it; empty when the host cannot tell.
wxString PluginFile()
{
    try {
        PIPath path = nullptr;
        if (sPIPlugins->GetPath(gPluginRef, &path) != piNoErr)
            return wxEmptyString;
        char buffer[4096] = "";
        const PIErr error = sPIPath->ToPOSIX(path, buffer, sizeof buffer);
        sPIPath->Free(path);
        return error == piNoErr ? wxString::FromUTF8(buffer) : wxString();
    } catch (const SuiteUnavailable&) {
        return wxEmptyString;
    }
}

// The module's user guide beside the plug-in, whether it is there or not; empty when the
// module names none or the plug-in's folder is unknown.
wxString GuidePath(const ActionModule& module)
{
    const wxString plugin = PluginFile();
    if (module.guideDocument.empty() || plugin.empty())
        return wxEmptyString;
    wxFileName guide(wxString::FromUTF8(module.guideDocument));
    guide.MakeAbsolute(wxFileName(plugin).GetPath());
    return guide.GetFullPath();
}

} // namespace

void VireoDlg::OnHelpClick(wxCommandEvent&)
{
    const ActionModule* module = SelectedModule();
    if (module == nullptr)
        return;
    const wxString moduleName = wxString::FromUTF8(module->name);
    const wxString guide = GuidePath(*module);
    if (guide.empty() || !wxFileName::FileExists(guide)) {
        wxMessageBox(wxString::Format("The user guide of %s cannot be found: %s", moduleName,
                         guide.empty() ? wxString::FromUTF8(module->guideDocument) : guide),
            kCaption, wxOK | wxICON_INFORMATION, this);
        return;
    }
    if (!OpenInBrowser(guide))
        wxMessageBox(wxString::Format("No web browser was found to show the user guide of %s. It is at %s",
                         moduleName, guide),
            kCaption, wxOK | wxICON_INFORMATION, this);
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
    ModuleInfo info;
    info.name = wxString::FromUTF8(module->name);
    info.pluginFile = PluginFile();
    info.guideFile = GuidePath(*module);
    if (!wxFileName::FileExists(info.guideFile))
        info.guideFile.clear();
    info.webAddress = wxString::FromUTF8(module->infoAddress);
    wxString problem;
    const wxString page = WriteModuleInfoPage(info, &problem);
    if (page.empty()) {
        wxMessageBox(wxString::Format("The information page of %s could not be made: %s", info.name, problem),
            kCaption, wxOK | wxICON_INFORMATION, this);
        return;
    }
    if (!OpenInBrowser(page))
        wxMessageBox(
            wxString::Format(
                "No web browser was found to show the information page of %s. It is at %s", info.name, page),
            kCaption, wxOK | wxICON_INFORMATION, this);
}
