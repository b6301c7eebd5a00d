// The Help button (the module's user guide beside the plug-in) and the Info button (the
// module's web page).
#include "Browser.h"
#include "ControlIds.h"
#include "DialogFixture.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class HelpInfoTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        SetBrowserForTesting([this](const wxString& address) {
            opened.push_back(address.utf8_string());
            return browserStarts;
        });
    }
    void TearDown() override
    {
        SetBrowserForTesting(nullptr);
        gPluginRef = nullptr;
        DialogTest::TearDown();
    }

    // Loads the module plug-in from folder and makes it the plug-in that runs (the last
    // one loaded).
    void RunAsPluginOf(const fs::path& folder)
    {
        host.LoadPlugins(folder.string());
        ASSERT_FALSE(host.Plugins().empty());
        gPluginRef = host.Plugins().back()->Ref();
    }

    std::vector<std::string> opened;
    bool browserStarts = true;
};

TEST_F(HelpInfoTest, HelpOpensTheGuideBesideThePlugin)
{
    const fs::path folder = home->Path("plugins");
    fs::create_directories(folder);
    for (const char* file : {"DialogTestModule.so", "DialogTestModule.plugin.json", "Dialog Test Guide.html"})
        fs::create_symlink(fs::path(DIALOG_PLUGINS_DIR) / file, folder / file);
    RunAsPluginOf(folder);
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    Click(dialog, kHelp);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + folder.string() + "/Dialog%20Test%20Guide.html");
    EXPECT_TRUE(modal->messages.empty());

    browserStarts = false;
    modal->Answer(wxID_OK);
    Click(dialog, kHelp);
    ASSERT_EQ(modal->messages.size(), 1u);
    EXPECT_EQ(modal->messages[0], "No browser could be started to show " + opened[1] + ".");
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
    modal->Answer(wxID_OK);
    Click(dialog, kHelp);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(modal->messages.size(), 1u);
    EXPECT_EQ(modal->messages[0],
        "The user guide of Vireo Intake Sharpener 2 cannot be found: " + folder.string()
            + "/Dialog Test Guide.html");
}

TEST_F(HelpInfoTest, InfoOpensTheModulesWebPage)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    Click(dialog, kInfo);
    EXPECT_EQ(opened, std::vector<std::string> {"https://example.org/dozerid/dialog"});

    // An address that is no web page is not handed to the browser.
    params->modules[0]->infoAddress = "file:///etc/passwd";
    modal->Answer(wxID_OK);
    Click(dialog, kInfo);
    EXPECT_EQ(opened.size(), 1u);
    ASSERT_EQ(modal->messages.size(), 1u);
    EXPECT_EQ(modal->messages[0],
        "Vireo Intake Sharpener 2 names no web page of its own (\"file:///etc/passwd\").");
}

} // namespace
