// Batches run through the real plug-ins: one history state per run and its name, masks,
// merged results, resize steps that re-resolve the later entries, and the colour settings
// switched off only while the run lasts.
#include "CommandError.h"
#include "Commands.h"
#include "Composite.h"
#include "EngineRequests.h"
#include "Fixtures.h"
#include "Terminology.h"
#include "TestDocuments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

namespace {

using namespace platform;

// One batch entry. RunWithResult turns its optional resize and mask choice into extra keys of that
// entry's descriptor.
struct Entry {
    OfferedEffect effect;
    int widthPixels = 0; // a resize step before the effect when not 0
    int maskMode = 0;    // 1: a mask that shows the effect, 2: one that hides it
};

// Builds an OfferedEffect from its names alone. The preview, resize and message fields keep their
// defaults, because the batch descriptor never carries them.
OfferedEffect Effect(const char* module, const char* set, const char* effect)
{
    OfferedEffect named;
    named.module = module;
    named.set = set;
    named.effect = effect;
    return named;
}

// Two effects from different modules, so that batches of one and of two entries can be built.
const OfferedEffect kWarmLight = Effect("Vireo Palette 2", "Warm And Cool", "Warm Light");
const OfferedEffect kScreenMedium = Effect("Vireo Final Sharpener 2", "Screen Output", "Screen Medium");

class ExecutionTest : public ::testing::Test {
protected:
    ExecutionTest()
    {
        // Config lookups through XDG_CONFIG_HOME resolve inside the scratch folder, because the
        // variable is set before any plug-in loads. The log test writes user-dirs.dirs there
        // later.
        setenv("XDG_CONFIG_HOME", scratch.Path("config").c_str(), 1);
        AddAllCommands(host);
        host.LoadPlugins(PLUGINS_DIR);
        // Every unsharp mask played is noted with its radius and the colour settings of the moment.
        const Command unsharpMask = host.AddCommand(FourCharCode("UnsM"), Command());
        host.AddCommand(FourCharCode("UnsM"),
            [this, unsharpMask](Host& target, const ActionDescriptor& parameters, PIDialogPlayOptions options,
                ActionDescriptor& result) {
                // Recorded before forwarding, so the radius is noted even if the real command then
                // fails. Every unsharp mask played must carry the radius key.
                radii.push_back(parameters.Get<UnitFloat>(FourCharCode("Rds "))->value);
                // Overwritten on each unsharp mask, so the settings of the last one played are
                // kept.
                settingsDuringRun = target.application.colorSettings;
                unsharpMask(target, parameters, options, result);
            });
    }

    Document& Open(int width, ColorMode mode = ColorMode::RGB)
    {
        // Height is three quarters of width: 400 gives 300, 2000 gives 1500. The channels form an
        // 8-pixel checkerboard; in channel 0 a cell is 200 or 60.
        Document document = MakeDocument(width, width * 3 / 4, mode, 8,
            [](int x, int y, int c) { return (x / 8 + y / 8) % 2 ? 200 - 40 * c : 60 + 30 * c; });
        document.content.resolution = 300;
        document.content.profileName = "sRGB IEC61966-2.1";
        return host.AddDocument(std::move(document));
    }

    // Plays a batch as a recorded run of the engine.
    PIErr Run(const std::vector<Entry>& entries, bool merge = false, bool createMask = false, bool hide = false)
    {
        // Only the code is wanted here, so the reply is dropped.
        std::unique_ptr<ActionDescriptor> result;
        return RunWithResult(entries, &result, merge, createMask, hide);
    }

