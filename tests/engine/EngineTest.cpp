// The engine plug-in played through the dozerid program, headless, with a test module.
#include "Fixtures.h"
#include "RunCommand.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

using Outcome = CommandOutcome;

// The recorded parameters of a run of one effect of the test module: a sharpening on the background.
const std::string kNarrowEdges = R"({"VRAL": {"VlLs": [{"Objc": ["VRA ", {"VRMd": {"TEXT": "Vireo Intake Sharpener 2"},
    "VRSt": {"TEXT": "Sample Capture"}, "VRAc": {"TEXT": "Narrow Edges"}}]}]}})";

// Each test gets its own fresh folder holding the plug-ins folder, a home with a Documents folder,
// a config folder and a temporary folder, and every run of the program is pointed at them.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Everything the program reads or writes during a run sits below root, so TearDown
        // removing root clears all of it.
        root = FreshTestFolder("dozerid-engine");
        fs::create_directories(root / "plugins");
        fs::create_directories(root / "home" / "Documents");
        fs::create_directories(root / "config");
        // Names $HOME/Documents as the documents folder. Because Dozerid sets HOME and
        // XDG_CONFIG_HOME to this tree, the run-log tests find their log file in home/Documents.
        std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
        // Only the engine is linked here. Tests that need the test module install it themselves,
        // which leaves the first test with no modules at all.
        Install(ENGINE_DIR, "DozudarEngine");
        fs::create_directories(root / "tmp");
        // Kept in a member because the save test swaps it for a plain file before a later run, and
        // Dozerid reads it anew for each command.
        temporaryFolder = (root / "tmp").string();
        image = (root / "in.png").string();
        // Writes a 2×2, 3-channel, 8-bit picture at 100 ppi. The run log reports it as 1.44 x
        // 1.44, which matches 2 / 100 × 72 = 1.44.
        fixtures::Image picture = fixtures::Pattern(2, 2, 3, 8, false);
        picture.ppi = 100;
        fixtures::WriteImage(image, picture, false);
    }
    // remove_all deletes the installed symlinks themselves and leaves the built files they point
    // to.
    void TearDown() override { fs::remove_all(root); }

    // Links a built plug-in and its declaration into the run's plug-ins folder.
    void Install(const std::string& folder, const std::string& name)
    {
        // create_symlink throws if the link already exists, so each plug-in can be installed only
        // once per test.
        for (const std::string& file : {name + ".so", name + ".plugin.json"})
            fs::create_symlink(fs::path(folder) / file, root / "plugins" / file);
    }

    // Writes the JSON to the same params.json on every call, overwriting the last one, and returns
    // its path for --params.
    std::string Params(const std::string& json)
    {
        const fs::path path = root / "params.json";
        std::ofstream(path) << json;
        return path.string();
    }

    Outcome Dozerid(const std::string& arguments)
    {
        // Runs headless because DISPLAY and WAYLAND_DISPLAY are removed. HOME, the config folder
        // and TMPDIR all point into the test tree, and the output is captured in the returned
        // status and text.
        return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + (root / "home").string()
            + " XDG_CONFIG_HOME=" + (root / "config").string() + " TMPDIR=" + temporaryFolder + " "
            + DOZERID_PATH + " --plugins " + (root / "plugins").string() + " " + arguments);
    }

    Outcome PlayEngine(const std::string& params, const std::string& extra = "")
    {
        // Plays the engine by its quoted name on the input image. It names the output image and
        // the recorded-parameters file, and any extra arguments come last.
        return Dozerid("play \"Norvane Norvane Dozerid\" " + image + " -o " + (root / "out.png").string()
            + " --params " + Params(params) + " --record " + (root / "recorded.json").string() + " " + extra);
    }

    fs::path root;
    std::string temporaryFolder;
    std::string image;
};

TEST_F(EngineTest, WithoutModulesTheRunEndsWithItsMessage)
{
    // An empty effect list with no module installed: the missing-module message wins, with status
    // 1 and no output image.
    const Outcome run = PlayEngine(R"({"VRAL": {"VlLs": []}})");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("No Vireo modules available."), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(root / "out.png"));
}

