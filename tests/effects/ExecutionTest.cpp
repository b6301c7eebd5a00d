// Batches run through the real plug-ins: one history state per run and its name, masks,
// merged results, resize steps that re-resolve the later entries, and the colour settings
// switched off only while the run lasts.
#include "Commands.h"
#include "Composite.h"
#include "EngineRequests.h"
#include "Fixtures.h"
#include "Terminology.h"
#include "TestDocuments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using namespace platform;

struct Entry {
    OfferedEffect effect;
    int widthPixels = 0; // a resize step before the effect when not 0
    int maskMode = 0;    // 1: a mask that shows the effect, 2: one that hides it
};

OfferedEffect Effect(const char* module, const char* set, const char* effect)
{
    OfferedEffect named;
    named.module = module;
    named.set = set;
    named.effect = effect;
    return named;
}

const OfferedEffect kWarmLight = Effect("Vireo Palette 2", "Warm And Cool", "Warm Light");
const OfferedEffect kScreenMedium = Effect("Vireo Final Sharpener 2", "Screen Output", "Screen Medium");

class ExecutionTest : public ::testing::Test {
protected:
    ExecutionTest()
    {
        setenv("XDG_CONFIG_HOME", scratch.Path("config").c_str(), 1);
        AddAllCommands(host);
        host.LoadPlugins(PLUGINS_DIR);
        // Every unsharp mask played is noted with its radius and the colour settings of the moment.
        const Command unsharpMask = host.AddCommand(FourCharCode("UnsM"), Command());
        host.AddCommand(FourCharCode("UnsM"),
            [this, unsharpMask](Host& target, const ActionDescriptor& parameters, PIDialogPlayOptions options,
                ActionDescriptor& result) {
                radii.push_back(parameters.Get<UnitFloat>(FourCharCode("Rds "))->value);
                settingsDuringRun = target.application.colorSettings;
                unsharpMask(target, parameters, options, result);
            });
    }

    Document& Open(int width, ColorMode mode = ColorMode::RGB)
    {
        Document document = MakeDocument(width, width * 3 / 4, mode, 8,
            [](int x, int y, int c) { return (x / 8 + y / 8) % 2 ? 200 - 40 * c : 60 + 30 * c; });
        document.content.resolution = 300;
        document.content.profileName = "sRGB IEC61966-2.1";
        return host.AddDocument(std::move(document));
    }

    // Plays a batch as a recorded run of the engine.
    PIErr Run(const std::vector<Entry>& entries, bool merge = false, bool createMask = false, bool hide = false)
    {
        ActionList list;
        for (const Entry& entry : entries) {
            ActionDescriptor item;
            item.Put(FourCharCode("VRMd"), entry.effect.module);
            item.Put(FourCharCode("VRSt"), entry.effect.set);
            item.Put(FourCharCode("VRAc"), entry.effect.effect);
            if (entry.widthPixels != 0) {
                item.Put(FourCharCode("Wdth"), UnitFloat {FourCharCode("#Pxl"), double(entry.widthPixels)});
                item.Put(FourCharCode("Rsmp"), true);
            }
            if (entry.maskMode != 0) {
                item.Put(FourCharCode("VRCM"), true);
                item.Put(FourCharCode("VRHE"), entry.maskMode == 2);
            }
            list.values.push_back(ObjectValue {FourCharCode("VRA "), item});
        }
        ActionDescriptor descriptor;
        descriptor.Put(FourCharCode("VRAL"), Boxed<ActionList>(list));
        descriptor.Put(FourCharCode("VRFl"), merge);
        descriptor.Put(FourCharCode("VRCM"), createMask);
        descriptor.Put(FourCharCode("VRHE"), hide);
        std::unique_ptr<ActionDescriptor> result;
        return host.Play(StringIDToTypeID("Norvane Norvane Dozerid"), &descriptor, plugInDialogDontDisplay, &result);
    }

    const Layer& TopLayer() { return host.FrontDocument()->content.layers.back(); }