    // The same, keeping what the engine hands back (the recorded run, or why it failed).
    PIErr RunWithResult(const std::vector<Entry>& entries, std::unique_ptr<ActionDescriptor>* result,
        bool merge = false, bool createMask = false, bool hide = false)
    {
        ActionList list;
        for (const Entry& entry : entries) {
            ActionDescriptor item;
            item.Put(FourCharCode("VRMd"), entry.effect.module);
            item.Put(FourCharCode("VRSt"), entry.effect.set);
            item.Put(FourCharCode("VRAc"), entry.effect.effect);
            // A width of 0 means no resize step, so neither the width key nor the resample key is
            // written.
            if (entry.widthPixels != 0) {
                item.Put(FourCharCode("Wdth"), UnitFloat {FourCharCode("#Pxl"), double(entry.widthPixels)});
                item.Put(FourCharCode("Rsmp"), true);
            }
            if (entry.maskMode != 0) {
                item.Put(FourCharCode("VRCM"), true);
                // maskMode 2 writes true to the hide key; mode 1, or any other non-zero value,
                // writes false.
                item.Put(FourCharCode("VRHE"), entry.maskMode == 2);
            }
            list.values.push_back(ObjectValue {FourCharCode("VRA "), item});
        }
        ActionDescriptor descriptor;
        descriptor.Put(FourCharCode("VRAL"), Boxed<ActionList>(list));
        // The batch-level merge, mask and hide flags are always written and are false unless asked
        // for.
        descriptor.Put(FourCharCode("VRFl"), merge);
        descriptor.Put(FourCharCode("VRCM"), createMask);
        descriptor.Put(FourCharCode("VRHE"), hide);
        return host.Play(StringIDToTypeID("Norvane Norvane Dozerid"), &descriptor, plugInDialogDontDisplay, result);
    }

    // The last layer in the list is the top one. The merge and mask tests check it after a run.
    const Layer& TopLayer() { return host.FrontDocument()->content.layers.back(); }

    // From now on, before runs each time the command code is played, with its parameters.
    void Hook(const char* code, std::function<void(const ActionDescriptor&)> before)
    {
        // The same wrapping as for the unsharp mask. A second Hook on one code wraps the first
        // wrapper, so the later hook's callback runs first.
        const Command command = host.AddCommand(FourCharCode(code), Command());
        host.AddCommand(FourCharCode(code),
            [command, before](Host& target, const ActionDescriptor& parameters, PIDialogPlayOptions options,
                ActionDescriptor& result) {
                // Runs ahead of the command, so it sees the document as it is just before that
                // step.
                before(parameters);
                command(target, parameters, options, result);
            });
    }

