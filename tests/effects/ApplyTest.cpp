// dozerid apply as a person runs it, with every plug-in installed: a recorded run replays to
// the same pixels on the same picture, and a failing effect writes nothing.
#include "Fixtures.h"
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

using Outcome = CommandOutcome;

class ApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixtures::Image picture = fixtures::Pattern(240, 160, 3, 8, false);
        picture.ppi = 300;
        picture.icc = fixtures::MakeProfile(false, "sRGB IEC61966-2.1");
        input = scratch.Path("in.png");
        fixtures::WriteImage(input, picture, false);
    }

    Outcome Dozerid(const std::string& arguments)
    {
        return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME=" + scratch.Path("config") + " "
            + DOZERID_PATH + " --plugins " + PLUGINS_DIR + " " + arguments);
    }

    fixtures::ScratchFolder scratch;
    std::string input;
};

TEST_F(ApplyTest, ARecordedRunReplaysToTheSamePixels)
{
    const struct {
        const char* arguments;
    } cases[] = {
        {"--module \"Vireo Palette 2\" --set \"Auto Color Balance\" --effect Balance"},
        {"--module \"Vireo Final Sharpener 2\" --set \"Screen Output\" --effect \"Screen Medium\" --resize 600px"},
        {"--module \"Vireo Intake Sharpener 2\" --set \"Automatic (Measured Edges)\" --effect \"Medium Edges\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string applied = scratch.Path("applied.png");
        const std::string replayed = scratch.Path("replayed.png");
        const std::string recorded = scratch.Path("recorded.json");
        const Outcome apply = Dozerid("apply " + input + " -o " + applied + " --record " + recorded + " " + c.arguments);
        ASSERT_EQ(apply.status, 0) << apply.output;
        const Outcome replay = Dozerid("replay " + recorded + " " + input + " -o " + replayed);
        ASSERT_EQ(replay.status, 0) << replay.output;
        const fixtures::Image first = fixtures::ReadImage(applied);
        const fixtures::Image second = fixtures::ReadImage(replayed);
        EXPECT_EQ(first.width, second.width);
        EXPECT_TRUE(first.samples == second.samples) << "the replay must give the same pixels";
        EXPECT_FALSE(first.samples == fixtures::ReadImage(input).samples) << "the effect changed the picture";
    }
}

TEST_F(ApplyTest, ABatchSetFilePlaysEveryEntryWithItsResize)
{
    // The batch set format: module, set, effect, then the resize and mask fields.
    const std::string batch = scratch.Path("web.vrs");
    std::FILE* file = std::fopen(batch.c_str(), "w");
    std::fputs("Vireo Palette 2\tWarm And Cool\tWarm Light\n"
               "Vireo Final Sharpener 2\tScreen Output\tScreen Medium\t(W=600)\t600\t0\t0\t0\t0\ty\t1\n",
        file);
    std::fclose(file);
    const std::string output = scratch.Path("batch.png");
    const Outcome run = Dozerid("apply " + input + " -o " + output + " --batch " + batch);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string single = scratch.Path("single.png");
    const Outcome alone = Dozerid("apply " + input + " -o " + single
        + " --module \"Vireo Final Sharpener 2\" --set \"Screen Output\" --effect \"Screen Medium\" --resize 600px");
    ASSERT_EQ(alone.status, 0) << alone.output;
    const fixtures::Image batched = fixtures::ReadImage(output);
    EXPECT_EQ(batched.width, 600);
    EXPECT_EQ(batched.height, 400);
    EXPECT_FALSE(batched.samples == fixtures::ReadImage(single).samples) << "the warming entry played too";
}

TEST_F(ApplyTest, AnEffectTheImageIsNotOfferedWritesNothing)
{
    const std::string output = scratch.Path("out.png");
    const Outcome run = Dozerid("apply " + input + " -o " + output
        + " --module \"Vireo Palette 2\" --set \"Warm And Cool\" --effect Lukewarm");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("Lukewarm"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(output));
}

} // namespace
