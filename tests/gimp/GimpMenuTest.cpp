// The plug-in as a person uses it: GIMP with its windows on the display, the Dozerid entries
// under Filters chosen from the keyboard, the engine's dialog confirmed, the result undone in
// one step and repeated, and a recording replayed through GIMP's file chooser. GIMP's Script-Fu
// server answers what the image holds meanwhile.
#include "Fixtures.h"
#include "GimpSession.h"
#include "Pictures.h"
#include "Results.h"
#include "RunCommand.h"
#include "ScriptFuClient.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous limits against a hang; every wait ends as soon as what it waits for happens.
constexpr auto kStartLimit = 120s;
constexpr auto kStepLimit = 60s;
constexpr const char* kPicture = "camera8.png";
// GIMP's image window is titled after the picture: "[camera8] (imported)-1.0 (RGB color ...".
constexpr const char* kImageWindowTitle = "camera8";
constexpr const char* kDialogTitle = "^Norvane Dozerid$";
constexpr const char* kChooserTitle = "^Replay Recording$";

// A shell command run in the background in a process group of its own, its output to a file.
class BackgroundCommand {
public:
    BackgroundCommand(const std::string& command, const fs::path& log)
    {
        child = fork();
        if (child == 0) {
            setsid();
            execl("/bin/sh", "sh", "-c", (command + " > '" + log.string() + "' 2>&1").c_str(), nullptr);
            _exit(127);
        }
    }
    ~BackgroundCommand() { Stop(); }
    BackgroundCommand(const BackgroundCommand&) = delete;
    BackgroundCommand& operator=(const BackgroundCommand&) = delete;

    // Whether the command ended by itself before the deadline; ends it otherwise.
    bool AwaitEnd(std::chrono::seconds deadline)
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (child > 0 && std::chrono::steady_clock::now() < end) {
            if (waitpid(child, nullptr, WNOHANG) == child) {
                child = -1;
                return true;
            }
            std::this_thread::sleep_for(100ms);
        }
        Stop();
        return false;
    }

private:
    void Stop()
    {
        if (child <= 0)
            return;
        kill(-child, SIGKILL);
        waitpid(child, nullptr, 0);
        child = -1;
    }

    pid_t child = -1;
};

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(200ms);
    }
    return true;
}

// xdotool on the display: the first window whose title matches, keys, typing.
std::string Xdotool(const std::string& arguments)
{
    const CommandOutcome run = RunCommand("xdotool " + arguments);
    EXPECT_EQ(run.status, 0) << "xdotool " << arguments << "\n" << run.output;
    return run.output.substr(0, run.output.find('\n'));
}

std::string AwaitWindow(const std::string& title)
{
    const CommandOutcome search = RunCommand("timeout " + std::to_string(kStepLimit.count())
        + " xdotool search --sync --limit 1 --name '" + title + "'");
    EXPECT_EQ(search.status, 0) << "no window \"" << title << "\" appeared";
    return search.output.substr(0, search.output.find('\n'));
}

class GimpMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto reason = GimpSession::Unavailable())
            GTEST_SKIP() << *reason;
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            GTEST_SKIP()
                << "no display: GIMP's windows need one (scripts/test.sh runs the tests under xvfb-run)";
        for (const char* tool : {"xdotool", "import"}) {
            if (RunCommand(std::string("command -v ") + tool).status != 0)
                GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
        }
        root = FreshTestFolder("dozerid-gimp-menu");
        session.emplace(root / "gimp");
        WritePictures(root);
    }

    void TearDown() override
    {
        if (gimp && client)
            client->Send("(gimp-quit 1)");
        if (gimp && !gimp->AwaitEnd(kStepLimit))
            ADD_FAILURE() << "GIMP did not quit";
        gimp.reset();
        if (HasFailure())
            std::cout << "GIMP's output:\n" << FileText(root / "gimp.log");
        session.reset();
        if (!root.empty() && !HasFailure())
            fs::remove_all(root);
    }

    std::string Path(const std::string& name) const { return (root / name).string(); }

    void StartGimp()
    {
        const int port = FreePort();
        client.emplace(port);
        gimp.emplace(session->WindowedCommand(Path(kPicture),
                         "(plug-in-script-fu-server RUN-NONINTERACTIVE \"127.0.0.1\" " + std::to_string(port)
                             + " \"\")"),
            root / "gimp.log");
        ASSERT_TRUE(client->WaitForServer(kStartLimit)) << "GIMP did not start";
        image = client->Evaluate("(aref (cadr (gimp-image-list)) 0)");
        imageWindow = AwaitWindow(kImageWindowTitle);
        ASSERT_FALSE(imageWindow.empty());
    }

    int LayerCount() const
    {
        return std::atoi(client->Evaluate("(car (gimp-image-get-layers " + image + "))").c_str());
    }

    void ExpectLayerCount(int count) const
    {
        ASSERT_TRUE(WaitUntil([&] { return LayerCount() == count; }, kStepLimit))
            << "the image has " << LayerCount() << " layers, not " << count;
    }

    // A shortcut to GIMP's image window.
    void KeysToGimp(const std::string& keys) const
    {
        Xdotool("windowfocus --sync " + imageWindow + " key " + keys);
    }

    // A menu item by its keys: {"alt+r", "z", "p"} is Filters > Dozerid > Palette... Each key
    // but the last opens a menu, and the next waits until that menu is on screen: one typed
    // sooner (a busy machine is slow to open it) would go to the picture as a tool's shortcut.
    void ChooseFromMenu(const std::vector<std::string>& keys) const
    {
        Xdotool("windowfocus --sync " + imageWindow);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::size_t shown = VisibleGimpWindows();
            Xdotool("key " + keys[i]);
            if (i + 1 < keys.size()) {
                ASSERT_TRUE(WaitUntil([&] { return VisibleGimpWindows() > shown; }, kStepLimit))
                    << "no menu opened for " << keys[i];
            }
        }
    }

    // GIMP's windows on screen, its open menus among them.
    static std::size_t VisibleGimpWindows()
    {
        const std::string list = RunCommand("xdotool search --onlyvisible --classname '^gimp'").output;
        return static_cast<std::size_t>(std::count(list.begin(), list.end(), '\n'));
    }

    // dozerid apply --layers of an effect on the picture, with what it recorded.
    std::string Apply(const std::string& set, const std::string& effect, const std::string& tag) const
    {
        const std::string ora = Path(tag + ".ora");
        const CommandOutcome apply = RunCommand(std::string(DOZERID_PATH) + " apply '" + Path(kPicture)
            + "' -o '" + ora + "' --layers --module 'Vireo Palette 2' --set '" + set + "' --effect '" + effect
            + "' --record '" + Path(tag + ".json") + "'");
        EXPECT_EQ(apply.status, 0) << apply.output;
        return ora;
    }

    fs::path root;
    std::optional<GimpSession> session;
    std::optional<ScriptFuClient> client;
    std::optional<BackgroundCommand> gimp;
    std::string image;
    std::string imageWindow;
};

