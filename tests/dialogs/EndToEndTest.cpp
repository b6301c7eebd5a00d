// The dialog road from end to end: the engine and a module plug-in as built, played by a
// platform host as the dozerid program plays them (the module's command with the dialog
// option), compared with `dozerid apply` making the same choices on the command line and
// with `dozerid replay` of what the dialog run recorded; and `dozerid apply --dialog`
// itself, answered from the keyboard.
#include "CommandError.h"
#include "Commands.h"
#include "ControlIds.h"
#include "Fixtures.h"
#include "Host.h"
#include "ImageFile.h"
#include "ModalScript.h"
#include "RecordedActions.h"
#include "RunCommand.h"
#include "Terminology.h"
#include "TestEnvironment.h"
#include "TestFolder.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

// Whether window or one of its children shows text.
bool FindInWindow(const wxWindow* window, const wxString& text)
{
    if (window->GetLabel() == text)
        return true;
    for (const wxWindow* child : window->GetChildren()) {
        if (FindInWindow(child, text))
            return true;
    }
    return false;
}

namespace fs = std::filesystem;

const char* const kModuleEvent = "Vireo Intake Sharpener 2";

using Outcome = CommandOutcome;

// The GUI library started in this process, for its keyboard and mouse of the display.
class KeyboardOfTheDisplay {
public:
    KeyboardOfTheDisplay()
    {
        wxApp::SetInstance(new wxApp);
        int argc = 0;
        EXPECT_TRUE(wxEntryStart(argc, static_cast<wxChar**>(nullptr)));
        // The simulated input is scaled as a shown window of this process is: one must exist,
        // out of the dialog's way.
        anchor = new wxFrame(nullptr, wxID_ANY, "keyboard", wxPoint(1200, 960), wxSize(20, 20));
        anchor->Show();
    }
    ~KeyboardOfTheDisplay()
    {
        anchor->Destroy();
        wxEntryCleanup();
    }
    KeyboardOfTheDisplay(const KeyboardOfTheDisplay&) = delete;
    KeyboardOfTheDisplay& operator=(const KeyboardOfTheDisplay&) = delete;

private:
    wxFrame* anchor;
};

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (DisplayName().empty())
            GTEST_SKIP() << kNoDisplay;
        root = FreshTestFolder("dozerid-dialog");
        fs::create_directories(root / "plugins");
        fs::create_directories(root / "home");
        fs::create_directories(root / "config");
        for (const char* file : {"DozudarEngine.so", "DozudarEngine.plugin.json", "ImageDataReader.so",
                 "ImageDataReader.plugin.json"})
            fs::create_symlink(fs::path(ENGINE_DIR) / file, root / "plugins" / file);
        for (const char* file : {"DialogTestModule.so", "DialogTestModule.plugin.json"})
            fs::create_symlink(fs::path(DIALOG_PLUGINS_DIR) / file, root / "plugins" / file);
        homeVariable.emplace("HOME", (root / "home").string());
        configVariable.emplace("XDG_CONFIG_HOME", (root / "config").string());
        image = (root / "in.png").string();
        fixtures::Image picture = fixtures::Pattern(64, 48, 3, 8, false);
        picture.ppi = 72;
        fixtures::WriteImage(image, picture, false);
    }

    void TearDown() override
    {
        configVariable.reset();
        homeVariable.reset();
        if (!root.empty())
            fs::remove_all(root);
    }

    // Plays the module's command with the dialog on the image as the host would, the
    // dialogs answered by the steps given; writes the document to out (and, after a
    // successful run, what was recorded to record). prepare, when given, changes the host first;
    // *answer, when given, receives what the run handed back.
    PIErr RunWithDialog(const std::function<void(ModalScript&)>& steps, const std::string& out,
        const std::string& record, const std::function<void(platform::Host&)>& prepare = nullptr,
        std::unique_ptr<platform::ActionDescriptor>* answer = nullptr)
    {
        platform::Host host;
        platform::AddAllCommands(host);
        host.LoadPlugins((root / "plugins").string());
        if (prepare)
            prepare(host);
        const int id = host.AddDocument(platform::OpenImage(image)).id;
        ModalScript modal;
        steps(modal);
        const platform::ActionDescriptor menuCommand;
        std::unique_ptr<platform::ActionDescriptor> result;
        const PIErr code
            = host.Play(platform::StringIDToTypeID(kModuleEvent), &menuCommand, plugInDialogDisplay, &result);
        platform::SaveImage(*host.FindDocument(id), out);
        if (code == piNoErr && result)
            platform::WriteRecordedActions(record, {{kModuleEvent, *result}});
        if (answer != nullptr)
            *answer = std::move(result);
        return code;
    }

    // The dozerid program on the image, headless unless display.
    Outcome Dozerid(const std::string& arguments, bool display = false)
    {
        return RunCommand(std::string(display ? "timeout 60 " : "env -u DISPLAY -u WAYLAND_DISPLAY ")
            + DOZERID_PATH + " --plugins " + (root / "plugins").string() + " " + arguments);
    }

    std::string Out(const std::string& name) const { return (root / name).string(); }

    // The dozerid program with its dialog on the display, answered from the keyboard with
    // key (and modifiers) over and over until the program ends.
    Outcome DozeridAnswering(const std::string& arguments, int key, int modifiers)
    {
        std::atomic<bool> done = false;
        Outcome outcome;
        std::thread program;
        {
            // The toolkit is up in this process before the program starts.
            const KeyboardOfTheDisplay keyboard;
            program = std::thread([&] {
                outcome = Dozerid(arguments, true);
                done = true;
            });
            wxUIActionSimulator user;
            // Over the dialog, which opens at the top left: keys go where the pointer is.
            user.MouseMove(300, 250);
            while (!done) {
                user.Char(key, modifiers);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
        }
        program.join();
        return outcome;
    }

    // dozerid apply with the options given, and dozerid replay of recorded.json, make the
    // pixels the dialog's run wrote to dialog.png.
    void ExpectApplyAndReplayMakeTheDialogsResult(const std::string& options)
    {
        const Outcome apply = Dozerid("apply " + image + " -o " + Out("apply.png") + options);
        ASSERT_EQ(apply.status, 0) << apply.output;
        ExpectSamePixels(Out("apply.png"), Out("dialog.png"));
        const Outcome replay
            = Dozerid("replay " + Out("recorded.json") + " " + image + " -o " + Out("replay.png"));
        ASSERT_EQ(replay.status, 0) << replay.output;
        ExpectSamePixels(Out("replay.png"), Out("dialog.png"));
    }

    static bool SamePixels(const std::string& one, const std::string& other)
    {
        const fixtures::Image a = fixtures::ReadImage(one);
        const fixtures::Image b = fixtures::ReadImage(other);
        return a.width == b.width && a.height == b.height && a.bands == b.bands && a.samples == b.samples;
    }

    static void ExpectSamePixels(const std::string& expected, const std::string& actual)
    {
        const fixtures::Image a = fixtures::ReadImage(expected);
        const fixtures::Image b = fixtures::ReadImage(actual);
        EXPECT_EQ(a.width, b.width) << actual;
        EXPECT_EQ(a.height, b.height) << actual;
        EXPECT_EQ(a.bands, b.bands) << actual;
        EXPECT_TRUE(a.samples == b.samples) << actual << " differs from " << expected;
    }

    fs::path root;
    std::string image;
    std::optional<EnvironmentVariable> homeVariable;
    std::optional<EnvironmentVariable> configVariable;
};

