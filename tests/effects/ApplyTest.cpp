// dozerid apply as a person runs it, with every plug-in installed: a recorded run replays to
// the same pixels on the same picture, and a failing effect writes nothing.
#include "Fixtures.h"
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>

namespace {

using Outcome = CommandOutcome;

// Runs the command-line program as a child process on a generated picture in a scratch folder.
// Each test gets its own folder and input file, so outputs and preferences from one test never
// reach another.
class ApplyTest : public ::testing::Test {
protected:
    // Writes a 240 x 160, 3-channel, 8-bit pattern at 300 ppi with an embedded profile as in.png.
    // The pixel size is what the list test expects to read back as "Now: 240 x 160 pixels".
    void SetUp() override
    {
        fixtures::Image picture = fixtures::Pattern(240, 160, 3, 8, false);
        picture.ppi = 300;
        picture.icc = fixtures::MakeProfile(false, "sRGB IEC61966-2.1");
        input = scratch.Path("in.png");
        fixtures::WriteImage(input, picture, false);
    }

    // Unsetting DISPLAY and WAYLAND_DISPLAY makes the program run without a graphical session.
    // XDG_CONFIG_HOME sends its preferences into the scratch folder. The arguments are appended as
    // given, so names with spaces must come already quoted, as the cases do.
    Outcome Dozerid(const std::string& arguments)
    {
        return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME=" + scratch.Path("config") + " "
            + DOZERID_PATH + " --plugins " + PLUGINS_DIR + " " + arguments);
    }

    // Each file a test reads or writes is named through scratch.Path.
    fixtures::ScratchFolder scratch;
    std::string input;
};

// Each case is applied once with --record, and the recording is then replayed on the same input
// into a second file. The two results must match sample for sample.
TEST_F(ApplyTest, ARecordedRunReplaysToTheSamePixels)
{
    const struct {
        const char* arguments;
    } cases[] = {
        {"--module \"Vireo Palette 2\" --set \"Auto Color Balance\" --effect Balance"},
        {"--module \"Vireo Final Sharpener 2\" --set \"Screen Output\" --effect \"Screen Medium\" --resize 600px"},
        {"--module \"Vireo Intake Sharpener 2\" --set \"Automatic (Measured Edges)\" --effect \"Medium Edges\""},
    };
    // The three output names are reused by every case, so each case's runs overwrite the files the
    // previous case left.
    for (const auto& c : cases) {
        // Tags every failure inside the loop with the case's arguments.
        SCOPED_TRACE(c.arguments);
        const std::string applied = scratch.Path("applied.png");
        const std::string replayed = scratch.Path("replayed.png");
        const std::string recorded = scratch.Path("recorded.json");
        const Outcome apply = Dozerid("apply " + input + " -o " + applied + " --record " + recorded + " " + c.arguments);
        // An ASSERT in the loop ends the whole test at the first failing case; comparing files
        // that were never written would tell nothing.
        ASSERT_EQ(apply.status, 0) << apply.output;
        const Outcome replay = Dozerid("replay " + recorded + " " + input + " -o " + replayed);
        ASSERT_EQ(replay.status, 0) << replay.output;
        const fixtures::Image first = fixtures::ReadImage(applied);
        const fixtures::Image second = fixtures::ReadImage(replayed);
        EXPECT_EQ(first.width, second.width);
        EXPECT_TRUE(first.samples == second.samples) << "the replay must give the same pixels";
        // Without this check, an effect that did nothing would still pass, since two untouched
        // copies are equal.
        EXPECT_FALSE(first.samples == fixtures::ReadImage(input).samples) << "the effect changed the picture";
    }
}

