// The auxiliary plug-ins played on image files through the dozerid program.
#include "Fixtures.h"
#include "RunCommand.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

using Outcome = CommandOutcome;

// Each test gets a fresh folder whose plugins folder links four plug-ins, each as a library and
// its .plugin.json, plus an input picture in.png.
class DozeridPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = FreshTestFolder("dozerid-aux-play");
        fs::create_directories(root / "plugins");
        for (const char* name :
            {"ImageDataReader", "ProcessorPlugin", "HistogramReader", "HistogramCurves"}) {
            for (const std::string& file : {std::string(name) + ".so", std::string(name) + ".plugin.json"})
                fs::create_symlink(fs::path(PLUGINS_DIR) / file, root / "plugins" / file);
        }
        fixtures::Image picture;
        picture.width = 48;
        picture.height = 32;
        picture.bands = 3;
        // 186 ppi places the picture between the two points of the resolution curve in the curve
        // test.
        picture.ppi = 186;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                for (int c = 0; c < 3; ++c)
                    picture.samples.push_back(
                        static_cast<uint16_t>((x * 7 + y * 3 + c * 50) % 256 > 128 ? 220 : 30 + x + y));
            }
        }
        image = (root / "in.png").string();
        // false writes it as colour, not gray.
        fixtures::WriteImage(image, picture, false);
    }
    // Removes the folder with every output and recorded file, so no case sees another test's
    // files.
    void TearDown() override { fs::remove_all(root); }

    // Writes the JSON to NAME.json in the test folder and returns its path for --params.
    std::string Params(const std::string& name, const std::string& json)
    {
        const fs::path path = root / (name + ".json");
        std::ofstream(path) << json;
        return path.string();
    }

    Outcome Dozerid(const std::string& arguments)
    {
        // --plugins points at this test's folder, so the linked plug-ins are the ones found.
        return RunCommand(std::string(DOZERID_PATH) + " --plugins " + (root / "plugins").string() + " " + arguments);
    }

    // Plays event on the image with the parameters; the output and the recorded action go
    // to NAME.png and NAME-recorded.json.
    Outcome Play(const std::string& name, const std::string& event, const std::string& json)
    {
        // The event is quoted so it reaches the program as one argument.
        return Dozerid("play \"" + event + "\" " + image + " -o " + Out(name) + " --params "
            + Params(name, json) + " --record " + (root / (name + "-recorded.json")).string());
    }

    // Each play writes NAME.png, which the checks then read back.
    std::string Out(const std::string& name) const { return (root / (name + ".png")).string(); }

    fs::path root;
    std::string image;
};

TEST_F(DozeridPlayTest, EachPluginPlaysOnAnImageWithAParametersFile)
{
    struct Case {
        const char* name;
        const char* event;
        const char* json;
        bool changesPixels;
        const char* recorded; // a piece of the recorded action
    };
    // The first three cases only read or store, so the pixels stay; the reader case shows the
    // recording holds the plug-in's own form of the value, R005 for the given R5.
    const Case cases[] = {
        {"size", "788F5A74-B008-4992-839A-4818417D2B2D", R"({"command": {"long": 0}})", false, nullptr},
        {"mean", "788F5A74-B008-4992-839A-4818417D2B2D", R"({"command": {"long": 2}})", false, nullptr},
        {"store", "VRSProcessor", R"({"Domn": {"TEXT": "Edge Width"}, "PCmp": {"bool": true}})", false,
            R"("PCmp": {)"},
        {"blur", "VRSProcessor",
            R"({"Domn": {"TEXT": "Width"}, "Func": {"TEXT": "Gaussian Blur"}, "UCmp": {"bool": false},
                "PLst": {"VlLs": [{"Objc": ["Parm", {"Nm  ": {"TEXT": "Radius"}, "Crv ": {"VlLs": [
                {"Objc": ["Pnt ", {"Hrzn": {"doub": 0}, "Vrtc": {"UntF": ["#Pxl", 1.5]}}]}]}}]}]}})",
            true, R"("TEXT": "Gaussian Blur")"},
        {"reader", "NVHistogramReader", R"({"hVal": {"VlLs": [{"TEXT": "ShadowR=R5"}]}})", false,
            R"("TEXT": "ShadowR=R005")"},
        {"curves", "NVHistogramCurves", R"({"HCMp": {"VlLs": [{"TEXT": "Red,64,32"}]}})", true,
            R"("TEXT": "Red,64,32")"},
    };
    const fixtures::Image original = fixtures::ReadImage(image);
    for (const Case& c : cases) {
        const Outcome run = Play(c.name, c.event, c.json);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.output;
        const fixtures::Image result = fixtures::ReadImage(Out(c.name));
        // Compares whole sample vectors, so a single changed sample counts as a change.
        EXPECT_EQ(result.samples != original.samples, c.changesPixels) << c.name;
        if (c.recorded != nullptr) {
            const std::string recorded = FileText(root / (std::string(c.name) + "-recorded.json"));
            EXPECT_NE(recorded.find(c.recorded), std::string::npos) << c.name << ": " << recorded;
        }
    }
}

