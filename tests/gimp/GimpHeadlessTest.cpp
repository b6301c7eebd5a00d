// The plug-in in the real GIMP, headless: gimp-console opens a file, runs a Dozerid procedure
// non-interactively on it and writes out the layers; what the procedure adds is what
// `dozerid apply --layers` makes of the same file, and a failure changes nothing and says why.
#include "Fixtures.h"
#include "GimpSession.h"
#include "Pictures.h"
#include "Results.h"
#include "RunCommand.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// One procedure run: on which file, after what preparation, and how closely the result must
// match dozerid apply (in levels of the file's depth; the layers of a float image are written
// out at 16 bits).
struct ProcedureRun {
    const char* tag;
    const char* picture; // a file of Pictures()
    const char* prepare; // Script-Fu on img before the procedure, or ""
    const char* procedure;
    const char* module;
    const char* set;
    const char* effect;
    int tolerance;
};

class GimpHeadlessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto reason = GimpSession::Unavailable())
            GTEST_SKIP() << *reason;
        root = FreshTestFolder("dozerid-gimp");
        session.emplace(root / "gimp");
        WritePictures(root);
    }

    void TearDown() override
    {
        session.reset();
        if (!root.empty() && !HasFailure())
            fs::remove_all(root);
    }

    std::string Path(const std::string& name) const { return (root / name).string(); }

    // The Script-Fu that opens the run's picture, runs its procedure and writes what came of it
    // to report (see GimpSession's helpers).
    std::string RunProgram(const ProcedureRun& run, const std::string& call) const
    {
        return "(let* ((img (car (gimp-file-load RUN-NONINTERACTIVE " + SchemeString(Path(run.picture)) + " "
            + SchemeString(run.picture) + ")))\n"
            + "       (drw (car (gimp-image-get-active-layer img)))\n"
            + "       (port (open-output-file " + SchemeString(Path(std::string(run.tag) + ".report")) + ")))\n"
            + "  " + run.prepare + "\n"
            + "  (gimp-image-clean-all img)\n"
            + "  (let ((outcome (dozerid-attempt (lambda () " + call + "))))\n"
            + "    (display (if (equal? (car outcome) \"error\") \"failed\" \"ran\") port)\n"
            + "    (dozerid-field port (car (gimp-image-is-dirty img)))\n"
            + "    (dozerid-field port (if (equal? (car outcome) \"error\") (cadr outcome) \"\"))\n"
            + "    (newline port))\n"
            + "  (dozerid-export img " + SchemeString(root.string()) + " " + SchemeString(run.tag) + " port)\n"
            + "  (close-output-port port)\n"
            + "  (gimp-image-delete img))\n";
    }

    static std::string EffectCall(const ProcedureRun& run)
    {
        return "(" + std::string(run.procedure) + " RUN-NONINTERACTIVE img drw " + SchemeString(run.module) + " "
            + SchemeString(run.set) + " " + SchemeString(run.effect) + ")";
    }

    // Runs the programs in one GIMP session.
    void RunInGimp(const std::vector<std::string>& programs) const
    {
        std::string all = "(begin\n";
        for (const std::string& program : programs)
            all += program;
        const CommandOutcome gimp = session->RunHeadless(all + ")");
        ASSERT_EQ(gimp.status, 0) << gimp.output;
    }

    GimpResult ReadResult(const std::string& tag) const { return ReadGimpResult(root / (tag + ".report")); }

    // dozerid apply --layers on the run's picture, into ora.
    CommandOutcome Apply(const ProcedureRun& run, const std::string& ora) const
    {
        return RunCommand(std::string(DOZERID_PATH) + " apply '" + Path(run.picture) + "' -o '" + ora + "' --module '"
            + run.module + "' --set '" + run.set + "' --effect '" + run.effect + "' --layers");
    }

    // The run's layers in GIMP against those of dozerid apply --layers: the same stack (the
    // picture's own layer at the bottom) with the same names, opacity, visibility and pixels,
    // and the same composite.
    void ExpectSameLayers(const ProcedureRun& run, const GimpResult& gimp, const std::string& ora) const
    {
        const std::vector<StackLayer> expected = StackOf(ora);
        ASSERT_EQ(gimp.layers.size(), expected.size());
        const std::string extracted = Path(std::string(run.tag) + "-expected.png");
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            // The bottom layer is the picture's own, named by GIMP.
            if (i + 1 < expected.size()) {
                EXPECT_EQ(gimp.layers[i].name, expected[i].name);
            }
            EXPECT_NEAR(gimp.layers[i].opacity, expected[i].opacity * 100, 0.01);
            EXPECT_EQ(gimp.layers[i].visible, expected[i].visible);
            ExpectSamePicture(Extract(ora, expected[i].source, extracted),
                fixtures::ReadImage(Path(std::string(run.tag) + "-" + std::to_string(i) + ".png")), run.tolerance);
        }
        ExpectSamePicture(Extract(ora, "mergedimage.png", extracted),
            fixtures::ReadImage(Path(std::string(run.tag) + "-visible.png")),
            std::max(run.tolerance, kCompositeTolerance));
    }

    // How far GIMP's composite of the layers may be from the engine's: the two blend the same
    // non-linear values in floating point and round once, each in its own way.
    static constexpr int kCompositeTolerance = 2;

    fs::path root;
    std::optional<GimpSession> session;
};