    fixtures::ScratchFolder scratch;
    Host host;
    // Filled in play order by the unsharp mask wrapper. Tests clear it before a run they measure.
    std::vector<double> radii;
    // Empty until an unsharp mask plays.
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
    // Each case opens a fresh picture and closes it afterwards, so the document count starts from
    // one.
    for (const auto& c : cases) {
        Document& document = Open(400);
        ASSERT_EQ(Run(c.batch), piNoErr);
        // Two states: the one the picture opened with and a single one for the whole run.
        EXPECT_EQ(document.history.size(), 2u) << c.state;
        EXPECT_EQ(document.history.back().name, c.state);
        EXPECT_EQ(host.Documents().size(), 1u);
        host.CloseDocument(document.id);
    }
}

// The largest difference between the colour channels of two rasters of one size.
float LargestDifference(const Raster& a, const Raster& b, int colours)
{
    // b must be at least as large as a. Only the first colours channels are compared, so passing 3
    // leaves any further channel out.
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
        // The flattened result of the unmerged run is what the merged layer must match.
        const Raster expected = Flatten(plain.content);
        host.CloseDocument(plain.id);

        Document& source = Open(400);
        const Raster original = Flatten(source.content);
        const std::size_t layersBefore = source.content.layers.size();
        // The same batch on a fresh copy of the picture, this time with merging.
        ASSERT_EQ(Run(c.batch, true), piNoErr);
        ASSERT_EQ(host.Documents().size(), 1u) << "the merged copy is closed";
        EXPECT_EQ(host.FrontDocument()->id, source.id);
        // Exactly one layer is added: the merged result.
        ASSERT_EQ(source.content.layers.size(), layersBefore + 1);
        EXPECT_EQ(TopLayer().name, c.name);
        EXPECT_EQ(TopLayer().mask, nullptr);
        EXPECT_EQ(source.history.size(), 2u);
        // A two-entry batch names its layer with a suffix but its history state with the tool
        // name.
        EXPECT_EQ(source.history.back().name, c.batch.size() == 1 ? c.name : "Norvane Dozerid");
        // Float differences up to 1e-5 are allowed here, while the layer underneath must match
        // exactly.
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
        // Unmerged cases ask for the mask on the entry. Merged cases ask for it at batch level,
        // because createMask follows merge there, with hide deciding its value.
        ASSERT_EQ(Run({{kWarmLight, 0, c.maskMode}}, c.merge, c.merge, c.hide), piNoErr);
        ASSERT_NE(TopLayer().mask, nullptr);
        const Raster& mask = *TopLayer().mask;
        // Equal minimum and maximum make the mask one uniform value.
        EXPECT_EQ(*std::min_element(mask.samples.begin(), mask.samples.end()), c.maskValue);
        EXPECT_EQ(*std::max_element(mask.samples.begin(), mask.samples.end()), c.maskValue);
        EXPECT_EQ(host.application.foregroundColor.red, c.foreground);
        // The background is always the opposite of the foreground: 255 minus its red.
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
        // Cleared so that the first radius recorded belongs to this run.
        radii.clear();
        EXPECT_EQ(Run({{kScreenMedium}}), piNoErr);
        host.CloseDocument(document.id);
        // Gives 0 when no unsharp mask played, and the first radius when several did.
        return radii.empty() ? 0 : radii.front();
    }
};

TEST_F(ResizeTest, AResizeStepReResolvesItsEntryAndTheLaterOnes)
{
    // The batch makes a 400-pixel picture 2000 pixels wide first: both entries must play the
    // variant a 2000-pixel picture gets, not the one of 400 pixels.
    const double at400 = RadiusAt(400);
    const double at2000 = RadiusAt(2000);
    // If both widths gave the same radius, the checks below could not tell the variants apart.
    ASSERT_NE(at400, at2000) << "the widths fall in different bands";
    Document& document = Open(400, ColorMode::Grayscale);
    radii.clear();
    // Only the first entry resizes; the second must still play the variant for the new width.
    ASSERT_EQ(Run({{kScreenMedium, 2000}, {kScreenMedium}}), piNoErr);
    EXPECT_EQ(document.content.width, 2000);
    // The height follows the width in proportion: 400 by 300 becomes 2000 by 1500.
    EXPECT_EQ(document.content.height, 1500);
    // One radius per entry, in play order, both at the 2000-pixel value.
    EXPECT_EQ(radii, (std::vector<double> {at2000, at2000}));
}

TEST_F(ResizeTest, AMergedRunResizesTheSourceBeforeThePaste)
{
    const double at800 = RadiusAt(800);
    Document& source = Open(400, ColorMode::Grayscale);
    radii.clear();
    // A merged one-entry batch that resizes to 800 pixels first.
    ASSERT_EQ(Run({{kScreenMedium, 800}}, true), piNoErr);
    ASSERT_EQ(host.Documents().size(), 1u);
    // The source itself takes the new size, not only the copy the batch ran on.
    EXPECT_EQ(source.content.width, 800);
    EXPECT_EQ(TopLayer().name, "Screen Medium");
    // The pasted layer has the resized width, so it fits the resized source.
    EXPECT_EQ(TopLayer().pixels->width, 800);
    EXPECT_EQ(radii, (std::vector<double> {at800}));
}