TEST_F(DozeridPlayTest, AnUnsharpMaskOnAResolutionCurveEqualsTheDirectOne)
{
    // The image has 186 ppi: the radius curve (72, 1) .. (300, 3) gives 2.
    const Outcome curve = Play("curve", "VRSProcessor",
        R"({"Domn": {"TEXT": "Resolution"}, "Func": {"TEXT": "Unsharp Mask"}, "UCmp": {"bool": false},
            "PLst": {"VlLs": [
              {"Objc": ["Parm", {"Nm  ": {"TEXT": "Amount"}, "Crv ": {"VlLs": [
                {"Objc": ["Pnt ", {"Hrzn": {"doub": 0}, "Vrtc": {"UntF": ["#Prc", 150]}}]}]}}]},
              {"Objc": ["Parm", {"Nm  ": {"TEXT": "Radius"}, "Crv ": {"VlLs": [
                {"Objc": ["Pnt ", {"Hrzn": {"doub": 72}, "Vrtc": {"UntF": ["#Pxl", 1]}}]},
                {"Objc": ["Pnt ", {"Hrzn": {"doub": 300}, "Vrtc": {"UntF": ["#Pxl", 3]}}]}]}}]}]}})");
    ASSERT_EQ(curve.status, 0) << curve.output;
    // Linear interpolation gives 1 + (186 - 72) / (300 - 72) x 2 = 2 pixels, the radius given
    // directly here, with the same single-point amount of 150.
    const Outcome direct = Play("direct", "UnsM",
        R"({"Amnt": {"UntF": ["#Prc", 150]}, "Rds ": {"UntF": ["#Pxl", 2]}, "Thsh": {"long": 0}})");
    ASSERT_EQ(direct.status, 0) << direct.output;
    EXPECT_EQ(fixtures::ReadImage(Out("curve")).samples, fixtures::ReadImage(Out("direct")).samples);

    // The recorded run replays to the same pixels.
    const Outcome replay = Dozerid(
        "replay " + (root / "curve-recorded.json").string() + " " + image + " -o " + Out("replayed"));
    ASSERT_EQ(replay.status, 0) << replay.output;
    // Compared with the direct result, so replaying the curve-driven recording matches the curve
    // run as well.
    EXPECT_EQ(fixtures::ReadImage(Out("replayed")).samples, fixtures::ReadImage(Out("direct")).samples);
}

TEST_F(DozeridPlayTest, AnUnknownImageDataCommandFailsAndSavesNothing)
{
    const Outcome run
        = Play("unknown", "788F5A74-B008-4992-839A-4818417D2B2D", R"({"command": {"long": 9}})");
    // Status 1 marks the refused run, and no output file may be left behind.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("the parameters were refused"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(Out("unknown")));
}

} // namespace