struct Road {
    const char* name;
    std::function<void(ModalScript&)> choices; // made in the dialogs, the main one ended with OK
    const char* apply; // the same choices on the command line
};

TEST_F(EndToEndTest, WhatTheDialogRunsIsWhatApplyAndReplayMake)
{
    const Road roads[] = {
        {"one effect, previewed first",
            [](ModalScript& modal) {
                modal.Run([](wxDialog* dialog) {
                    ChooseEffect(dialog, "Vireo Palette 2", "Warm", "Strong Warm");
                    SetCheck(dialog, kCreateMask, false);
                    SetCheck(dialog, wxID_PREVIEW, true);
                    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
                    EXPECT_TRUE(Find<wxCheckBox>(dialog, wxID_PREVIEW)->IsChecked())
                        << "the preview was made";
                    Click(dialog, wxID_OK);
                });
            },
            "--module 'Vireo Palette 2' --set Warm --effect 'Strong Warm'"},
        {"a resize and a mask",
            [](ModalScript& modal) {
                modal.Run([](wxDialog* dialog) {
                    ChooseEffect(dialog, "Vireo Intake Sharpener 2", "Resize Pixels", "To Pixels");
                    Find<wxTextCtrl>(dialog, kWidth)->SetValue("40");
                    SetCheck(dialog, kCreateMask, true);
                    Choose(dialog, kMaskType, "Hide Effect");
                    Click(dialog, wxID_OK);
                });
            },
            "--module 'Vireo Intake Sharpener 2' --set 'Resize Pixels' --effect 'To Pixels' --resize 40px "
            "--mask hide"},
        {"merged with a mask",
            [](ModalScript& modal) {
                modal.Run([](wxDialog* dialog) {
                    ChooseEffect(dialog, "Vireo Intake Sharpener 2", "Capture", "Strong");
                    SetCheck(dialog, kMerge, true);
                    SetCheck(dialog, kCreateMask, true);
                    Choose(dialog, kMaskType, "Show Effect");
                    Click(dialog, wxID_OK);
                });
            },
            "--module 'Vireo Intake Sharpener 2' --set Capture --effect Strong --merge --mask show"},
        {"a batch, saved as a batch set",
            [](ModalScript& modal) {
                modal.Run([](wxDialog* dialog) {
                    SetCheck(dialog, kShowBatch, true);
                    SetCheck(dialog, kMerge, false);
                    ChooseEffect(dialog, "Vireo Palette 2", "Cool", "Gentle Cool");
                    SetCheck(dialog, kCreateMask, false);
                    Click(dialog, wxID_ADD);
                    ChooseEffect(dialog, "Vireo Intake Sharpener 2", "Resize Pixels", "To Pixels");
                    Find<wxTextCtrl>(dialog, kWidth)->SetValue("50");
                    SetCheck(dialog, kCreateMask, true);
                    Choose(dialog, kMaskType, "Show Effect");
                    Click(dialog, wxID_ADD);
                    Click(dialog, wxID_SAVE);
                    Click(dialog, wxID_OK);
                });
                modal.Run([](wxDialog* save) {
                    Find<wxTextCtrl>(save, kSaveName)->SetValue("Two Steps");
                    Click(save, wxID_OK);
                });
            },
            "--batch 'Two Steps'"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_EQ(RunWithDialog(road.choices, Out("dialog.png"), Out("recorded.json")), piNoErr);
        EXPECT_FALSE(SamePixels(image, Out("dialog.png"))) << "the run changed the image";
        ExpectApplyAndReplayMakeTheDialogsResult(std::string(" ") + road.apply);
    }
}

// The host's "cancelled" code is also a failed effect's: a cancel says so in the result.
bool SaysCancelled(const std::unique_ptr<platform::ActionDescriptor>& result)
{
    const bool* cancelled = result ? result->Get<bool>(platform::FourCharCode("VRCn")) : nullptr;
    return cancelled != nullptr && *cancelled;
}

// As each step of the engine's run begins, dozerid says which on the terminal.
TEST_F(EndToEndTest, EachStepOfARunHasItsLine)
{
    const Outcome run = Dozerid("apply " + image + " -o " + Out("out.png")
        + " --module 'Vireo Intake Sharpener 2' --set Capture --effect Strong --merge");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("  step 1/1  Vireo Intake Sharpener 2 / Capture / Strong\n"), std::string::npos)
        << run.output;
}