TEST_F(ResizeTest, EveryResizeStepLeavesTheRegistryMatchingThePicturesNewSize)
{
    // Up to 2400 pixels, then down to 100: the last entry must play the 100-pixel variant.
    const double at2400 = RadiusAt(2400);
    const double at100 = RadiusAt(100);
    ASSERT_NE(at2400, at100) << "the widths fall in different bands";
    Document& document = Open(400, ColorMode::Grayscale);
    radii.clear();
    // The second resize goes down from the first one's size, not from the original 400.
    ASSERT_EQ(Run({{kScreenMedium, 2400}, {kScreenMedium, 100}}), piNoErr);
    EXPECT_EQ(document.content.width, 100);
    // Each entry plays the radius of the width it was resized to.
    EXPECT_EQ(radii, (std::vector<double> {at2400, at100}));
}

TEST_F(ResizeTest, ASizeTheHostRefusesStopsTheBatchBeforeItsEffect)
{
    Document& document = Open(400, ColorMode::Grayscale);
    radii.clear();
    std::unique_ptr<ActionDescriptor> result;
    // 40000 pixels is a width the host refuses, so the batch stops before either effect.
    const PIErr code = RunWithResult({{kScreenMedium, 40000}, {kScreenMedium}}, &result);
    EXPECT_NE(code, piNoErr);
    EXPECT_TRUE(radii.empty()) << "no effect played on the picture of the old size";
    // The failed resize leaves the width at 400.
    EXPECT_EQ(document.content.width, 400);
    // The reason is read from the reply's message key, and the reply may be absent.
    const std::string* message = result ? result->Get<std::string>(FourCharCode("Msge")) : nullptr;
    ASSERT_NE(message, nullptr) << "the failure says why";
    // The message names the width asked for and the entry as module, set and effect joined with
    // slashes.
    EXPECT_NE(message->find("The resize to 40000 pixels wide before Vireo Final Sharpener 2/Screen Output/Screen "
                            "Medium could not be made"),
        std::string::npos)
        << *message;
}

TEST_F(ResizeTest, AMergedRunStopsWhenTheSourceCannotTakeTheNewSize)
{
    // The copy takes the new size, the source (played second) does not: nothing is pasted.
    Document& source = Open(400, ColorMode::Grayscale);
    // Counts image size calls on both documents together.
    int resizes = 0;
    const Command imageSize = host.AddCommand(FourCharCode("ImgS"), Command());
    host.AddCommand(FourCharCode("ImgS"),
        [&resizes, imageSize](Host& target, const ActionDescriptor& parameters, PIDialogPlayOptions options,
            ActionDescriptor& result) {
            // The first call resizes the copy and goes through. The second, on the source, throws
            // a memory error.
            if (++resizes == 2)
                throw CommandError(piMemFullErr, "not enough memory");
            imageSize(target, parameters, options, result);
        });
    EXPECT_NE(Run({{kScreenMedium, 800}}, true), piNoErr);
    // Two calls exactly: the failure is not retried and nothing after it resizes again.
    EXPECT_EQ(resizes, 2);
    EXPECT_EQ(source.content.width, 400);
    // Only the picture's own layer remains.
    EXPECT_EQ(source.content.layers.size(), 1u) << "nothing pasted into the source";
}

TEST_F(ExecutionTest, AMergedCopyThatCannotBeMadeLeavesTheUsersDocumentOpenAndUnchanged)
{
    Document& document = Open(200);
    const int id = document.id;
    const std::vector<Layer> before = document.content.layers;
    // Replaced outright, without forwarding, so every duplicate the run asks for fails.
    host.AddCommand(FourCharCode("Dplc"), [](Host&, const ActionDescriptor&, PIDialogPlayOptions, ActionDescriptor&) {
        throw CommandError(piMemFullErr, "not enough memory");
    });
    // The run returns the very code the command threw.
    EXPECT_EQ(Run({{kWarmLight}}, true), piMemFullErr);
    ASSERT_NE(host.FindDocument(id), nullptr) << "the user's document is still open";
    EXPECT_EQ(host.Documents().size(), 1u);
    EXPECT_EQ(host.FindDocument(id)->content.layers.size(), before.size());
    // The single state is the one the picture opened with.
    EXPECT_EQ(host.FindDocument(id)->history.size(), 1u) << "nothing was played on it";
}