TEST_F(EngineTest, ARecordedRunIsWrittenBack)
{
    Install(TEST_MODULE_DIR, "TestModule");
    std::string params = kNarrowEdges;
    // params.size() - 1 is the closing brace of the outermost object, so the three boolean keys
    // become siblings of VRAL.
    params.insert(params.size() - 1, R"(, "VRFl": {"bool": true}, "VRCM": {"bool": true}, "VRHE": {"bool": true})");
    const Outcome run = PlayEngine(params);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string recorded = FileText(root / "recorded.json");
    EXPECT_NE(recorded.find("\"TEXT\": \"Narrow Edges\""), std::string::npos) << recorded;
    // Matches the recorded file's own layout, a newline plus ten spaces, so the check depends on
    // how the recorder indents nested objects.
    EXPECT_NE(recorded.find("\"VRHE\": {\n          \"bool\": true"), std::string::npos) << recorded;
    EXPECT_TRUE(fs::exists(root / "out.png"));
    // The user defaults were stored after the successful run.
    EXPECT_NE(FileText(root / "config" / "com.Norvane.Dozerid.json").find("\"MergeResults\": true"),
        std::string::npos);
}

TEST_F(EngineTest, ARunThatWouldApplyNoEffectIsRefused)
{
    Install(TEST_MODULE_DIR, "TestModule");
    // The first case has a well-formed but empty list. The second has VRAL holding a long instead
    // of a list. Both must end with status 1 and leave no output image.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"VRAL": {"VlLs": []}})", "The recorded run names no effect to apply."},
        {R"({"VRAL": {"long": 3}})", "the list of effects (VRAL) is not a list"},
    };
    for (const auto& [params, message] : cases) {
        const Outcome run = PlayEngine(params);
        EXPECT_EQ(run.status, 1) << params;
        EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(root / "out.png")) << params;
    }
}

TEST_F(EngineTest, RecordedEntriesAreResolvedAndPlayed)
{
    Install(TEST_MODULE_DIR, "TestModule");
    const std::string entry
        = R"({"VRAL": {"VlLs": [{"Objc": ["VRA ", {"VRMd": {"TEXT": "Vireo Intake Sharpener 2"},
        "VRSt": {"TEXT": "Sample Capture"}, "VRAc": {"TEXT": "%s"}}]}]}})";
    // Replaces the one "%s" marker in the entry with the effect name; this is plain text
    // replacement, not formatting.
    auto withEffect = [&](const std::string& effect) {
        std::string text = entry;
        text.replace(text.find("%s"), 2, effect);
        return text;
    };
    // The test module's set has no "Wide Edges" effect, so resolving the entry fails and the
    // message names set/effect.
    const Outcome missing = PlayEngine(withEffect("Wide Edges"));
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.output.find("Sample Capture/Wide Edges is not available"), std::string::npos)
        << missing.output;

    EXPECT_FALSE(fs::exists(root / "out.png"));

    const Outcome found = PlayEngine(withEffect("Narrow Edges"));
    EXPECT_EQ(found.status, 0) << found.output;
    EXPECT_TRUE(fs::exists(root / "out.png"));
    EXPECT_NE(FileText(root / "recorded.json").find("\"TEXT\": \"Narrow Edges\""), std::string::npos);
}

TEST_F(EngineTest, TheDialogNeedsADisplay)
{
    Install(TEST_MODULE_DIR, "TestModule");
    // --dialog asks for the interactive dialog, and the environment from Dozerid has no display
    // variables.
    const Outcome run = PlayEngine(R"({"VRMd": {"TEXT": "Vireo Intake Sharpener 2"}})", "--dialog");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("needs a display"), std::string::npos) << run.output;
}

TEST_F(EngineTest, ASixteenBitImageIsRefusedOnAHostOfVersionSevenOrOlder)
{
    Install(TEST_MODULE_DIR, "TestModule");
    // Overwrites the shared input image with a 16-bit version of the same pattern.
    fixtures::Image picture = fixtures::Pattern(2, 2, 3, 16, false);
    picture.ppi = 100;
    fixtures::WriteImage(image, picture, false);
    // An empty effect list makes the outcome depend only on the depth check at version 7.
    const Outcome old = PlayEngine(R"({"VRAL": {"VlLs": []}})", "--host-version 7");
    EXPECT_EQ(old.status, 1);
    EXPECT_NE(old.output.find("16-bit images need a host of version 8 or later"), std::string::npos) << old.output;
    EXPECT_FALSE(fs::exists(root / "out.png"));
    // Version 8 takes 16 bits (the test module's records then ask for version 10).
    const Outcome newer = PlayEngine(R"({"VRAL": {"VlLs": []}})", "--host-version 8");
    // At version 8 the depth check passes and the run goes on to the module check.
    EXPECT_EQ(newer.output.find("16-bit"), std::string::npos) << newer.output;
    EXPECT_NE(newer.output.find("No Vireo modules available."), std::string::npos) << newer.output;
}