    fixtures::ScratchFolder scratch;
    Host host;
    std::vector<double> radii;
    std::optional<ColorSettings> settingsDuringRun;
};

TEST_F(ExecutionTest, ARunIsOneHistoryStateNamedAfterItsOnlyEffectOrTheTool)
{
    const struct {
        std::vector<Entry> batch;
        const char* state;
    } cases[] = {
        {{{kWarmLight}}, "Warm Light"},
        {{{kWarmLight}, {kScreenMedium}}, "Norvane Dozerid"},
    };
    for (const auto& c : cases) {
        Document& document = Open(400);
        ASSERT_EQ(Run(c.batch), piNoErr);
        EXPECT_EQ(document.history.size(), 2u) << c.state;
        EXPECT_EQ(document.history.back().name, c.state);
        EXPECT_EQ(host.Documents().size(), 1u);
        host.CloseDocument(document.id);
    }
}

// The largest difference between the colour channels of two rasters of one size.
float LargestDifference(const Raster& a, const Raster& b, int colours)
{
    float largest = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            for (int c = 0; c < colours; ++c)
                largest = std::max(largest, std::abs(a.At(x, y, c) - b.At(x, y, c)));
        }
    }
    return largest;
}

TEST_F(ExecutionTest, MergedResultsComeBackAsOneNamedLayerOnTop)
{
    const struct {
        std::vector<Entry> batch;
        const char* name; // of the layer and of the history state
    } cases[] = {
        {{{kWarmLight}}, "Warm Light"},
        {{{kWarmLight}, {kScreenMedium}}, "Norvane Dozerid Layer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same batch without merging gives the picture the merged layer must carry.
        Document& plain = Open(400);
        ASSERT_EQ(Run(c.batch), piNoErr);
        const Raster expected = Flatten(plain.content);
        host.CloseDocument(plain.id);

        Document& source = Open(400);
        const Raster original = Flatten(source.content);
        const std::size_t layersBefore = source.content.layers.size();
        ASSERT_EQ(Run(c.batch, true), piNoErr);
        ASSERT_EQ(host.Documents().size(), 1u) << "the merged copy is closed";
        EXPECT_EQ(host.FrontDocument()->id, source.id);
        ASSERT_EQ(source.content.layers.size(), layersBefore + 1);
        EXPECT_EQ(TopLayer().name, c.name);
        EXPECT_EQ(TopLayer().mask, nullptr);
        EXPECT_EQ(source.history.size(), 2u);
        EXPECT_EQ(source.history.back().name, c.batch.size() == 1 ? c.name : "Norvane Dozerid");
        EXPECT_LT(LargestDifference(*TopLayer().pixels, expected, 3), 1e-5f);
        EXPECT_EQ(LargestDifference(*source.content.layers.front().pixels, original, 3), 0.0f)
            << "the picture underneath is untouched";
        host.CloseDocument(source.id);
    }
}

TEST_F(ExecutionTest, MasksAndTheColoursLeftForPaintingThem)
{
    const struct {
        bool merge;
        int maskMode; // of the entry
        bool hide;    // of the merged result
        float maskValue;
        double foreground;
    } cases[] = {
        {false, 2, false, 0.0f, 255},
        {false, 1, false, 1.0f, 0},
        {true, 0, true, 0.0f, 255},
        {true, 0, false, 1.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.merge ? "merged, " : "") + (c.maskMode == 2 || c.hide ? "hiding" : "showing"));
        Document& document = Open(200);
        ASSERT_EQ(Run({{kWarmLight, 0, c.maskMode}}, c.merge, c.merge, c.hide), piNoErr);
        ASSERT_NE(TopLayer().mask, nullptr);
        const Raster& mask = *TopLayer().mask;
        EXPECT_EQ(*std::min_element(mask.samples.begin(), mask.samples.end()), c.maskValue);
        EXPECT_EQ(*std::max_element(mask.samples.begin(), mask.samples.end()), c.maskValue);
        EXPECT_EQ(host.application.foregroundColor.red, c.foreground);
        EXPECT_EQ(host.application.backgroundColor.red, 255 - c.foreground);
        EXPECT_EQ(host.application.currentTool, FourCharCode("PbTl"));
        host.CloseDocument(document.id);
    }
}

