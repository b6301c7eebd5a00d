// What a user does in a dialog, as events the dialog handles: choose an item, click a
// button, set a check box, type a text, select a list item. Only the GUI library's own
// classes are needed, so dialogs of a loaded plug-in can be driven too.
#pragma once

#include <gtest/gtest.h>

#include <wx/window.h>

#include <functional>

// The control id of window as a T.
template <typename T> T* Find(wxWindow* window, int id)
{
    T* found = dynamic_cast<T*>(window->FindWindow(id));
    EXPECT_NE(found, nullptr) << "no control " << id;
    return found;
}

// Lets the GUI library handle what is pending.
void Flush();

void Choose(wxWindow* window, int id, const wxString& item);
void Click(wxWindow* window, int id);
void SetCheck(wxWindow* window, int id, bool checked);
void Type(wxWindow* window, int id, const wxString& text);
void SelectListItem(wxWindow* window, int id, const wxString& item);
// Chooses the module, set and effect in the main dialog.
void ChooseEffect(wxWindow* dialog, const char* module, const char* set, const char* effect);
// Whether the control is enabled after the update events have run.
bool Enabled(wxWindow* window, int id);

// Lets the GUI library handle what is pending until done() holds, for about two seconds at
// most; returns done().
bool AwaitUntil(const std::function<bool()>& done);

// The display's own keyboard and mouse, as a user uses them. Keys go to the window under the
// pointer (a display without a window manager), so the pointer is moved over the window first.
// Types text into control, which gets the focus first.
void TypeKeys(wxWindow* control, const wxString& text);
// Presses key with modifiers (wxMOD_SHIFT, ...) in window's top-level window.
void PressKeyOnDisplay(wxWindow* window, int key, int modifiers = 0);