TEST_F(ExecutionTest, TheEngineAnswersOnlyTheHostsRunCommand)
{
    // Any other caller and selector (the host's load-time question, an About request) is
    // answered with 0 and runs nothing.
    Document& document = Open(64);
    // The engine plug-in is found through the event that host.Play uses for runs.
    Plugin* engine = host.FindPluginByEvent(StringIDToTypeID("Norvane Norvane Dozerid"));
    ASSERT_NE(engine, nullptr);
    int plays = 0;
    // Any duplicate or select played would show up in plays.
    Hook("Dplc", [&](const ActionDescriptor&) { ++plays; });
    Hook("slct", [&](const ActionDescriptor&) { ++plays; });
    // Parameters without a descriptor, so nothing could be read as a batch even if it were
    // attempted.
    PIActionParameters parameters {plugInDialogDontDisplay, plugInDialogNone, nullptr};
    PSActionsPlugInMessage message {host.BasicSuite(), engine->Ref(), &parameters};
    for (const auto& [caller, selector] : {std::pair {kSPAccessCaller, kSPAccessReloadSelector},
             std::pair {kSPInterfaceCaller, kSPInterfaceAboutSelector}, std::pair {"PS Photoshop", "Something Else"}}) {
        // Calls the plug-in's entry directly, bypassing host.Play, with each caller and selector
        // pair.
        EXPECT_EQ(engine->automationEntry(caller, selector, &message), 0) << caller << "/" << selector;
    }
    EXPECT_EQ(plays, 0);
    EXPECT_EQ(document.history.size(), 1u);
}