TEST_F(ApplyTest, ABatchSetFilePlaysEveryEntryWithItsResize)
{
    // The batch set format: module, set, effect, then the resize and mask fields.
    const std::string batch = scratch.Path("web.vrs");
    // Each line is one entry with tab-separated fields. The second entry carries the resize and
    // mask fields after its effect; the first entry has only the three names.
    std::FILE* file = std::fopen(batch.c_str(), "w");
    std::fputs("Vireo Palette 2\tWarm And Cool\tWarm Light\n"
               "Vireo Final Sharpener 2\tScreen Output\tScreen Medium\t(W=600)\t600\t0\t0\t0\t0\ty\t1\n",
        file);
    std::fclose(file);
    const std::string output = scratch.Path("batch.png");
    const Outcome run = Dozerid("apply " + input + " -o " + output + " --batch " + batch);
    ASSERT_EQ(run.status, 0) << run.output;
    // Runs the sharpening entry alone with the same 600px resize. A result that differs from the
    // batch result shows that the warming entry ran as well.
    const std::string single = scratch.Path("single.png");
    const Outcome alone = Dozerid("apply " + input + " -o " + single
        + " --module \"Vireo Final Sharpener 2\" --set \"Screen Output\" --effect \"Screen Medium\" --resize 600px");
    ASSERT_EQ(alone.status, 0) << alone.output;
    const fixtures::Image batched = fixtures::ReadImage(output);
    // The aspect ratio is kept: 160 * 600 / 240 = 400.
    EXPECT_EQ(batched.width, 600);
    EXPECT_EQ(batched.height, 400);
    EXPECT_FALSE(batched.samples == fixtures::ReadImage(single).samples) << "the warming entry played too";
}

TEST_F(ApplyTest, AMisspeltNameIsAnsweredWithTheClosestOfferedNamesAndWritesNothing)
{
    const struct {
        const char* names;
        const char* answer;
    } cases[] = {
        {"--module \"Vireo Palette 2\" --set Saturation --effect \"More Saturaton\"",
            "The effect Vireo Palette 2/Saturation/More Saturaton is not available for this image. Did you mean "
            "\"More Saturation\"?"},
        {"--module \"Vireo Palette 2\" --set Saturatio --effect \"More Saturation\"", "Did you mean \"Saturation\"?"},
        {"--module \"Vireo Palete 2\" --set Saturation --effect \"More Saturation\"",
            "no installed module plug-in carries the module \"Vireo Palete 2\". Did you mean \"Vireo Palette 2\"?"},
        {"--module \"Vireo Palette 2\" --set \"Warm And Cool\" --effect Lukewarm",
            "Offered: \"Warm Light\", \"Warm Strong\", \"Cool Light\", \"Cool Strong\"."},
    };
    // All cases share one output name. This works because each run must leave no file there.
    const std::string output = scratch.Path("out.png");
    for (const auto& c : cases) {
        const Outcome run = Dozerid("apply " + input + " -o " + output + " " + c.names);
        EXPECT_EQ(run.status, 1) << c.names;
        EXPECT_NE(run.output.find(c.answer), std::string::npos) << run.output;
        // Any four-digit/two-digit/two-digit group in the output counts as a time stamp and fails
        // the case.
        EXPECT_FALSE(std::regex_search(run.output, std::regex("[0-9]{4}/[0-9]{2}/[0-9]{2}")))
            << "no time stamps on the terminal:\n" << run.output;
        EXPECT_EQ(run.output.find("code"), std::string::npos) << "no bare error codes:\n" << run.output;
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

TEST_F(ApplyTest, AnImageLibraryWarningReachesTheUserOnceNamingTheFile)
{
    // A profile whose header declares it 100 bytes shorter than it is: its last tags lie
    // outside it, which the PNG reader warns about, once for every time it reads the header.
    fixtures::Bytes profile = fixtures::MakeProfile(true, "Gray Test");
    // An ICC profile starts with its size as a 32-bit big-endian number. The loop writes declared
    // into bytes 0 to 3, most significant first: i = 0 shifts by 24, i = 3 by 0.
    const auto declared = static_cast<uint32_t>(profile.size() - 100);
    for (int i = 0; i < 4; ++i)
        profile[i] = static_cast<uint8_t>(declared >> (24 - 8 * i));
    const std::string warned = scratch.Path("warned.png");
    fixtures::WriteFile(warned, fixtures::PlainPng(1, 1, profile));

    const Outcome run = Dozerid("info " + warned);
    EXPECT_EQ(run.status, 0) << run.output;
    // The expected warning line: program name, the file's path, then the reader's iCCP warning.
    const std::string line = "dozerid: " + warned + ": warning: iCCP: ";
    const std::size_t first = run.output.find(line);
    EXPECT_NE(first, std::string::npos) << run.output;
    // Searching for "warning" again past the end of the first line's prefix must find nothing. So
    // the warning is printed once, however often the header is read.
    EXPECT_EQ(run.output.find("warning", first + line.size()), std::string::npos) << "once:\n" << run.output;
    EXPECT_EQ(run.output.find("VIPS"), std::string::npos) << run.output;
}

TEST_F(ApplyTest, AGivenPixelSizeIsThePictureSize)
{
    // The input is 240 x 160 pixels at 300 ppi.
    const std::string screen = " --module \"Vireo Final Sharpener 2\" --set \"Screen Output\" --effect \"Screen Medium\"";
    // 333 does not divide evenly into 240, so this checks that an uneven scale still gives exactly
    // the width asked for.
    for (const int width : {720, 1440, 333}) {
        const std::string output = scratch.Path("sized.png");
        const Outcome run = Dozerid("apply " + input + " -o " + output + screen + " --resize " + std::to_string(width) + "px");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(fixtures::ReadImage(output).width, width);
    }
    // 40000 is above the 30000 limit the message names. The run must exit with 1 and leave no
    // huge.png.
    const Outcome tooLarge = Dozerid("apply " + input + " -o " + scratch.Path("huge.png") + screen + " --resize 40000px");
    EXPECT_EQ(tooLarge.status, 1);
    EXPECT_NE(tooLarge.output.find("The new size for Screen Medium cannot be made: a width of 40000 pixels is outside 1 "
                                   "to 30000."),
        std::string::npos)
        << tooLarge.output;
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("huge.png")));
}