TEST_F(GimpMenuTest, TheDialogFromTheFiltersMenuAddsTheEffectsLayers)
{
    // In a new profile the Palette entry opens on the first effect of its module.
    const std::string warm = Apply("Warm And Cool", "Warm Light", "warm");
    const std::string neutral = Apply("Black And White", "Neutral", "neutral");
    ASSERT_NO_FATAL_FAILURE(StartGimp());
    ASSERT_EQ(LayerCount(), 1);

    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu({"alt+r", "z", "p"}));
    const std::string dialog = AwaitWindow(kDialogTitle);
    ASSERT_FALSE(dialog.empty());
    // The screenshot to look at: the engine's dialog over GIMP's window.
    fs::create_directories(SCREENSHOTS_DIR);
    std::this_thread::sleep_for(1s);
    const CommandOutcome shot
        = RunCommand(std::string("import -window root '") + SCREENSHOTS_DIR + "/gimp-dialog.png'");
    EXPECT_EQ(shot.status, 0) << shot.output;
    Xdotool("windowfocus --sync " + dialog + " key alt+o");
    ASSERT_NO_FATAL_FAILURE(ExpectLayerCount(2));

    // One undo step takes the whole result away; Filters > Repeat Last brings it back without
    // the dialog.
    KeysToGimp("ctrl+z");
    ExpectLayerCount(1);
    KeysToGimp("ctrl+f");
    ExpectLayerCount(2);

    // Filters > Dozerid > Replay Recording... asks for the recording with GIMP's file chooser.
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu({"alt+r", "z", "r"}));
    const std::string chooser = AwaitWindow(kChooserTitle);
    ASSERT_FALSE(chooser.empty());
    // Keys typed while the chooser opens its location field can go astray: the field, once
    // open, is filled again.
    Xdotool("windowfocus --sync " + chooser + " key ctrl+l");
    std::this_thread::sleep_for(500ms);
    Xdotool("windowfocus --sync " + chooser + " key ctrl+a type --delay 20 '" + Path("neutral.json") + "'");
    std::this_thread::sleep_for(500ms);
    Xdotool("windowfocus --sync " + chooser + " key Return");
    ExpectLayerCount(3);

    const std::string report = Path("menu.report");
    client->Evaluate("(begin (load " + SchemeString(session->HelpersFile())
        + ") (let ((port (open-output-file " + SchemeString(report) + "))) (dozerid-export " + image + " "
        + SchemeString(root.string()) + " \"menu\" port) (close-output-port port)))");
    const GimpResult result = ReadGimpResult(report);
    ASSERT_EQ(result.layers.size(), 3u);
    struct Expected {
        std::size_t layer;
        std::string ora;
    };
    for (const Expected& expected : {Expected {0, neutral}, Expected {1, warm}}) {
        const StackLayer top = StackOf(expected.ora).front();
        EXPECT_EQ(result.layers[expected.layer].name, top.name);
        ExpectSamePicture(Extract(expected.ora, top.source, Path("expected.png")),
            fixtures::ReadImage(Path("menu-" + std::to_string(expected.layer) + ".png")), 1);
    }
}

TEST_F(GimpMenuTest, CancellingTheDialogChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartGimp());
    client->Evaluate("(gimp-image-clean-all " + image + ")");
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu({"alt+r", "z", "i"}));
    const std::string dialog = AwaitWindow(kDialogTitle);
    ASSERT_FALSE(dialog.empty());
    Xdotool("windowfocus --sync " + dialog + " key Escape");
    // The plug-in of this test's GIMP, by its path; the last letter bracketed so that the shell
    // running pgrep does not match.
    const std::string plugin
        = "pgrep -f '" + (root / "gimp" / "plug-ins" / "dozerid-gimp" / "dozerid-gim").string() + "[p]'";
    EXPECT_TRUE(WaitUntil([&] { return RunCommand(plugin).status != 0; }, kStepLimit))
        << "the plug-in did not end";
    EXPECT_EQ(client->Evaluate("(car (gimp-image-is-dirty " + image + "))"), "0");
    EXPECT_EQ(LayerCount(), 1);
    EXPECT_NE(RunCommand("xdotool search --name 'GIMP Message'").status, 0) << "GIMP shows a message";
}

} // namespace