TEST_F(EngineTest, TheRunLogIsWrittenOnlyWhenItsFileExists)
{
    Install(TEST_MODULE_DIR, "TestModule");
    const fs::path log = root / "home" / "Documents" / "DODadoroz-Log.txt";
    ASSERT_EQ(PlayEngine(kNarrowEdges).status, 0);
    // Three runs share one log path: absent, then an empty file, then a file that already holds a
    // run.
    EXPECT_FALSE(fs::exists(log)) << "the engine never creates the log";

    // Creating the empty file is what turns logging on for the following runs.
    std::ofstream(log).close();
    ASSERT_EQ(PlayEngine(kNarrowEdges).status, 0);
    const std::string lines = FileText(log);
    for (const char* line : {"NV Dozerid entry: PS Photoshop/Do It",
             "Initial Image: 1.44 x 1.44 (100 ppi) 8-bit RGB", "  Module: Vireo Intake Sharpener 2",
             "    Set: Sample Capture", "Final Image: 1.44 x 1.44 (100 ppi) 8-bit RGB", "    Layers: 0",
             "Return value: 0", "NV Dozerid exit:  PS Photoshop/Do It"})
        EXPECT_NE(lines.find(line), std::string::npos) << line << "\n" << lines;
    EXPECT_EQ(lines.substr(0, 2), "20") << "lines start with their time stamp";

    ASSERT_EQ(PlayEngine(kNarrowEdges).status, 0);
    // The file grew past the earlier contents, so the third run appended rather than rewrote.
    EXPECT_GT(FileText(log).size(), lines.size()) << "every run appends";
}

TEST_F(EngineTest, WithTheRunLogFileTheUserStillSeesWhyARunFailed)
{
    Install(TEST_MODULE_DIR, "TestModule");
    const fs::path log = root / "home" / "Documents" / "DODadoroz-Log.txt";
    std::ofstream(log).close();
    const Outcome run = PlayEngine(R"({"VRAL": {"VlLs": [{"Objc": ["VRA ", {"VRMd": {"TEXT": "Vireo Intake Sharpener 2"},
        "VRSt": {"TEXT": "Sample Capture"}, "VRAc": {"TEXT": "Wide Edges"}}]}]}})");
    // The error text must reach the terminal even though a log file exists, while informational
    // lines such as the return value stay out of the terminal output.
    EXPECT_NE(run.status, 0);
    const std::string why = "Sample Capture/Wide Edges is not available for this image.";
    EXPECT_NE(run.output.find(why), std::string::npos) << "on the terminal:\n" << run.output;
    EXPECT_NE(FileText(log).find(why), std::string::npos) << "in the run log:\n" << FileText(log);
    EXPECT_EQ(run.output.find("Return value"), std::string::npos) << "information lines stay in the log file";
}

TEST_F(EngineTest, TheRunLogEndsWithTheSaveTest)
{
    Install(TEST_MODULE_DIR, "TestModule");
    const fs::path log = root / "home" / "Documents" / "DODadoroz-Log.txt";
    std::ofstream(log).close();
    ASSERT_EQ(PlayEngine(kNarrowEdges).status, 0);
    const std::string saved = FileText(log);
    EXPECT_NE(saved.find("    Save test: success\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Document Info"), std::string::npos) << saved;
    // After a successful save test the temporary folder is empty again.
    EXPECT_TRUE(fs::is_empty(temporaryFolder)) << "no temporary file is left";

    // A temporary folder that is a file makes the save test fail; the dump follows the exit line.
    std::ofstream(log).close();
    // TMPDIR now names the input image, a regular file, so the save test cannot create its
    // temporary file.
    temporaryFolder = image;
    ASSERT_EQ(PlayEngine(kNarrowEdges).status, 0)
        << "the save test leaves the result as it was";
    const std::string failed = FileText(log);
    // at carries the last match forward, so the lines must appear in this order: the failure, the
    // exit line, then the document and channel dump.
    std::size_t at = 0;
    for (const char* line : {"    Save test: -36\n", "there is no temporary folder: Not a directory\n",
             "Return value: 0\n", "NV Dozerid exit:  PS Photoshop/Do It\n", "Document Info\n",
             "  keyTitle(typeChar) = in.png\n", "  keyNumberOfLayers(typeInteger) = 0\n",
             "  keyNumberOfChannels(typeInteger) = 3\n", "Channel 1 Info\n", "  keyName(typeChar) = Red\n",
             "Channel 3 Info\n", "  keyName(typeChar) = Blue\n"}) {
        at = failed.find(line, at);
        ASSERT_NE(at, std::string::npos) << "in order: " << line << "\n" << failed;
    }
    EXPECT_EQ(failed.find("Layer 1 Info"), std::string::npos) << "the image has its background only";
}

} // namespace
