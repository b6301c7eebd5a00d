/*
 * Drives dialogs as a user would, in two ways. Most helpers set a control's value and send the
 * matching command event straight to its handler, so no display input is needed. TypeKeys and
 * PressKeyOnDisplay instead move the real pointer and send keys through the toolkit's input
 * simulator. Settle then gives the display time to deliver them, and Flush and AwaitUntil run
 * pending events between steps.
 */
#include "UserActions.h"

#include "ControlIds.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace {

void Send(wxWindow* control, wxCommandEvent& event)
{
    // Handlers that read the event's object see the control itself.
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
}

// Lets the display deliver what the simulated keyboard sent and the toolkit handle it.
void Settle()
{
    for (int round = 0; round < 8; ++round) {
        Flush();
        wxMilliSleep(15);
    }
}

void PointAt(wxWindow* window)
{
    wxUIActionSimulator().MouseMove(window->GetScreenRect().GetPosition() + wxPoint(2, 2));
    Settle();
}

} // namespace

void Flush()
{
    wxTheApp->ProcessPendingEvents();
    wxYield();
}

void Choose(wxWindow* window, int id, const wxString& item)
{
    auto* choice = Find<wxChoice>(window, id);
    // Matches case-sensitively; a missing item fails the test and returns before anything changes.
    const int index = choice->FindString(item, true);
    ASSERT_NE(index, wxNOT_FOUND) << item << " is not offered";
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetInt(index);
    event.SetString(item);
    // Choices filled with untyped client data pass it on with the event.
    if (choice->HasClientUntypedData())
        event.SetClientData(choice->GetClientData(index));
    Send(choice, event);
}

void Click(wxWindow* window, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    Send(Find<wxButton>(window, id), event);
}

void SetCheck(wxWindow* window, int id, bool checked)
{
    auto* box = Find<wxCheckBox>(window, id);
    box->SetValue(checked);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetInt(checked ? 1 : 0);
    Send(box, event);
}

void Type(wxWindow* window, int id, const wxString& text)
{
    // Setting the value sends the text event typing would.
    Find<wxTextCtrl>(window, id)->SetValue(text);
}

void SelectListItem(wxWindow* window, int id, const wxString& item)
{
    auto* list = Find<wxListBox>(window, id);
    ASSERT_TRUE(list->SetStringSelection(item)) << item << " is not listed";
    wxCommandEvent event(wxEVT_LISTBOX, id);
    event.SetInt(list->GetSelection());
    event.SetString(item);
    Send(list, event);
}

void ChooseEffect(wxWindow* dialog, const char* module, const char* set, const char* effect)
{
    Choose(dialog, kModule, module);
    Choose(dialog, kSet, set);
    Choose(dialog, kEffect, effect);
}

bool Enabled(wxWindow* window, int id)
{
    // Runs the update-UI handlers first, since they may change whether the control is enabled.
    window->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return window->FindWindow(id)->IsEnabled();
}

bool AwaitUntil(const std::function<bool()>& done)
{
    // Tries for up to 100 rounds of 20 ms, about two seconds, and returns the final check.
    for (int round = 0; round < 100 && !done(); ++round) {
        Flush();
        wxMilliSleep(20);
    }
    return done();
}

void TypeKeys(wxWindow* control, const wxString& text)
{
    PointAt(control);
    control->SetFocus();
    Settle();
    wxUIActionSimulator().Text(text.utf8_string().c_str());
    Settle();
}

void PressKeyOnDisplay(wxWindow* window, int key, int modifiers)
{
    // Points at the top-level window, not at a control, so the key goes to whichever control holds
    // the focus.
    PointAt(wxGetTopLevelParent(window));
    wxUIActionSimulator().Char(key, modifiers);
    Settle();
}