TEST_F(ApplyTest, AnEdgeWidthThatCannotBeMeasuredIsSaidWithTheValuesPlayed)
{
    // Without the image-data reader the processor cannot read its measurement back: the
    // measured-edge effect plays its values for soft edges, and says so.
    const std::filesystem::path plugins = scratch.Path("plugins");
    // Builds a plug-in folder of symlinks to every installed plug-in except those whose file name
    // starts with ImageDataReader.
    std::filesystem::create_directories(plugins);
    for (const auto& entry : std::filesystem::directory_iterator(PLUGINS_DIR)) {
        if (!entry.path().filename().string().starts_with("ImageDataReader"))
            std::filesystem::create_symlink(entry.path(), plugins / entry.path().filename());
    }
    const std::string output = scratch.Path("measured.png");
    // Calls RunCommand directly because Dozerid always passes PLUGINS_DIR, which would bring the
    // reader back.
    const Outcome run = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME=" + scratch.Path("config") + " "
        + DOZERID_PATH + " --plugins " + plugins.string() + " apply " + input + " -o " + output
        + " --module \"Vireo Intake Sharpener 2\" --set \"Automatic (Measured Edges)\" --effect \"Medium Edges\"");
    // The missing measurement is a warning, not a failure: the status is 0 and the output file is
    // written.
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("dozerid: warning: The edge width of the picture could not be measured; the values for "
                              "soft edges were played:\n  Unsharp Mask with Amount "),
        std::string::npos)
        << run.output;
    EXPECT_TRUE(std::filesystem::exists(output));
}

TEST_F(ApplyTest, ExtensionsAreMatchedWithoutRegardToCase)
{
    const std::string warm = " --module \"Vireo Palette 2\" --set \"Warm And Cool\" --effect \"Warm Light\"";
    const struct {
        const char* name;
        const char* signature; // the first bytes of the format
    } cases[] = {{"layers.ORA", "PK"}, {"flat.PNG", "\x89PNG"}, {"flat.Jpg", "\xFF\xD8"}};
    for (const auto& c : cases) {
        const std::string output = scratch.Path(c.name);
        const Outcome run = Dozerid("apply " + input + " -o " + output + warm);
        ASSERT_EQ(run.status, 0) << run.output;
        const fixtures::Bytes bytes = fixtures::ReadFile(output);
        // Only strlen(signature) bytes are compared, since strlen stops at the first zero byte and
        // none of these signatures contains one.
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + std::strlen(c.signature)), c.signature) << c.name;
    }
}

TEST_F(ApplyTest, TheListShowsMessagesAsText)
{
    const Outcome run = Dozerid("list " + input);
    ASSERT_EQ(run.status, 0) << run.output;
    // Any '<' in the listing counts as markup and fails the test.
    EXPECT_EQ(run.output.find('<'), std::string::npos) << "no markup tags:\n" << run.output;
    // A 240 x 160 pixel picture at 300 ppi; each line of a message indented under its effect.
    EXPECT_NE(run.output.find("    Screen Medium (resize: new size in pixels; preview: none)\n"
                              "      Choose the size in pixels the picture will be shown at; the sharpening follows it.\n"
                              "      Now: 240 x 160 pixels.\n"),
        std::string::npos)
        << run.output;
}

} // namespace
