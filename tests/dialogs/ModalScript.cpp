/*
 * Keeps the modal hook's queue: Answer and Run add steps in order, Enter takes the front step for
 * each modal dialog that appears, and the destructor fails the test if any step is left over.
 */
#include "ModalScript.h"

#include <gtest/gtest.h>

#include <wx/msgdlg.h>

ModalScript::~ModalScript()
{
    EXPECT_TRUE(steps.empty()) << steps.size() << " modal dialogs that were expected did not appear";
}

void ModalScript::Answer(int answer)
{
    steps.push_back({answer, nullptr});
}

void ModalScript::Run(std::function<void(wxDialog* dialog)> script)
{
    steps.push_back({wxID_NONE, std::move(script)});
}

int ModalScript::Enter(wxDialog* dialog)
{
    auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
    // A message box is named by its message, any other dialog by its title, in the failure texts.
    const std::string text
        = box != nullptr ? box->GetMessage().utf8_string() : dialog->GetTitle().utf8_string();
    if (steps.empty()) {
        ADD_FAILURE() << "an unexpected modal dialog appeared: " << text;
        return wxID_CANCEL;
    }
    Step step = std::move(steps.front());
    steps.pop_front();
    if (!step.script) {
        EXPECT_NE(box, nullptr) << "a message box was expected, not " << text;
        messages.push_back(text);
        return step.answer;
    }
    dialog->CallAfter([dialog, script = std::move(step.script)] {
        script(dialog);
        if (dialog->IsModal()) {
            ADD_FAILURE() << "the script left its dialog open";
            dialog->EndModal(wxID_ABORT);
        }
    });
    // Returning wxID_NONE lets the dialog run modally; the script then runs from its event loop by
    // way of CallAfter.
    return wxID_NONE;
}
