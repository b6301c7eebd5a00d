// Drives the modal dialogs a test makes appear: each one that appears takes the next
// step given. A message box is answered without being shown (its text is kept); any
// other dialog runs modally while a script acts in it and ends it.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class ModalScript : public wxModalDialogHook {
public:
    ModalScript() { Register(); }
    ~ModalScript() override;

    // The next modal dialog is a message box answered with answer (wxID_OK, wxID_YES, ...).
    void Answer(int answer);
    // The next modal dialog is shown; script acts in it and ends it.
    void Run(std::function<void(wxDialog* dialog)> script);

    // The texts of the message boxes answered, in order.
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override { }

private:
    struct Step {
        int answer = wxID_NONE;
        std::function<void(wxDialog*)> script;
    };
    std::deque<Step> steps;
};
