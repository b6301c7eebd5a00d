/*
 * Helpers for preview tests: reading the preview area's bitmap and the caption below it, running
 * update-UI handlers, sending mouse events to the area, and counting how often a host command
 * plays. CountPlays wraps a command and keeps the one it replaced, which RestoreCommands puts
 * back.
 */
#include "PreviewFixture.h"

#include "ControlIds.h"
#include "Terminology.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

wxImage PreviewTest::Shown(wxWindow* dialog)
{
    return Find<wxStaticBitmapBase>(dialog, kProxy)->GetBitmap().ConvertToImage();
}

wxString PreviewTest::Caption(wxWindow* dialog)
{
    // The caption is the item below the preview area in its column.
    wxWindow* proxy = dialog->FindWindow(kProxy);
    const wxSizerItemList& column = proxy->GetContainingSizer()->GetChildren();
    // The caption is the sizer item right after the area; if the area is last in its column there
    // is none.
    for (auto item = column.begin(); item != column.end(); ++item) {
        if ((*item)->GetWindow() == proxy && std::next(item) != column.end())
            return (*std::next(item))->GetWindow()->GetLabel();
    }
    ADD_FAILURE() << "no caption below the preview area";
    return "";
}

void PreviewTest::UpdateUI(wxWindow* dialog)
{
    // Twice: the preview area is updated before the Preview check box, which may change.
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

void PreviewTest::SetPreview(wxWindow* dialog, bool on)
{
    SetCheck(dialog, wxID_PREVIEW, on);
    UpdateUI(dialog);
}

void PreviewTest::MouseOnProxy(wxWindow* dialog, wxEventType type, int x, int y)
{
    wxWindow* proxy = dialog->FindWindow(kProxy);
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, y));
    event.SetEventObject(proxy);
    // Sent straight to the area's handler, so x and y are in the area's own coordinates and no
    // real pointer moves.
    proxy->GetEventHandler()->ProcessEvent(event);
}

int& PreviewTest::CountPlays(const char* code, std::function<void()> before)
{
    // Each call gets its own counter, which the wrapper raises by reference on every play.
    int& count = counters.emplace_back(0);
    const uint32_t event = platform::FourCharCode(code);
    // Adding a null command hands back the one registered before; the wrapper calls it after
    // counting and running before.
    platform::Command original = host.AddCommand(event, nullptr);
    replaced.emplace_back(event, original);
    host.AddCommand(event,
        [&count, before, original](platform::Host& host, const platform::ActionDescriptor& parameters,
            PIDialogPlayOptions options, platform::ActionDescriptor& result) {
            ++count;
            if (before)
                before();
            original(host, parameters, options, result);
        });
    return count;
}

void PreviewTest::RestoreCommands()
{
    // Put back newest first, so a command wrapped twice ends with the original it had before
    // either wrap.
    for (auto command = replaced.rbegin(); command != replaced.rend(); ++command)
        host.AddCommand(command->first, command->second);
    replaced.clear();
}

std::vector<platform::Document*> PreviewTest::OtherDocuments(int userID)
{
    std::vector<platform::Document*> others;
    for (const auto& document : host.Documents()) {
        if (document->id != userID)
            others.push_back(document.get());
    }
    return others;
}

int Sample(const wxImage& picture, int x, int y, int channel)
{
    const unsigned char samples[] = {picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)};
    // Channel 0 is red, 1 green and 2 blue.
    return samples[channel];
}