// A mask that hides the effect leaves a flat file as the picture was: the terminal says so and
// points to the layers; a mask that shows the effect, or a layered file, is no news.
TEST_F(EndToEndTest, AHidingMaskOnAFlatFileIsSaid)
{
    const std::string effect = " --module 'Vireo Intake Sharpener 2' --set Capture --effect Strong --merge";
    const struct {
        const char* options;
        const char* out;
        bool said;
    } cases[] = {
        {" --mask hide", "hidden.png", true},
        {" --mask hide --layers", "hidden.ora", false},
        {" --mask show", "shown.png", false},
    };
    for (const auto& c : cases) {
        const Outcome run = Dozerid("apply " + image + " -o " + Out(c.out) + effect + c.options);
        ASSERT_EQ(run.status, 0) << c.options << "\n" << run.output;
        EXPECT_EQ(run.output.find("the layer mask hides the effect") != std::string::npos, c.said)
            << c.options << "\n"
            << run.output;
        if (c.said) {
            EXPECT_NE(run.output.find("--layers saves OpenRaster (.ora)"), std::string::npos) << run.output;
            EXPECT_TRUE(SamePixels(image, Out(c.out))) << "the picture is written unchanged, as said";
        } else if (c.out == std::string("shown.png")) {
            EXPECT_FALSE(SamePixels(image, Out(c.out))) << "the effect shows";
        }
    }
}