const ProcedureRun kRuns[] = {
    {"intake16", "rgb16.png", "", "plug-in-dozerid-intake-sharpener", "Vireo Intake Sharpener 2",
        "Digital Camera 12 To 24 MP", "Medium Edges", 0},
    // The picture's profile is described as ColorMatch RGB, whose warming differs from the others'.
    {"palette16", "rgb16.png", "", "plug-in-dozerid-palette", "Vireo Palette 2", "Warm And Cool", "Warm Light", 0},
    // At 300 ppi the continuous-tone effects take the third of their six resolution bands.
    {"final16", "rgb16.png", "", "plug-in-dozerid-final-sharpener", "Vireo Final Sharpener 2",
        "Continuous Tone Output", "Glossy Print", 0},
    {"studio-gray16", "gray16.png", "", "plug-in-dozerid-studio-sharpener", "Vireo Studio Sharpener 2",
        "Creative Sharpening", "Sharpen Medium", 0},
    {"palette8", "camera8.png", "", "plug-in-dozerid-palette", "Vireo Palette 2", "Black And White", "Neutral", 1},
    {"alpha8", "alpha8.png", "", "plug-in-dozerid-palette", "Vireo Palette 2", "Saturation", "More Saturation", 1},
    {"float", "rgb16.png", "(gimp-image-convert-precision img PRECISION-FLOAT-LINEAR)",
        "plug-in-dozerid-intake-sharpener", "Vireo Intake Sharpener 2", "Digital Camera 12 To 24 MP",
        "Medium Edges", 0},
    // Scans are offered only for pictures without camera data.
    {"scan16", "rgb16.png", "", "plug-in-dozerid-intake-sharpener", "Vireo Intake Sharpener 2",
        "Scan 35mm Film", "Narrow Edges", 0},
    {"scan-camera8", "camera8.png", "", "plug-in-dozerid-intake-sharpener", "Vireo Intake Sharpener 2",
        "Scan 35mm Film", "Narrow Edges", 1},
};

// Script-Fu's words before a procedure's own message.
constexpr std::string_view kFailed = "failed: ";

TEST_F(GimpHeadlessTest, EveryRunDoesWhatDozeridApplyDoesWithTheSameFile)
{
    std::vector<std::string> programs;
    for (const ProcedureRun& run : kRuns)
        programs.push_back(RunProgram(run, EffectCall(run)));
    RunInGimp(programs);

    for (const ProcedureRun& run : kRuns) {
        SCOPED_TRACE(run.tag);
        const GimpResult gimp = ReadResult(run.tag);
        const std::string ora = Path(std::string(run.tag) + "-expected.ora");
        const CommandOutcome apply = Apply(run, ora);
        if (apply.status != 0) {
            // The engine's refusal reaches GIMP's caller, and the image is left as it was.
            EXPECT_TRUE(gimp.failed);
            const std::size_t reason = gimp.message.find(kFailed);
            ASSERT_NE(reason, std::string::npos) << gimp.message;
            EXPECT_NE(apply.output.find(gimp.message.substr(reason + kFailed.size())), std::string::npos)
                << "GIMP said: " << gimp.message << "\ndozerid said: " << apply.output;
            EXPECT_FALSE(gimp.dirty);
            EXPECT_EQ(gimp.layers.size(), 1u);
            continue;
        }
        ASSERT_FALSE(gimp.failed) << gimp.message;
        EXPECT_TRUE(gimp.dirty);
        ExpectSameLayers(run, gimp, ora);
    }
}

TEST_F(GimpHeadlessTest, ASelectionMasksTheNewLayersToIt)
{
    const ProcedureRun whole = kRuns[0];
    ProcedureRun selected = whole;
    selected.tag = "selected";
    selected.prepare = "(gimp-image-select-rectangle img CHANNEL-OP-REPLACE 16 8 48 40)";
    RunInGimp({RunProgram(selected, EffectCall(selected))});

    const GimpResult gimp = ReadResult(selected.tag);
    ASSERT_FALSE(gimp.failed) << gimp.message;
    const std::string ora = Path("whole.ora");
    const CommandOutcome apply = Apply(whole, ora);
    ASSERT_EQ(apply.status, 0) << apply.output;
    const std::vector<StackLayer> expected = StackOf(ora);
    ASSERT_EQ(gimp.layers.size(), expected.size());
    // The new layers hold the whole effect, masked to the selection.
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
        EXPECT_TRUE(gimp.layers[i].masked) << expected[i].name;
        ExpectSamePicture(Extract(ora, expected[i].source, Path("expected.png")),
            fixtures::ReadImage(Path("selected-" + std::to_string(i) + ".png")), 0);
    }
    EXPECT_FALSE(gimp.layers.back().masked);
    // So the picture shows the effect inside the selection and is untouched outside it.
    const fixtures::Image effect = Extract(ora, "mergedimage.png", Path("expected.png"));
    fixtures::Image picture = fixtures::ReadImage(Path(whole.picture));
    for (int y = 8; y < 48; ++y) {
        for (int x = 16; x < 64; ++x) {
            for (int band = 0; band < picture.bands; ++band)
                picture.samples[(static_cast<std::size_t>(y) * picture.width + x) * picture.bands + band]
                    = effect.At(x, y, band);
        }
    }
    ExpectSamePicture(picture, fixtures::ReadImage(Path("selected-visible.png")), kCompositeTolerance);
}

