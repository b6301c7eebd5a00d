// The dozerid program run as a user runs it: real files in, real files out.
#include "Fixtures.h"
#include "RunCommand.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <filesystem>
#include <memory>

namespace {

using Outcome = CommandOutcome;

// Every run loads the test plug-ins from TEST_PLUGINS_DIR.
Outcome Dozerid(const std::string& arguments)
{
    return RunCommand(std::string(DOZERID_PATH) + " --plugins " + TEST_PLUGINS_DIR + " " + arguments);
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class DozeridTest : public ::testing::Test {
protected:
    // Writes a 24 x 16 test pattern with the given bands, depth, profile, EXIF and resolution into
    // the scratch folder and returns its path; gray is passed on to the writer.
    std::string Image(const std::string& name, int bands, int depth, bool gray, fixtures::Bytes icc = {},
        fixtures::Bytes exif = {}, double ppi = 300)
    {
        fixtures::Image image = fixtures::Pattern(24, 16, bands, depth, false);
        image.ppi = ppi;
        image.icc = std::move(icc);
        image.exif = std::move(exif);
        const std::string path = scratch.Path(name);
        fixtures::WriteImage(path, image, gray);
        return path;
    }

    // Writes text as raw bytes, used for parameter files and deliberately broken inputs.
    std::string Text(const std::string& name, const std::string& text)
    {
        const std::string path = scratch.Path(name);
        fixtures::WriteFile(path, fixtures::Bytes(text.begin(), text.end()));
        return path;
    }

    fixtures::ScratchFolder scratch;
};

TEST_F(DozeridTest, ListsPluginsAndThoseThatRefuse)
{
    const Outcome current = Dozerid("plugins");
    EXPECT_EQ(current.status, 0) << current.output;
    EXPECT_TRUE(
        Contains(current.output, "Test Automation (automation, event \"dozeridTestAutomation\"): loaded"))
        << current.output;
    // A plug-in whose library is missing is still listed by name.
    EXPECT_TRUE(Contains(current.output, "Missing Library")) << current.output;

    // --host-version 9 makes the test plug-in refuse; listing still exits 0 and reports the
    // refusal with its code.
    const Outcome old = Dozerid("plugins --host-version 9");
    EXPECT_EQ(old.status, 0);
    EXPECT_TRUE(Contains(old.output,
        "Test Automation (automation, event \"dozeridTestAutomation\"): refused: "
        "refused to load on this host (code -30900)"))
        << old.output;
}

TEST_F(DozeridTest, InfoShowsWhatThePluginsRead)
{
    const std::string camera = Image(
        "camera.jpg", 3, 8, false, fixtures::MakeProfile(false, "sRGB IEC61966-2.1"), fixtures::CameraExif());
    const Outcome jpeg = Dozerid("info " + camera);
    EXPECT_EQ(jpeg.status, 0) << jpeg.output;
    // Points are pixels / ppi x 72: 24 / 300 x 72 = 5.76 and 16 / 300 x 72 = 3.84.
    for (const char* line :
        {"File:        camera.jpg (JPEG)", "Mode:        RGB", "Depth:       8 bits per channel",
            "Size:        24 x 16 pixels, 5.76 x 3.84 points", "Resolution:  300 pixels per inch",
            "Profile:     sRGB IEC61966-2.1", "camera data yes", "Layers:      0"})
        EXPECT_TRUE(Contains(jpeg.output, line)) << line << "\n" << jpeg.output;

    const Outcome tiff = Dozerid("info " + Image("scan.tif", 1, 16, true, {}, {}, 72));
    EXPECT_EQ(tiff.status, 0) << tiff.output;
    // At 72 ppi points equal pixels; a file without EXIF reports 0 tags and no camera data.
    for (const char* line : {"(TIFF)", "Mode:        Grayscale", "Depth:       16 bits per channel",
             "Size:        24 x 16 pixels, 24 x 16 points", "Profile:     None", "EXIF:        0 tags",
             "camera data no", "Channels:    1"})
        EXPECT_TRUE(Contains(tiff.output, line)) << line << "\n" << tiff.output;
}

TEST_F(DozeridTest, InfoSeesTheCameraDataOfARawConvertersTiff)
{
    // CameraTiff gives TIFF bytes that info must recognise as carrying camera data.
    const std::string raw = scratch.Path("raw.tif");
    fixtures::WriteFile(raw, fixtures::CameraTiff());
    const Outcome info = Dozerid("info " + raw);
    EXPECT_EQ(info.status, 0) << info.output;
    for (const char* line : {"(TIFF)", "Depth:       16 bits per channel", "camera data yes"})
        EXPECT_TRUE(Contains(info.output, line)) << line << "\n" << info.output;
}

// The TIFF Compression tag of the file, as libtiff reads it; 0 when it cannot.
uint16_t TiffCompressionTag(const std::string& path)
{
    // The unique_ptr closes the file on every return; when TIFFOpen fails it holds null and the
    // tag stays 0.
    const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(path.c_str(), "r"), TIFFClose);
    uint16_t compression = 0;
    if (tiff)
        TIFFGetField(tiff.get(), TIFFTAG_COMPRESSION, &compression);
    return compression;
}

TEST_F(DozeridTest, OpenAndSaveKeepsPixelsDepthAndProfile)
{
    // 240 ppi and a named profile make a save that drops either one show up in the checks.
    const std::string input
        = Image("in.tif", 3, 16, false, fixtures::MakeProfile(false, "Wide Gamut Test"), {}, 240);
    const struct {
        const char* option;
        uint16_t compression;
    } cases[] = {{"", COMPRESSION_ZSTD}, {" --tiff-compression smallest", COMPRESSION_ZSTD},
        {" --tiff-compression compatible", COMPRESSION_ADOBE_DEFLATE}};
    // No option gives the same ZSTD compression as smallest, while compatible gives Adobe deflate;
    // each case overwrites the same out.tif.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.option);
        const std::string output = scratch.Path("out.tif");
        // With select, samples, depth, profile description and ppi must match the input after the
        // save.
        const Outcome run = Dozerid("play select " + input + " -o " + output + test.option);
        ASSERT_EQ(run.status, 0) << run.output;
        const fixtures::Image before = fixtures::ReadImage(input);
        const fixtures::Image after = fixtures::ReadImage(output);
        EXPECT_EQ(after.depth, 16);
        EXPECT_EQ(after.samples, before.samples);
        EXPECT_EQ(fixtures::DescriptionOf(after.icc), "Wide Gamut Test");
        EXPECT_NEAR(after.ppi, 240, 0.01);
        EXPECT_EQ(TiffCompressionTag(output), test.compression);
    }
}