TEST_F(ExecutionTest, ProfilePromptsAreOffOnlyDuringTheRun)
{
    // The application gets a preset equal to the first case. That case is then a named preset it
    // knows, and the other two are custom.
    host.application.colorSettingsPresets.push_back({"Print Shop", true, false, true});
    const ColorSettings presets[] = {
        {"Print Shop", true, false, true},
        {"Custom", false, false, false},
        {"Custom", true, true, false},
    };
    for (const ColorSettings& preset : presets) {
        SCOPED_TRACE(preset.name + (preset.askMismatchOpening ? " with prompts" : ""));
        // Set as the current settings before the picture opens, so the run starts from them.
        host.application.colorSettings = preset;
        Document& document = Open(200, ColorMode::Grayscale);
        // Reset so that the check below proves an unsharp mask ran in this iteration.
        settingsDuringRun.reset();
        ASSERT_EQ(Run({{kScreenMedium}}), piNoErr);
        ASSERT_TRUE(settingsDuringRun);
        // While the run lasts, all three prompts are off, whatever the preset had.
        EXPECT_FALSE(settingsDuringRun->askMismatchOpening || settingsDuringRun->askMismatchPasting
            || settingsDuringRun->askMissing);
        // After the run every field is back as it was set, the name included.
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
    // The second entry names an effect the registry lacks. The valid first entry then leaves no
    // layer or history state either.
    EXPECT_NE(Run({{kWarmLight}, {Effect("Vireo Palette 2", "Warm And Cool", "Lukewarm")}}), piNoErr);
    EXPECT_EQ(document.content.layers.size(), before.size());
    EXPECT_EQ(document.history.size(), 1u);
}

// With a module whose effects ask for a temporary background and the initialising step.
class HousekeepingTest : public ExecutionTest {
protected:
    // Loads a second plug-in folder on top of what the base fixture loaded.
    HousekeepingTest() { host.LoadPlugins(HOUSEKEEPING_PLUGINS_DIR); }

    // An RGB picture whose only layer is not a background: opaque, with transparency.
    Document& OpenWithoutBackground()
    {
        return host.AddDocument(
            MakeDocument(64, 48, ColorMode::RGB, 8, [](int x, int, int c) { return c == 3 ? 255 : x * 4; }, true));
    }

    // Whether a make or delete is about a layer (the run also makes and deletes a channel).
    static bool OnLayers(const ActionDescriptor& parameters)
    {
        // The target is the reference under the null key. Only its first element's class is looked
        // at.
        const auto* target = parameters.Get<ActionReference>(FourCharCode("null"));
        // No reference, or an empty one, is not about a layer.
        return target != nullptr && !target->elements.empty()
            && target->elements.front().desiredClass == FourCharCode("Lyr ");
    }

    static bool HasBackground(const Document& document)
    {
        // True when any layer is marked as a background.
        return std::any_of(document.content.layers.begin(), document.content.layers.end(),
            [](const Layer& layer) { return layer.background; });
    }

    const OfferedEffect kNeedsBackground = Effect("Vireo Housekeeping", "Needs Background", "Invert");
    const OfferedEffect kFails = Effect("Vireo Housekeeping", "Needs Background", "Fails");
    const OfferedEffect kFailsPlainly = Effect("Vireo Housekeeping", "Plain", "Fails");
    const OfferedEffect kInitialisesFirst = Effect("Vireo Housekeeping", "Initialises First", "Invert");
};

TEST_F(HousekeepingTest, ATemporaryBackgroundIsThereOnlyWhileItsEffectPlays)
{
    Document& document = OpenWithoutBackground();
    std::vector<bool> backgroundWhilePlaying;
    // Records, each time the inverting command plays, whether the picture in front has a
    // background at that moment.
    Hook("Invr", [&](const ActionDescriptor&) { backgroundWhilePlaying.push_back(HasBackground(*host.FrontDocument())); });
    ASSERT_EQ(Run({{kNeedsBackground}}), piNoErr);
    // One play, made while a background was there.
    EXPECT_EQ(backgroundWhilePlaying, std::vector<bool> {true});
    // After the run the temporary background is gone and the one layer is back as it was.
    EXPECT_FALSE(HasBackground(document));
    EXPECT_EQ(document.content.layers.size(), 1u);

    // A picture that has a background keeps it, and no layer is made or deleted.
    Document& withBackground = Open(64);
    int made = 0;
    // The bool adds 1 for each layer make and 0 for the channel makes.
    Hook("Mk  ", [&](const ActionDescriptor& parameters) { made += OnLayers(parameters); });
    ASSERT_EQ(Run({{kNeedsBackground}}), piNoErr);
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(HasBackground(withBackground));
    EXPECT_EQ(withBackground.content.layers.size(), 1u);
}

TEST_F(HousekeepingTest, TheInitialisingStepMakesAndDeletesItsTemporaryLayerBeforeTheEffect)
{
    Document& document = Open(64);
    std::vector<std::string> played;
    Hook("Mk  ", [&](const ActionDescriptor& parameters) {
        // The layer's name comes from the object under the Usng key. It is "?" when there is none.
        const auto* layer = parameters.Get<ObjectValue>(FourCharCode("Usng"));
        const std::string* name = layer ? layer->descriptor->Get<std::string>(FourCharCode("Nm  ")) : nullptr;
        // Makes and deletes of the channel are left out of the order checked.
        if (OnLayers(parameters))
            played.push_back("make " + (name ? *name : std::string("?")));
    });
    Hook("Dlt ", [&](const ActionDescriptor& parameters) {
        if (OnLayers(parameters))
            played.push_back("delete");
    });
    Hook("Invr", [&](const ActionDescriptor&) { played.push_back("effect"); });
    ASSERT_EQ(Run({{kInitialisesFirst}}), piNoErr);
    // The temporary layer is made and deleted before the effect plays.
    EXPECT_EQ(played, (std::vector<std::string> {"make ~tmp", "delete", "effect"}));
    EXPECT_EQ(document.content.layers.size(), 1u);
}

TEST_F(HousekeepingTest, AFailedEffectStillGetsItsMaskAndLosesItsTemporaryBackground)
{
    // The effect fails in its second step: the mask asked for is made all the same, and the
    // run says which effect failed.
    Document& document = OpenWithoutBackground();
    std::unique_ptr<ActionDescriptor> result;
    // The entry asks for a hiding mask. The run reports a user-cancel code, whatever the failing
    // step returned.
    EXPECT_EQ(RunWithResult({{kFailsPlainly, 0, 2}}, &result), piUserCanceledErr);
    ASSERT_EQ(document.content.layers.size(), 1u);
    // The mask goes on the only layer despite the failure.
    EXPECT_NE(document.content.layers.front().mask, nullptr) << "the mask was made after the failure";
    const std::string* message = result ? result->Get<std::string>(FourCharCode("Msge")) : nullptr;
    ASSERT_NE(message, nullptr);
    // The message names the failing entry as module, set and effect.
    EXPECT_NE(message->find("Error executing Vireo Housekeeping/Plain/Fails"), std::string::npos) << *message;

    // An effect that needed a background fails: the background made for it is gone again.
    Document& other = OpenWithoutBackground();
    // This effect needed a background, so one was made for it before it failed.
    EXPECT_EQ(Run({{kFails}}), piUserCanceledErr);
    EXPECT_FALSE(HasBackground(other));
    EXPECT_EQ(other.content.layers.size(), 1u);

    // Merged: the copy the batch ran on stays open with its merged content on the
    // clipboard, and the source is not touched.
    const std::size_t states = other.history.size();
    // Cleared so that has_value below proves this run put content there.
    host.application.clipboard.reset();
    EXPECT_EQ(Run({{kFails}}, true), piUserCanceledErr);
    // Three documents: the first picture, this one, and the copy left open by the failure.
    EXPECT_EQ(host.Documents().size(), 3u);
    EXPECT_TRUE(host.application.clipboard.has_value());
    EXPECT_EQ(other.history.size(), states);
}

TEST_F(HousekeepingTest, AFailedRunIsLoggedWithTheImageAndTheEffect)
{
    // The run log is written when its file exists in the user's documents folder.
    std::filesystem::create_directories(scratch.Path("home/Documents"));
    std::filesystem::create_directories(scratch.Path("config"));
    std::FILE* dirs = std::fopen(scratch.Path("config/user-dirs.dirs").c_str(), "w");
    // A documents directory entry in user-dirs.dirs format, placed in the scratch config folder
    // the constructor set XDG_CONFIG_HOME to.
    std::fputs("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", dirs);
    std::fclose(dirs);
    fixtures::WriteFile(scratch.Path("home/Documents/DODadoroz-Log.txt"), fixtures::Bytes {});
    // A missing HOME is restored as an empty string.
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    // HOME points into the scratch folder only around the run, and is restored before any check.
    setenv("HOME", scratch.Path("home").c_str(), 1);
    OpenWithoutBackground();
    const PIErr code = Run({{kFailsPlainly}});
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(code, piUserCanceledErr);
    const fixtures::Bytes bytes = fixtures::ReadFile(scratch.Path("home/Documents/DODadoroz-Log.txt"));
    const std::string log(bytes.begin(), bytes.end());
    // Each line is searched for from where the previous one was found. They must appear in this
    // order, with anything allowed between them.
    std::size_t at = 0;
    // The picture is 64 x 48 pixels at 72 ppi: 64 x 48 points.
    for (const char* line : {"Processing: Vireo Housekeeping/Plain/Fails\n", "Error: Step 2 of 2 returned -1708\n",
             "Error: Image: 64 x 48 (72 ppi) 8-bit RGB\n", "Error: Error executing Vireo Housekeeping/Plain/Fails\n",
             "Return value: -128\n"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << "in order: " << line << "\n" << log;
    }
}

} // namespace