// While the dialog is prepared (the picture reduced for the preview), a note says that work is
// under way; it goes when the dialog appears.
TEST_F(EndToEndTest, ANoteShowsWhileTheDialogIsPrepared)
{
    const auto noteShown = [] {
        for (const wxWindow* window : wxTopLevelWindows) {
            if (window->IsShown() && dynamic_cast<const wxDialog*>(window) == nullptr
                && FindInWindow(window, "Preparing the preview of the picture..."))
                return true;
        }
        return false;
    };
    bool shownWhilePrepared = false;
    bool shownWithTheDialog = true;
    RunWithDialog(
        [&](ModalScript& modal) {
            modal.Run([&](wxDialog* dialog) {
                shownWithTheDialog = noteShown();
                Click(dialog, wxID_CANCEL);
            });
        },
        Out("prepared.png"), Out("recorded.json"),
        [&](platform::Host& host) {
            const uint32_t duplicate = platform::FourCharCode("Dplc");
            platform::Command original = host.AddCommand(duplicate, nullptr);
            host.AddCommand(duplicate,
                [&, original](platform::Host& host, const platform::ActionDescriptor& parameters,
                    PIDialogPlayOptions options, platform::ActionDescriptor& result) {
                    shownWhilePrepared = shownWhilePrepared || noteShown();
                    original(host, parameters, options, result);
                });
        });
    EXPECT_TRUE(shownWhilePrepared);
    EXPECT_FALSE(shownWithTheDialog);
}

// dozerid's dialog, with nothing named, opens on the user's last choice (not on the first
// module); a cancelled dialog changes nothing of that.
TEST_F(EndToEndTest, TheDialogReopensOnTheUsersLastChoice)
{
    const auto choose = [](const char* module, const char* set, const char* effect, int button) {
        return [=](ModalScript& modal) {
            modal.Run([=](wxDialog* dialog) {
                ChooseEffect(dialog, module, set, effect);
                SetCheck(dialog, kCreateMask, false);
                Click(dialog, button);
            });
        };
    };
    ASSERT_EQ(RunWithDialog(choose("Vireo Palette 2", "Warm", "Strong Warm", wxID_OK), Out("chosen.png"),
                  Out("recorded.json")),
        piNoErr);
    RunWithDialog(choose("Vireo Intake Sharpener 2", "Capture", "Gentle", wxID_CANCEL), Out("cancelled.png"),
        Out("recorded.json"));

    const Outcome reopened
        = DozeridAnswering("apply --dialog " + image + " -o " + Out("reopened.png"), 'o', wxMOD_ALT);
    ASSERT_EQ(reopened.status, 0) << reopened.output;
    EXPECT_NE(reopened.output.find("Vireo Palette 2 / Warm / Strong Warm"), std::string::npos)
        << reopened.output;
    ExpectSamePixels(Out("chosen.png"), Out("reopened.png"));
}