TEST_F(GimpHeadlessTest, AFailureLeavesTheImageAsItWasAndSaysWhy)
{
    const ProcedureRun palette = kRuns[1];
    const std::string recording = Path("recording.json");
    const CommandOutcome record = RunCommand(std::string(DOZERID_PATH) + " apply '" + Path(palette.picture)
        + "' -o '" + Path("recorded.png") + "' --module '" + palette.module + "' --set '" + palette.set
        + "' --effect '" + palette.effect + "' --record '" + recording + "'");
    ASSERT_EQ(record.status, 0) << record.output;
    const std::string text = FileText(recording);
    const std::size_t effect = text.find(palette.effect);
    ASSERT_NE(effect, std::string::npos) << text;
    std::string unknown = text;
    unknown.replace(effect, std::string(palette.effect).size(), "No Such Effect");
    fixtures::WriteFile(Path("unknown.json"), fixtures::Bytes(unknown.begin(), unknown.end()));
    const std::string garbage = "this is not a recording";
    fixtures::WriteFile(Path("garbage.json"), fixtures::Bytes(garbage.begin(), garbage.end()));

    struct Failure {
        const char* tag;
        std::string call;
        const char* message;
    };
    const auto replay = [&](const std::string& file) {
        return "(plug-in-dozerid-replay RUN-NONINTERACTIVE img drw " + SchemeString(file) + ")";
    };
    const Failure failures[] = {
        {"garbage", replay(Path("garbage.json")), "garbage.json: not a recorded action file"},
        {"unknown", replay(Path("unknown.json")),
            "The effect Vireo Palette 2/Warm And Cool/No Such Effect is not available for this image."},
        {"missing", replay(Path("missing.json")), "missing.json: cannot be opened"},
        {"no-recording", replay(""), "give the recording to replay"},
        {"no-effect", "(plug-in-dozerid-palette RUN-NONINTERACTIVE img drw \"\" \"Warm And Cool\" \"\")",
            "give the set and the effect to apply"},
        {"no-module",
            "(plug-in-dozerid-palette RUN-NONINTERACTIVE img drw \"Vireo Nothing\" \"Warm And Cool\" \"Warm Light\")",
            "no installed module plug-in carries the module \"Vireo Nothing\""},
    };
    std::vector<std::string> programs;
    for (const Failure& failure : failures) {
        ProcedureRun run = palette;
        run.tag = failure.tag;
        programs.push_back(RunProgram(run, failure.call));
    }
    RunInGimp(programs);

    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.tag);
        const GimpResult gimp = ReadResult(failure.tag);
        EXPECT_TRUE(gimp.failed);
        EXPECT_NE(gimp.message.find(failure.message), std::string::npos) << gimp.message;
        EXPECT_FALSE(gimp.dirty) << "the image was changed";
        ASSERT_EQ(gimp.layers.size(), 1u);
        ExpectSamePicture(fixtures::ReadImage(Path(palette.picture)),
            fixtures::ReadImage(Path(std::string(failure.tag) + "-0.png")), 0);
    }
}

// GIMP 2.10's plug-in toolkit is GTK 2, the engine's dialog GTK 3: the plug-in's process never
// loads the engine's libraries, and the engine's process (dozerid and its plug-ins) never GTK 2.
TEST_F(GimpHeadlessTest, TheTwoToolkitsNeverShareAProcess)
{
    struct Program {
        std::string path;
        const char* loads;
        const char* never;
    };
    const Program programs[] = {
        {std::string(GIMP_PLUGIN_FOLDER) + "/dozerid-gimp", "libgtk-x11-2.0", "libgtk-3"},
        {std::string(GIMP_PLUGIN_FOLDER) + "/dozerid-gimp", "libgimp-2.0", "libwx_"},
        {DOZERID_PATH, "libvips", "libgtk-x11-2.0"},
        {std::string(ENGINE_PLUGINS_DIR) + "/DozudarEngine.so", "libgtk-3", "libgtk-x11-2.0"},
    };
    for (const Program& program : programs) {
        const CommandOutcome libraries = RunCommand("ldd '" + program.path + "'");
        ASSERT_EQ(libraries.status, 0) << libraries.output;
        EXPECT_NE(libraries.output.find(program.loads), std::string::npos) << program.path << " loads no " << program.loads;
        EXPECT_EQ(libraries.output.find(program.never), std::string::npos) << program.path << " loads " << program.never;
    }
}

} // namespace
