// The main dialog's Module, Set and Effect choices and the selected effect's message.
#include "VireoDlg.h"
#include "dialog/MessageMarkup.h"
#include "host/HostQueries.h"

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

// Fills choice with the names of items and selects the one named name, else the first.
template <class Item> void FillNames(wxChoice* choice, const PtrArray<Item>& items, const std::string& name)
{
    choice->Clear();
    for (const Item* item : items) {
        if (item != nullptr)
            choice->Append(wxString::FromUTF8(item->name));
    }
    SelectNamed(choice, name);
}

std::string Selection(const wxChoice* choice)
{
    return choice->GetStringSelection().utf8_string();
}

} // namespace

// The choices hold names only: the registry is rebuilt when a preview plays at another size,
// and whatever the dialog needs of it is found again by name at the moment it is needed.

void VireoDlg::InitModuleList()
{
    FillNames(moduleChoice, params->modules, params->moduleName);
    if (ActionModule* module = SelectedModule())
        InitSetList(module);
}

void VireoDlg::InitSetList(ActionModule* module)
{
    FillNames(setChoice, module->files, params->setName);
    if (ActionFile* set = SelectedSet())
        InitActionList(set);
}

void VireoDlg::InitActionList(ActionFile* set)
{
    FillNames(effectChoice, set->sets, params->effectName);
    const ActionSet* effect = SelectedEffect();
    SetMessage(effect != nullptr ? effect->message : nullptr);
    SetResampleType(effect != nullptr ? effect->resampleType : 0);
}

ActionModule* VireoDlg::SelectedModule() const
{
    return FindNamed(params->modules, Selection(moduleChoice));
}

ActionFile* VireoDlg::SelectedSet() const
{
    ActionModule* module = SelectedModule();
    return module != nullptr ? FindNamed(module->files, Selection(setChoice)) : nullptr;
}

ActionSet* VireoDlg::SelectedEffect() const
{
    ActionFile* set = SelectedSet();
    return set != nullptr ? FindNamed(set->sets, Selection(effectChoice)) : nullptr;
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
    if (ActionFile* set = SelectedSet())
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