TEST_F(DozeridTest, PlaysRecordsAndReplays)
{
    const std::string input = Image("in.png", 3, 8, false);
    // @task selects the test plug-in's behaviour; the crash test below uses the same key.
    const std::string params = Text("count.json", R"({"@task": {"TEXT": "count"}})");
    const std::string recorded = scratch.Path("recorded.json");
    const Outcome play = Dozerid("play dozeridTestAutomation " + input + " -o " + scratch.Path("played.png")
        + " --params " + params + " --record " + recorded);
    ASSERT_EQ(play.status, 0) << play.output;
    const fixtures::Bytes bytes = fixtures::ReadFile(recorded);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_TRUE(Contains(text, "\"event\": \"dozeridTestAutomation\"")) << text;
    EXPECT_TRUE(Contains(text, "\"Cnt \": {")) << "the plug-in's answer is recorded\n" << text;

    // Replays the recording on the same input; only success and an output file are checked.
    const Outcome replay
        = Dozerid("replay " + recorded + " " + input + " -o " + scratch.Path("replayed.png"));
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_TRUE(std::filesystem::exists(scratch.Path("replayed.png")));
}

TEST_F(DozeridTest, FailuresSayWhyAndLeaveNoOutput)
{
    const std::string input = Image("in.png", 3, 8, false);
    const std::string output = scratch.Path("out.png");
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    // Status 1 marks a run that failed, status 2 a command line that was refused; the message part
    // must appear in the output.
    const Case cases[] = {
        {"play noSuchEvent " + input + " -o " + output, 1,
            "noSuchEvent: no command or plug-in answers the event \"noSuchEvent\""},
        {"play dozeridTestAutomation " + input + " -o " + output + " --params "
                + Text("address.json", R"({"VRDt": {"tdta": "0011223344556677"}})"),
            1, "descriptor.VRDt: holds an in-process address"},
        {"play select " + input + " -o " + output + " --params " + Text("broken.json", "{\"Wdth\": "), 1,
            "broken.json"},
        {"replay " + Text("old.json", R"({"dozeridActions": 7, "steps": []})") + " " + input + " -o "
                + output,
            1, "not a recorded action file of this version"},
        {"info " + scratch.Path("missing.jpg"), 1, "missing.jpg"},
        {"play select " + input, 2, "needs -o OUT"},
        {"frobnicate", 2, "unknown command \"frobnicate\""},
        {"info --colour " + input, 2, "unknown option --colour"},
        {"play select " + input + " -o " + output + " --tiff-compression tiny", 2,
            "--tiff-compression takes fast, smallest or compatible, not \"tiny\""},
    };
    // Every case uses the same out.png, so a case that left it would also fail every later one.
    for (const Case& c : cases) {
        const Outcome run = Dozerid(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_TRUE(Contains(run.output, c.message)) << c.arguments << "\n" << run.output;
        EXPECT_FALSE(std::filesystem::exists(output)) << c.arguments;
    }
}

TEST_F(DozeridTest, APluginThatCrashesIsNamed)
{
    const std::string params = Text("crash.json", R"({"@task": {"TEXT": "crash"}})");
    const Outcome run = Dozerid("play dozeridTestAutomation " + Image("in.png", 3, 8, false) + " -o "
        + scratch.Path("out.png") + " --params " + params);
    // Any non-zero status passes; the message must name both the plug-in and the event.
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(Contains(
        run.output, "the plug-in \"Test Automation\" crashed while playing \"dozeridTestAutomation\""))
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("out.png")));
}

