// The Help button (the module's user guide beside the plug-in), the Info button (a local page
// of the module's facts), and what is said when they cannot be shown.
#include "ControlIds.h"
#include "DialogFixture.h"
#include "Fixtures.h"
#include "TestEnvironment.h"
#include "dialog/Browser.h"

#include <wx/filename.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Every address the dialog asks a browser to open is stored in opened instead of being opened.
// browserStarts sets what the browser hook reports back to the dialog.
class HelpInfoTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // browserStarts is read on each call, so a test can change it between two clicks.
        SetBrowserForTesting([this](const wxString& address) {
            opened.push_back(address.utf8_string());
            return browserStarts;
        });
    }
    void TearDown() override
    {
        // Clears the hook and the plug-in reference so the next test sees neither this recorder
        // nor this test's plug-in.
        SetBrowserForTesting(nullptr);
        gPluginRef = nullptr;
        DialogTest::TearDown();
    }

    // Loads the module plug-in from folder and makes it the plug-in that runs (the last
    // one loaded).
    void RunAsPluginOf(const fs::path& folder)
    {
        host.LoadPlugins(folder.string());
        // A failing ASSERT here returns only from this helper, and the calling test then carries
        // on.
        ASSERT_FALSE(host.Plugins().empty());
        // With several plug-ins in the folder, whichever was loaded last is the one that runs.
        gPluginRef = host.Plugins().back()->Ref();
    }

    std::vector<std::string> opened;
    bool browserStarts = true;
};

TEST_F(HelpInfoTest, HelpOpensTheGuideBesideThePlugin)
{
    const fs::path folder = home->Path("plugins");
    fs::create_directories(folder);
    // Symbolic links put the guide next to the plug-in file. The guide's name contains spaces.
    for (const char* file : {"DialogTestModule.so", "DialogTestModule.plugin.json", "Dialog Test Guide.html"})
        fs::create_symlink(fs::path(DIALOG_PLUGINS_DIR) / file, folder / file);
    RunAsPluginOf(folder);
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    Click(dialog, kHelp);
    ASSERT_EQ(opened.size(), 1u);
    // In the address the spaces are percent-encoded, while the message shows the plain path.
    EXPECT_EQ(opened[0], "file://" + folder.string() + "/Dialog%20Test%20Guide.html");
    EXPECT_TRUE(modal->messages.empty());

    browserStarts = false;
    // The OK answer is queued before the click, so the message box that follows is dismissed.
    modal->Answer(wxID_OK);
    Click(dialog, kHelp);
    ASSERT_EQ(modal->messages.size(), 1u);
    EXPECT_EQ(modal->messages[0],
        "No web browser was found to show the user guide of Vireo Intake Sharpener 2. It is at "
            + folder.string() + "/Dialog Test Guide.html");
}

TEST_F(HelpInfoTest, AMissingGuideIsReported)
{
    const fs::path folder = home->Path("plugins");
    fs::create_directories(folder);
    for (const char* file : {"DialogTestModule.so", "DialogTestModule.plugin.json"})
        fs::create_symlink(fs::path(DIALOG_PLUGINS_DIR) / file, folder / file);
    RunAsPluginOf(folder);
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    // Without the guide the browser is never asked, and the only outcome is the message.
    modal->Answer(wxID_OK);
    Click(dialog, kHelp);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(modal->messages.size(), 1u);
    EXPECT_EQ(modal->messages[0],
        "The user guide of Vireo Intake Sharpener 2 cannot be found: " + folder.string()
            + "/Dialog Test Guide.html");
}

TEST_F(HelpInfoTest, InfoOpensALocalPageOfTheModule)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    // The angle brackets must show up escaped as &lt; and &gt; in the generated page.
    params->modules[0]->infoAddress = "https://example.org/dozerid/<dialog>";
    VireoDlg* dialog = OpenMainDialog(*params);
    Click(dialog, kInfo);
    ASSERT_EQ(opened.size(), 1u);
    // Converts the recorded file URL back into a path so the page text can be read.
    const wxString page = wxFileName::URLToFileName(wxString::FromUTF8(opened[0])).GetFullPath();
    EXPECT_TRUE(opened[0].starts_with("file://")) << opened[0];
    std::ifstream file(page.utf8_string());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<h1>Vireo Intake Sharpener 2</h1>"), std::string::npos) << text;
    EXPECT_NE(text.find("https://example.org/dozerid/&lt;dialog&gt;"), std::string::npos) << text;
    EXPECT_TRUE(modal->messages.empty());

    browserStarts = false;
    modal->Answer(wxID_OK);
    Click(dialog, kInfo);
    // The page is written and the hook called even when no browser starts, so two addresses are
    // recorded.
    ASSERT_EQ(opened.size(), 2u);
    const wxString second = wxFileName::URLToFileName(wxString::FromUTF8(opened[1])).GetFullPath();
    ASSERT_EQ(modal->messages.size(), 1u);
    EXPECT_EQ(modal->messages[0],
        "No web browser was found to show the information page of Vireo Intake Sharpener 2. It is at "
            + second.utf8_string());
    EXPECT_TRUE(fs::exists(second.utf8_string()));
    // Removes the folders that the two Info clicks created for their pages.
    for (const wxString& made : {page, second})
        fs::remove_all(fs::path(made.utf8_string()).parent_path());
}

// The desktop's opener alone, which starts whether or not it finds a browser, is no browser:
// without one, or without the file, nothing is started and the caller hears so.
TEST(BrowserTest, NothingIsClaimedWithoutABrowserOrAFile)
{
    fixtures::ScratchFolder scratch;
    const std::string page = scratch.Path("page.html");
    std::ofstream(page) << "<p>page</p>";
    const fs::path programs = scratch.Path("programs");
    fs::create_directories(programs);
    // This opener only creates a marker file. With PATH limited to this folder and BROWSER empty,
    // it is the only program that could be started.
    std::ofstream(programs / "xdg-open")
        << "#!/bin/sh\n/usr/bin/touch \"" << scratch.Path("started") << "\"\n";
    // owner_all includes the execute bit, which the script needs in order to run.
    fs::permissions(programs / "xdg-open", fs::perms::owner_all);
    const EnvironmentVariable path("PATH", programs.string());
    const EnvironmentVariable browser("BROWSER", "");
    EXPECT_FALSE(OpenInBrowser(wxString::FromUTF8(page))) << "no browser";
    EXPECT_FALSE(OpenInBrowser(wxString::FromUTF8(scratch.Path("missing.html")))) << "no file";
    // Gives a started opener time to create the marker before its absence is checked.
    wxMilliSleep(300);
    EXPECT_FALSE(fs::exists(scratch.Path("started"))) << "the opener was started";
}

} // namespace