class ResizeTest : public ExecutionTest {
protected:
    // The radius Screen Medium plays on a gray picture of width, without a resize.
    double RadiusAt(int width)
    {
        Document& document = Open(width, ColorMode::Grayscale);
        radii.clear();
        EXPECT_EQ(Run({{kScreenMedium}}), piNoErr);
        host.CloseDocument(document.id);
        return radii.empty() ? 0 : radii.front();
    }
};

TEST_F(ResizeTest, AResizeStepReResolvesItsEntryAndTheLaterOnes)
{
    // The batch makes a 400-pixel picture 2000 pixels wide first: both entries must play the
    // variant a 2000-pixel picture gets, not the one of 400 pixels.
    const double at400 = RadiusAt(400);
    const double at2000 = RadiusAt(2000);
    ASSERT_NE(at400, at2000) << "the widths fall in different bands";
    Document& document = Open(400, ColorMode::Grayscale);
    radii.clear();
    ASSERT_EQ(Run({{kScreenMedium, 2000}, {kScreenMedium}}), piNoErr);
    EXPECT_EQ(document.content.width, 2000);
    EXPECT_EQ(document.content.height, 1500);
    EXPECT_EQ(radii, (std::vector<double> {at2000, at2000}));
}

TEST_F(ResizeTest, AMergedRunResizesTheSourceBeforeThePaste)
{
    const double at800 = RadiusAt(800);
    Document& source = Open(400, ColorMode::Grayscale);
    radii.clear();
    ASSERT_EQ(Run({{kScreenMedium, 800}}, true), piNoErr);
    ASSERT_EQ(host.Documents().size(), 1u);
    EXPECT_EQ(source.content.width, 800);
    EXPECT_EQ(TopLayer().name, "Screen Medium");
    EXPECT_EQ(TopLayer().pixels->width, 800);
    EXPECT_EQ(radii, (std::vector<double> {at800}));
}

TEST_F(ExecutionTest, ProfilePromptsAreOffOnlyDuringTheRun)
{
    host.application.colorSettingsPresets.push_back({"Print Shop", true, false, true});
    const ColorSettings presets[] = {
        {"Print Shop", true, false, true},
        {"Custom", false, false, false},
        {"Custom", true, true, false},
    };
    for (const ColorSettings& preset : presets) {
        SCOPED_TRACE(preset.name + (preset.askMismatchOpening ? " with prompts" : ""));
        host.application.colorSettings = preset;
        Document& document = Open(200, ColorMode::Grayscale);
        settingsDuringRun.reset();
        ASSERT_EQ(Run({{kScreenMedium}}), piNoErr);
        ASSERT_TRUE(settingsDuringRun);
        EXPECT_FALSE(settingsDuringRun->askMismatchOpening || settingsDuringRun->askMismatchPasting
            || settingsDuringRun->askMissing);
        const ColorSettings& after = host.application.colorSettings;
        EXPECT_EQ(after.name, preset.name);
        EXPECT_EQ(after.askMismatchOpening, preset.askMismatchOpening);
        EXPECT_EQ(after.askMismatchPasting, preset.askMismatchPasting);
        EXPECT_EQ(after.askMissing, preset.askMissing);
        host.CloseDocument(document.id);
    }
}

TEST_F(ExecutionTest, AFailedEffectStopsTheBatchAndSaysWhere)
{
    // An effect the registry does not hold: nothing is played, the picture is unchanged.
    Document& document = Open(200);
    const std::vector<Layer> before = document.content.layers;
    EXPECT_NE(Run({{kWarmLight}, {Effect("Vireo Palette 2", "Warm And Cool", "Lukewarm")}}), piNoErr);
    EXPECT_EQ(document.content.layers.size(), before.size());
    EXPECT_EQ(document.history.size(), 1u);
}

} // namespace
