// The plug-in's parts that do not talk to GIMP, against what the dozerid program writes: its
// layered result read back, damaged copies of it refused without reading past their ends, and
// the effect a recording starts with.
#include "EngineCommands.h"
#include "EngineProcess.h"
#include "Fixtures.h"
#include "OpenRasterResult.h"
#include "Pictures.h"
#include "Results.h"
#include "RunCommand.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace gimpplugin;

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = FreshTestFolder("dozerid-gimp-bridge");
        WritePictures(root);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string Path(const std::string& name) const { return (root / name).string(); }

    // dozerid apply of the Intake Sharpener's two-layer effect on the 16-bit picture.
    void Apply(const std::string& options) const
    {
        const CommandOutcome apply = RunCommand(std::string(DOZERID_PATH) + " apply '" + Path("rgb16.png")
            + "' --module 'Vireo Intake Sharpener 2' --set 'Digital Camera 12 To 24 MP' --effect 'Medium "
              "Edges' "
            + options);
        ASSERT_EQ(apply.status, 0) << apply.output;
    }

    fs::path root;
};

TEST_F(BridgeTest, ReadsTheLayersDozeridWrites)
{
    Apply("-o '" + Path("result.ora") + "' --layers");
    const ResultImage result = ReadOpenRaster(Path("result.ora"));
    const std::vector<StackLayer> stack = StackOf(Path("result.ora"));
    EXPECT_EQ(result.width, 96);
    EXPECT_EQ(result.height, 64);
    EXPECT_NEAR(result.resolution, 300, 0.01);
    ASSERT_EQ(result.layers.size(), stack.size());
    for (std::size_t i = 0; i < stack.size(); ++i) {
        // The stack lists the top first; the result holds the bottom first.
        const ResultLayer& layer = result.layers[stack.size() - 1 - i];
        SCOPED_TRACE(stack[i].name);
        EXPECT_EQ(layer.name, stack[i].name);
        EXPECT_DOUBLE_EQ(layer.opacity, stack[i].opacity);
        EXPECT_EQ(layer.visible, stack[i].visible);
        const fixtures::Image png = Extract(Path("result.ora"), stack[i].source, Path("layer.png"));
        ASSERT_EQ(layer.pixels.depth, png.depth);
        ASSERT_EQ(layer.pixels.bands, png.bands);
        ASSERT_EQ(layer.pixels.SampleCount(), png.samples.size());
        for (std::size_t sample = 0; sample < png.samples.size(); ++sample)
            ASSERT_EQ(layer.pixels.Sample(sample), png.samples[sample]) << "sample " << sample;
    }
    EXPECT_EQ(result.layers[1].compositeOp, "svg:darken");
    EXPECT_EQ(result.layers[2].compositeOp, "svg:lighten");
}

TEST_F(BridgeTest, RefusesADamagedResult)
{
    Apply("-o '" + Path("result.ora") + "' --layers");
    const fixtures::Bytes whole = fixtures::ReadFile(Path("result.ora"));
    // The zip format: the end record (the last 22 bytes here, no comment) holds the central
    // directory's offset at 16; each directory entry holds its local header's offset at 42.
    const std::size_t end = whole.size() - 22;
    const std::size_t directory
        = whole[end + 16] | whole[end + 17] << 8 | whole[end + 18] << 16 | whole[end + 19] << 24;
    const std::string name = "stack.xml";
    const std::size_t stackEntry = std::search(whole.begin() + static_cast<std::ptrdiff_t>(directory),
                                       whole.end(), name.begin(), name.end())
        - whole.begin() - 46;
    struct Damage {
        const char* what;
        std::size_t keep; // bytes kept from the start
        std::size_t flipped; // a byte inverted; none when past the kept bytes
    };
    const Damage damages[] = {
        {"empty", 0, 0},
        {"cut in the first entry", 40, whole.size()},
        {"cut in the middle", whole.size() / 2, whole.size()},
        {"cut in the end record", whole.size() - 5, whole.size()},
        {"a layer's data changed", whole.size(), whole.size() / 2},
        {"the directory's offset changed", whole.size(), end + 17},
        {"stack.xml's offset changed", whole.size(), stackEntry + 43},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        fixtures::Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(damage.keep));
        if (damage.flipped < bytes.size())
            bytes[damage.flipped] ^= 0xFF;
        fixtures::WriteFile(Path("damaged.ora"), bytes);
        EXPECT_THROW(ReadOpenRaster(Path("damaged.ora")), std::runtime_error);
    }
}

TEST_F(BridgeTest, FindsTheEffectARecordingStartsWith)
{
    Apply("-o '" + Path("result.png") + "' --record '" + Path("recording.json") + "'");
    const auto effect = FirstRecordedEffect(FileText(Path("recording.json")));
    ASSERT_TRUE(effect.has_value());
    EXPECT_EQ(
        *effect, (EffectChoice {"Vireo Intake Sharpener 2", "Digital Camera 12 To 24 MP", "Medium Edges"}));
    for (const char* other : {"", "not json", R"({"dozeridActions": 1, "steps": [{"event": "select"}]})"})
        EXPECT_FALSE(FirstRecordedEffect(other).has_value()) << other;
}

// The lines dozerid prints as each step of a run begins, and others that are not.
TEST(EngineOutputTest, TellsTheStepALineBegins)
{
    const struct {
        const char* line;
        std::optional<RunStep> step;
    } cases[] = {
        {"  step 1/1  Vireo Intake Sharpener 2 / Capture / Strong",
            RunStep {1, 1, "Vireo Intake Sharpener 2 / Capture / Strong"}},
        {"  step 3/12  Vireo Palette 2 / Warm / Strong Warm",
            RunStep {3, 12, "Vireo Palette 2 / Warm / Strong Warm"}},
        {"  load      0.16 s  64 x 48 pixels", std::nullopt},
        {"  step 0/2  Module / Set / Effect", std::nullopt},
        {"  step 3/2  Module / Set / Effect", std::nullopt},
        {"  step 1/x  Module / Set / Effect", std::nullopt},
        {"  step 1/2", std::nullopt},
        {"dozerid: [1/1] in.png -> out.png", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseStepLine(c.line), c.step) << c.line;
}

// The program's lines reach the caller while it runs (this one waits for its first line to be
// answered), and its whole output and errors are kept.
TEST_F(BridgeTest, TheProgramsLinesArriveAsItPrintsThem)
{
    const std::string answer = Path("answered");
    const std::string script = "echo first; echo trouble >&2; i=0; while [ ! -e '" + answer
        + "' ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done; [ -e '" + answer + "' ] && echo second";
    std::vector<std::string> lines;
    const EngineOutcome outcome = RunEngine(
        {"/bin/sh", "-c", script}, [] {},
        [&](const std::string& line) {
            lines.push_back(line);
            std::ofstream {answer};
        });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(lines, (std::vector<std::string> {"first", "second"}));
    EXPECT_EQ(outcome.output, "first\nsecond\n");
    EXPECT_EQ(outcome.errors, "trouble\n");
}

} // namespace
