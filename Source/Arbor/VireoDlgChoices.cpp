// The main dialog's Module, Set and Effect choices and the selected effect's message.
#include "HostQueries.h"
#include "MessageMarkup.h"
#include "VireoDlg.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>

namespace {

// Selects the item named name, else the first.
void SelectNamed(wxChoice* choice, const std::string& name)
{
    const int found = choice->FindString(wxString::FromUTF8(name), true);
    choice->SetSelection(found != wxNOT_FOUND ? found : 0);
}

template <typename T> T* SelectedData(const wxChoice* choice)
{
    const int selected = choice->GetSelection();
    return selected != wxNOT_FOUND ? static_cast<T*>(choice->GetClientData(selected)) : nullptr;
}

} // namespace

void VireoDlg::InitModuleList()
{
    moduleChoice->Clear();
    for (ActionModule* module : params->modules) {
        if (module != nullptr)
            moduleChoice->Append(wxString::FromUTF8(module->name), module);
    }
    SelectNamed(moduleChoice, params->moduleName);
    if (ActionModule* module = SelectedModule())
        InitSetList(module);
}

void VireoDlg::InitSetList(ActionModule* module)
{
    setChoice->Clear();
    for (ActionFile* set : module->files) {
        if (set != nullptr)
            setChoice->Append(wxString::FromUTF8(set->name), set);
    }
    SelectNamed(setChoice, params->setName);
    if (ActionFile* set = SelectedData<ActionFile>(setChoice))
        InitActionList(set);
}

void VireoDlg::InitActionList(ActionFile* set)
{
    effectChoice->Clear();
    for (ActionSet* effect : set->sets) {
        if (effect != nullptr)
            effectChoice->Append(wxString::FromUTF8(effect->name), effect);
    }
    SelectNamed(effectChoice, params->effectName);
    const ActionSet* effect = SelectedEffect();
    SetMessage(effect != nullptr ? effect->message : nullptr);
    SetResampleType(effect != nullptr ? effect->resampleType : 0);
}

ActionModule* VireoDlg::SelectedModule() const
{
    return SelectedData<ActionModule>(moduleChoice);
}

ActionSet* VireoDlg::SelectedEffect() const
{
    return SelectedData<ActionSet>(effectChoice);
}

void VireoDlg::SelectionChanged()
{
    // With a single effect, the zoomed view need not turn the preview back on.
    if (!showBatchCheck->IsChecked())
        recheckPreviewOnZoom = false;
}

void VireoDlg::OnModuleSelected(wxCommandEvent&)
{
    SelectionChanged();
    ActionModule* module = SelectedModule();
    if (module == nullptr)
        return;
    // The set last used in this module, kept by the run that used it.
    const wxString path = prefs->GetPath();
    prefs->SetPath("/Modules/" + wxString::FromUTF8(module->name) + "/");
    params->setName = prefs->Read("Last Set", wxString::FromUTF8(params->setName)).utf8_string();
    prefs->SetPath(path);
    InitSetList(module);
}

void VireoDlg::OnSetSelected(wxCommandEvent&)
{
    SelectionChanged();
    if (ActionFile* set = SelectedData<ActionFile>(setChoice))
        InitActionList(set);
}

void VireoDlg::OnEffectSelected(wxCommandEvent&)
{
    SelectionChanged();
    const ActionSet* effect = SelectedEffect();
    if (effect == nullptr)
        return;
    SetMessage(effect->message);
    SetResampleType(effect->resampleType);
}

void VireoDlg::SetMessage(const char* text)
{
    if (text == nullptr || text[0] == '\0') {
        messageText->SetLabel(wxEmptyString);
        return;
    }
    messageText->SetLabelText(ExpandMessageTags(wxString::FromUTF8(text), Document(), GetUnitsType()));
    const int width = messageText->GetSize().GetWidth();
    messageText->Wrap(width > 0 ? width : -1);
}