TEST_F(EndToEndTest, CancellingTheDialogLeavesTheDocumentAsItWasAndSaysSo)
{
    std::unique_ptr<platform::ActionDescriptor> result;
    const PIErr code = RunWithDialog(
        [](ModalScript& modal) { modal.Run([](wxDialog* dialog) { Click(dialog, wxID_CANCEL); }); },
        Out("cancelled.png"), Out("recorded.json"), nullptr, &result);
    EXPECT_EQ(code, piUserCanceledErr);
    EXPECT_TRUE(SaysCancelled(result));
    EXPECT_TRUE(SamePixels(image, Out("cancelled.png")));
    EXPECT_FALSE(fs::exists(Out("recorded.json")));
}

TEST_F(EndToEndTest, AnEffectThatFailsAfterOkIsNoCancel)
{
    std::unique_ptr<platform::ActionDescriptor> result;
    const PIErr code = RunWithDialog(
        [](ModalScript& modal) {
            modal.Run([](wxDialog* dialog) {
                ChooseEffect(dialog, "Vireo Palette 2", "Warm", "Strong Warm");
                SetCheck(dialog, kCreateMask, false);
                Click(dialog, wxID_OK);
            });
            // The engine shows the failure in windows of its own.
            modal.Run([](wxDialog* errors) { errors->EndModal(wxID_OK); });
            modal.Answer(wxID_OK);
        },
        Out("failed.png"), Out("recorded.json"),
        [](platform::Host& host) {
            host.AddCommand(platform::FourCharCode("GsnB"),
                [](platform::Host&, const platform::ActionDescriptor&, PIDialogPlayOptions,
                    platform::ActionDescriptor&) {
                    throw platform::CommandError(piParamErr, "blur refused");
                });
        },
        &result);
    EXPECT_EQ(code, piUserCanceledErr);
    EXPECT_FALSE(SaysCancelled(result));
}

TEST_F(EndToEndTest, TheModulesAboutCommandShowsItsPicture)
{
    platform::Host host;
    platform::AddAllCommands(host);
    host.LoadPlugins((root / "plugins").string());
    platform::Plugin* module = host.FindPluginByEvent(platform::StringIDToTypeID(kModuleEvent));
    ASSERT_NE(module, nullptr);
    ModalScript modal;
    modal.Run([](wxDialog* about) {
        EXPECT_EQ(about->GetId(), kAboutBox);
        const wxBitmap picture = Find<wxBitmapButton>(about, wxID_OK)->GetBitmapLabel();
        ASSERT_TRUE(picture.IsOk());
        EXPECT_EQ(picture.GetSize(), wxSize(504, 216));
        Click(about, wxID_OK);
    });
    PSActionsPlugInMessage message {host.BasicSuite(), module->Ref(), nullptr};
    EXPECT_EQ(module->automationEntry(kSPInterfaceCaller, kSPInterfaceAboutSelector, &message), 0);
}

TEST_F(EndToEndTest, ApplyWithTheDialogRunsWhatTheUserConfirms)
{
    const std::string named = " --module 'Vireo Palette 2' --set Warm --effect 'Strong Warm'";
    // Alt+O is the OK button's mnemonic; the named effect is preselected.
    const Outcome confirmed = DozeridAnswering(
        "apply --dialog " + image + " -o " + Out("dialog.png") + " --record " + Out("recorded.json") + named,
        'o', wxMOD_ALT);
    ASSERT_EQ(confirmed.status, 0) << confirmed.output;
    ExpectApplyAndReplayMakeTheDialogsResult(named);

    const Outcome cancelled
        = DozeridAnswering("apply --dialog " + image + " -o " + Out("cancelled.png") + named, WXK_ESCAPE, 0);
    EXPECT_EQ(cancelled.status, 3) << cancelled.output;
    EXPECT_NE(cancelled.output.find("dozerid: " + image + ": cancelled, nothing written"), std::string::npos)
        << cancelled.output;
    EXPECT_EQ(cancelled.output.find("failed"), std::string::npos) << cancelled.output;
    EXPECT_FALSE(fs::exists(Out("cancelled.png")));

    const Outcome refused = Dozerid("apply --dialog " + image + " -o " + Out("x.png") + named + " --merge");
    EXPECT_EQ(refused.status, 2) << refused.output;
}

} // namespace