TEST_F(DozeridTest, InfoReadsTheHeaderOnly)
{
    // Gray PNGs whose image data is not deflate: their pixels cannot be decoded, their facts read.
    const struct {
        const char* name;
        uint32_t width, height;
        std::size_t dataBytes;
        const char* working; // what playing on the picture says
    } cases[] = {
        {"undecodable.png", 300, 200, 2000, "damaged or truncated image data"},
        // More than a run can hold, with as much data as deflate could make them from
        // (12000 rows of 20001 bytes / 1032).
        {"large.png", 20000, 12000, 232571, "the image is too large (20000 x 12000 pixels"},
    };
    for (const auto& test : cases) {
        const std::string path = scratch.Path(test.name);
        // info must report the header size from such a file, while play must fail with status 1
        // and the given message.
        fixtures::WriteFile(path, fixtures::GrayPng(test.width, test.height, fixtures::Bytes(test.dataBytes, 0x55)));
        const Outcome info = Dozerid("info " + path);
        EXPECT_EQ(info.status, 0) << info.output;
        const std::string size = std::to_string(test.width) + " x " + std::to_string(test.height) + " pixels";
        EXPECT_TRUE(Contains(info.output, "Size:        " + size)) << info.output;
        // Playing needs the pixels, so the first case fails as damaged data and the second as too
        // large.
        const Outcome play = Dozerid("play dozeridTestAutomation " + path + " -o " + scratch.Path("out.png"));
        EXPECT_EQ(play.status, 1) << play.output;
        EXPECT_TRUE(Contains(play.output, test.working)) << play.output;
    }
}

TEST_F(DozeridTest, TwoDashesEndTheOptions)
{
    // The leading dash makes the relative name look like an option.
    const std::string dashed = scratch.Path("-dashed.png");
    fixtures::WriteImage(dashed, fixtures::Pattern(4, 2, 3, 8, false), false);
    // Runs inside the scratch folder so the name can be given without a path.
    const std::string inFolder = "cd " + scratch.Path("") + " && ";
    const Outcome refused = RunCommand(inFolder + DOZERID_PATH + " info -dashed.png");
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(Contains(refused.output, "unknown option -dashed.png")) << refused.output;
    // -- ends the options, so the same name is read as a file.
    const Outcome info = RunCommand(inFolder + DOZERID_PATH + " info -- -dashed.png");
    EXPECT_EQ(info.status, 0) << info.output;
    EXPECT_TRUE(Contains(info.output, "File:        -dashed.png (PNG)")) << info.output;
}

TEST_F(DozeridTest, EveryCommandHasHelp)
{
    const Outcome overview = Dozerid("--help");
    EXPECT_EQ(overview.status, 0);
    // Each command's own help exits 0 with its usage line, and the overview lists it on a line
    // indented by two spaces.
    for (const char* command : {"plugins", "info", "play", "replay", "list", "apply"}) {
        const Outcome run = Dozerid(std::string(command) + " --help");
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(Contains(run.output, std::string("usage: dozerid ") + command)) << run.output;
        EXPECT_TRUE(Contains(overview.output, std::string("\n  ") + command + " ")) << overview.output;
    }
    // help itself appears in the overview with its optional command.
    EXPECT_TRUE(Contains(overview.output, "\n  help [COMMAND] ")) << overview.output;
}

} // namespace
