// The main dialog's preview, driven as a user drives it: what the preview area shows, its
// captions, and the host commands the preview plays (counted, or interrupted by what a user
// does while they play).
#pragma once

#include "DialogFixture.h"

#include <wx/image.h>

#include <functional>
#include <list>
#include <utility>
#include <vector>

constexpr const char* kSharpener = "Vireo Intake Sharpener 2";
constexpr const char* kPalette = "Vireo Palette 2";

class PreviewTest : public DialogTest {
protected:
    // The picture the preview area shows.
    static wxImage Shown(wxWindow* dialog);
    // The caption under the preview area.
    static wxString Caption(wxWindow* dialog);
    // Runs the dialog's update handlers as the toolkit does when it is idle: the preview
    // area follows the choices.
    static void UpdateUI(wxWindow* dialog);
    // Checks or clears Preview, and the preview area follows.
    static void SetPreview(wxWindow* dialog, bool on);
    // A left click or a mouse move on the preview area at (x, y) of it.
    static void MouseOnProxy(wxWindow* dialog, wxEventType type, int x, int y);

    // From now on counts the plays of the host command code (four characters); before,
    // when given, runs each time before the command.
    int& CountPlays(const char* code, std::function<void()> before = nullptr);
    // The commands as they were before any CountPlays.
    void RestoreCommands();
    // The open documents other than the one with userID.
    std::vector<platform::Document*> OtherDocuments(int userID);

private:
    std::list<int> counters;
    std::vector<std::pair<uint32_t, platform::Command>> replaced;
};

// The sample a picture shows at (x, y) in channel 0, 1 or 2.
int Sample(const wxImage& picture, int x, int y, int channel);
