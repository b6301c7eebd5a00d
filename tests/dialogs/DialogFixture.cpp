/*
 * Gives each dialog test a live GUI and a host of its own, and skips when no display is named.
 * SetUp builds things in order: a scratch home with HOME and XDG_CONFIG_HOME pointing into it, the
 * GUI library, an assert handler and stderr logging, a ModalScript, the optional reader plug-in,
 * and a command answering with the module tables. TearDown undoes this in reverse, starting with
 * the windows and ending with the environment variables. The helpers then open a pattern document,
 * build the parameters and show the main dialog.
 */
#include "DialogFixture.h"
#include "ControlIds.h"
#include "ImageDataReaderPlugin.h"

#include "ModuleStandIn.h"
#include "ModuleTables.h"
#include "Terminology.h"

#include <wx/app.h>

#include <vector>

namespace {

// Turns every GUI library assertion into a non-fatal test failure, so the test keeps running but
// is marked failed.
void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
    const wxString& message)
{
    ADD_FAILURE() << "GUI library assertion at " << file << ":" << line << " in " << function << ": "
                  << condition << " " << message;
}

} // namespace

void DialogTest::SetUp()
{
    const std::string display = DisplayName();
    // This skip comes before gui is made, so TearDown finds gui null and returns at once.
    if (display.empty())
        GTEST_SKIP() << kNoDisplay;
    home.emplace();
    homeVariable.emplace("HOME", home->Path(""));
    configVariable.emplace("XDG_CONFIG_HOME", home->Path("config"));

    gui = std::make_unique<GuiLibrary>(true);
    // gui stays set here, so TearDown resets it but skips the window cleanup because HasWindows is
    // false.
    if (!gui->HasWindows())
        GTEST_SKIP() << "the display " << display << " cannot be opened";
    wxSetAssertHandler(FailOnAssert);
    // The previous target is kept so TearDown can put it back and delete the stderr logger made
    // here.
    savedLog = wxLog::SetActiveTarget(new wxLogStderr);
    modal = std::make_unique<ModalScript>();

    // Read only at this point, so a fixture must clear withImageDataReader before calling SetUp.
    if (withImageDataReader)
        LoadImageDataReader(host, home->Path("plug-ins"));

    // The third known module plug-in, answering with the dialog test module's tables.
    host.AddCommand(platform::StringIDToTypeID("Vireo 2"),
        [](platform::Host&, const platform::ActionDescriptor& request, PIDialogPlayOptions,
            platform::ActionDescriptor&) {
            AnswerModuleRequest(request, {nullptr, moduleType, moduleID, actions, actionCount, messages});
        });
}

void DialogTest::TearDown()
{
    if (gui == nullptr)
        return;
    if (gui->HasWindows()) {
        // Loops over a copy of the top-level window list rather than the live list.
        const std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
        for (wxWindow* window : windows)
            window->Destroy();
        Flush();
        modal.reset();
        // Putting savedLog back returns the stderr logger installed in SetUp, which is deleted
        // here.
        delete wxLog::SetActiveTarget(savedLog);
        wxSetDefaultAssertHandler();
    }
    gui.reset();
    configVariable.reset();
    homeVariable.reset();
}

int DialogTest::PatternSample(int x, int y, int channel)
{
    // Red and green ramp over x and y, and blue is always 128. For example, x=50 gives
    // 12750/99=128, and x=99 gives 255. Past 99 the values wrap: x=100 gives 257%256=1. Channel
    // must be 0, 1 or 2.
    const int values[] = {x * 255 / 99 % 256, y * 255 / 99 % 256, 128};
    return values[channel];
}

platform::Document& DialogTest::OpenPatternDocument(int width, int height, double resolution)
{
    platform::Document& document
        = host.AddDocument(platform::MakeDocument(width, height, platform::ColorMode::RGB, 8, PatternSample));
    document.content.resolution = resolution;
    return document;
}

std::unique_ptr<VireoParams> DialogTest::MakeParams()
{
    auto params = std::make_unique<VireoParams>();
    GetDefParams(params.get());
    params->GenerateModules();
    return params;
}

VireoDlg* DialogTest::OpenMainDialog(VireoParams& params)
{
    // params and the preview data must be set before Create. The dialog is not owned here:
    // TearDown destroys it with the other top-level windows.
    auto* dialog = new VireoDlg;
    dialog->params = &params;
    dialog->InitPreviewImageData();
    dialog->Create(
        nullptr, kMainDialog, "Norvane Dozerid", wxPoint(0, 90), wxSize(400, 300), wxDEFAULT_DIALOG_STYLE);
    dialog->Show();
    Flush();
    return dialog;
}
