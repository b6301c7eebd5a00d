// The run's registry built from module data, and the recorded parameters.
#include "DescriptorJson.h"
#include "ModuleStandIn.h"
#include "ModuleTables.h"
#include "PlatformFixture.h"
#include "Terminology.h"
#include "VireoParams.h"


namespace {

using platform::ActionDescriptor;
using platform::FourCharCode;

// Each test gets a host where the "Vireo 2" event is answered with the sample module's tables, and
// a count of how many times that event was played.
class RunParamsTest : public PlatformFixture {
protected:
    RunParamsTest()
    {
        // A module plug-in of the third known kind, answering with the sample module's
        // tables the way module plug-ins answer the engine's request.
        host.AddCommand(platform::StringIDToTypeID("Vireo 2"),
            [this](platform::Host&, const ActionDescriptor& request, PIDialogPlayOptions, ActionDescriptor&) {
                // Counted on every play of "Vireo 2", so a test can tell whether the engine asked
                // this module once per build or not at all.
                ++requests;
                // The second field is the module type, 10, which the intake test later expects as
                // module->type.
                AnswerModuleRequest(request, {nullptr, 10, moduleID, actions, actionCount, messages});
            });
    }

    // Starts at zero for each test, since every test gets a new fixture.
    int requests = 0;
};

// GetModuleByName inserts by ascending type and keeps arrival order among equal types; a name
// already present returns the existing module.
TEST_F(RunParamsTest, ModulesAreKeptInTypeOrder)
{
    VireoParams params;
    // Types 30, 10, 20, 10, 5 sort to 5 Z, 10 A1, 10 A2, 20 B, 30 C, with A1 before A2 because it
    // arrived first.
    const std::pair<int, const char*> arrivals[] = {{30, "C"}, {10, "A1"}, {20, "B"}, {10, "A2"}, {5, "Z"}};
    for (const auto& [type, name] : arrivals)
        params.GetModuleByName(type, name, "guide.html", "https://example.org");
    const char* order[] = {"Z", "A1", "A2", "B", "C"};
    ASSERT_EQ(params.modules.Count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(params.modules[i]->name, order[i]);
    // The type 99 is ignored because "B" already exists, so the module at index 3 comes back
    // unchanged.
    EXPECT_EQ(params.GetModuleByName(99, "B", "", ""), params.modules[3]) << "found by name, not made again";
    EXPECT_TRUE(params.HasModule("A2"));
    // Names match case-sensitively, so "a2" is not found.
    EXPECT_FALSE(params.HasModule("a2"));
}

TEST_F(RunParamsTest, IntakeSelectsTheVariantsOfTheImage)
{
    // 600 x 400 pixels at 300 ppi is 144 x 96 points; 600 / 300 * 72 = 144 gives generatedWidth
    // below.
    OpenDocument(600, 400, 300);
    VireoParams params;
    params.GenerateModules();
    // One play of "Vireo 2" is enough, because its answer names the sharpener module.
    EXPECT_EQ(requests, 1) << "\"Vireo 2\" answered with the sharpener's name, so that module is not asked";
    ASSERT_EQ(params.modules.Count(), 1);
    const ActionModule* module = params.modules[0];
    EXPECT_EQ(module->name, "Vireo Intake Sharpener 2");
    EXPECT_EQ(module->type, 10);
    EXPECT_EQ(module->infoAddress, "https://example.org/dozerid/sample");
    EXPECT_EQ(module->guideDocument, "Sample Sharpener Guide.html");
    ASSERT_EQ(module->files.Count(), 2);
    EXPECT_EQ(module->files[0]->name, "Sample Edge Work");
    EXPECT_EQ(module->files[1]->name, "Sample Capture");
    // Of the Capture file's records, only one applies to an RGB document.
    EXPECT_EQ(module->files[1]->sets.Count(), 1) << "the grayscale record does not hold for an RGB image";
    EXPECT_EQ(params.generatedWidth, 144.0);
    EXPECT_EQ(params.generatedResolution, 300.0);

    // The first message whose patterns match reaches an effect.
    const ActionSet* edge
        = params.GetEffect("Vireo Intake Sharpener 2", "Sample Edge Work", "Edge Mask Sharpen");
    const ActionSet* empty = params.GetEffect("Vireo Intake Sharpener 2", "Sample Edge Work", "No Steps");
    const ActionSet* narrow = params.GetEffect("Vireo Intake Sharpener 2", "Sample Capture", "Narrow Edges");
    ASSERT_NE(edge, nullptr);
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(narrow, nullptr);
    EXPECT_STREQ(edge->message, "<b>Flatten</b> first for best results.");
    EXPECT_STREQ(narrow->message, "<b>Flatten</b> first for best results.");
    EXPECT_STREQ(empty->message, "Every effect gets this unless an earlier message reached it.");
    // Effect names match case-sensitively, so the lower-case name finds nothing.
    EXPECT_EQ(params.GetEffect("Vireo Intake Sharpener 2", "Sample Capture", "narrow edges"), nullptr);
    EXPECT_FALSE(edge->needsBackground) << "state 0x100";
}

TEST_F(RunParamsTest, RegenerationFollowsTheRequestedSize)
{
    // A grayscale document of the same size, 144 x 96 points at 300 ppi, which gives a single
    // file.
    platform::Document& document = OpenDocument(600, 400, 300, 8, platform::ColorMode::Grayscale);
    VireoParams params;
    params.GenerateModules();
    ASSERT_EQ(params.modules.Count(), 1);
    ASSERT_EQ(params.modules[0]->files.Count(), 1);
    const ActionSet* capture = params.modules[0]->files[0]->sets[0];
    EXPECT_EQ(capture->resampleType, 3) << "state 450";
    EXPECT_TRUE(capture->previewable);

    // With the same width, height and resolution the modules were built for, nothing is rebuilt
    // and the call returns false.
    EXPECT_FALSE(params.RegenerateModules(144.0, 96.0, 300.0)) << "the facts it was built for";
    document.content.mode = platform::ColorMode::RGB;
    // New arguments force a rebuild, which reads the document's current mode, now RGB, so the
    // second file's records apply again.
    EXPECT_TRUE(params.RegenerateModules(0, 0, 0));
    EXPECT_EQ(params.modules[0]->files.Count(), 2) << "rebuilt from the document as it is now";
    EXPECT_EQ(params.generatedWidth, 0.0) << "the arguments are remembered, not the facts";
    // The stored arguments are now 0, 0, 0, so repeating them rebuilds nothing; requests stays at
    // 2, one per build.
    EXPECT_FALSE(params.RegenerateModules(0, 0, 0));
    EXPECT_EQ(requests, 2);
}

// Reads a JSON-described descriptor into params.
PIErr Read(const char* json, VireoParams* params)
{
    // The JSON is turned into a platform descriptor and passed to the reader as a handle.
    ActionDescriptor descriptor = platform::DescriptorFromJson(platform::Json::parse(json));
    return ReadScriptParams(platform::ToHandle(&descriptor), params);
}

// Serialises params through WriteScriptParams and returns the written descriptor as JSON.
platform::Json Written(VireoParams* params)
{
    // The writer fills this null slot with a descriptor that the caller then owns, which is why it
    // is deleted after conversion.
    PIActionDescriptor slot = nullptr;
    EXPECT_EQ(WriteScriptParams(&slot, params), piNoErr);
    const platform::Json json = platform::DescriptorToJson(*platform::FromHandle(slot));
    delete platform::FromHandle(slot);
    return json;
}

// Reading a recorded batch fills params; writing it back reproduces the entries, except for values
// that were truncated on reading.
TEST_F(RunParamsTest, RecordedParametersRoundTrip)
{
    // Two batch entries under VRAL/VlLs, plus the top-level merge (VRFl) and mask (VRCM, VRHE)
    // flags.
    const char* recorded = R"({
        "VRAL": {"VlLs": [
            {"Objc": ["VRA ", {"VRMd": {"TEXT": "Vireo Final Sharpener 2"}, "VRSt": {"TEXT": "Inkjet"},
                               "VRAc": {"TEXT": "Glossy"},
                               "Wdth": {"UntF": ["#Pxl", 1200.7]}, "Hght": {"UntF": ["#Rlt", 576]},
                               "Rslt": {"doub": 240}, "Rsmp": {"bool": true},
                               "VRCM": {"bool": true}, "VRHE": {"bool": true}}]},
            {"Objc": ["VRA ", {"VRMd": {"TEXT": "Vireo Palette 2"}, "VRSt": {"TEXT": "Warm"},
                               "VRAc": {"TEXT": "Gentle"}, "VRCM": {"bool": true}, "VRHE": {"bool": false}}]}
        ]},
        "VRFl": {"bool": true}, "VRCM": {"bool": true}, "VRHE": {"bool": false}})";
    VireoParams params;
    ASSERT_EQ(Read(recorded, &params), piNoErr);
    ASSERT_EQ(params.batch.Count(), 2);
    const VireoAction* first = params.batch[0];
    EXPECT_EQ(first->effectName, "Glossy");
    ASSERT_NE(first->resize, nullptr);
    // 1200.7 pixels are read as the integer 1200.
    EXPECT_EQ(first->resize->widthPixels, 1200) << "pixels are truncated";
    // Hght in #Rlt units is a size in points, so it goes to height, not heightPixels.
    EXPECT_EQ(first->resize->height, 576.0);
    EXPECT_EQ(first->resize->resolution, 240.0);
    EXPECT_TRUE(first->resize->resample);
    // VRCM and VRHE both true give mask mode 2; the second entry, with VRCM true and VRHE false,
    // gives 1.
    EXPECT_EQ(first->maskMode, 2);
    EXPECT_EQ(params.batch[1]->maskMode, 1);
    EXPECT_EQ(params.batch[1]->resize, nullptr);
    // showBatch is set because there is more than one entry.
    EXPECT_TRUE(params.showBatch) << "two entries";
    EXPECT_TRUE(params.mergeResults);
    EXPECT_TRUE(params.createMask);

    const platform::Json back = Written(&params);
    const platform::Json expected = platform::Json::parse(recorded);
    // The second entry has no resize and comes back exactly; the first entry's width is written as
    // the truncated 1200.0.
    EXPECT_EQ(back["VRAL"]["VlLs"][1], expected["VRAL"]["VlLs"][1]);
    EXPECT_EQ(
        back["VRAL"]["VlLs"][0]["Objc"][1]["Wdth"], platform::Json::parse(R"({"UntF": ["#Pxl", 1200.0]})"));
    EXPECT_EQ(back["VRFl"], expected["VRFl"]);
    EXPECT_EQ(back["VRCM"], expected["VRCM"]);
    EXPECT_EQ(back["VRHE"], expected["VRHE"]);
}

TEST_F(RunParamsTest, RecordedParametersFollowTheirRules)
{
    {
        // A width in millimetres is ignored; Rsmp counts by presence; VRCM without VRHE is no mask.
        VireoParams params;
        // A width in #Mlm units sets neither pixels nor points; Rsmp set to false still turns
        // resampling on, because only its presence counts.
        ASSERT_EQ(Read(R"({"VRAL": {"VlLs": [{"Objc": ["VRA ", {"VRMd": {"TEXT": "M"}, "VRSt": {"TEXT": "S"},
            "VRAc": {"TEXT": "E"}, "Wdth": {"UntF": ["#Mlm", 40]}, "Rsmp": {"bool": false},
            "VRCM": {"bool": true}}]}]}})",
                      &params),
            piNoErr);
        const VireoAction* only = params.batch[0];
        ASSERT_NE(only->resize, nullptr);
        EXPECT_EQ(only->resize->widthPixels, 0);
        EXPECT_EQ(only->resize->width, 0.0);
        EXPECT_TRUE(only->resize->resample);
        // VRCM without VRHE gives mask mode 0.
        EXPECT_EQ(only->maskMode, 0);
        // With a single entry, its module and effect names are copied to the top-level selection.
        EXPECT_EQ(params.moduleName, "M") << "one entry is preselected";
        EXPECT_EQ(params.effectName, "E");
        EXPECT_FALSE(params.showBatch);
    }
    {
        // Without merging, two entries write no top-level mask keys.
        VireoParams params;
        params.batch.Add(new VireoAction("M", "S", "A", nullptr, nullptr, 0));
        params.batch.Add(new VireoAction("M", "S", "B", nullptr, nullptr, 0));
        params.createMask = true;
        const platform::Json written = Written(&params);
        // createMask is true, but with mergeResults false and two entries no top-level mask keys
        // are written, and VRFl is written as false.
        EXPECT_FALSE(written.contains("VRCM"));
        EXPECT_FALSE(written.contains("VRHE"));
        EXPECT_EQ(written["VRFl"]["bool"], false);
    }
    {
        // Started from a module's menu: only the module is preselected.
        VireoParams params;
        // A field that the descriptor does not carry keeps its earlier value through the read.
        params.setName = "kept";
        ASSERT_EQ(Read(R"({"VRMd": {"TEXT": "Vireo Palette 2"}})", &params), piNoErr);
        EXPECT_EQ(params.moduleName, "Vireo Palette 2");
        EXPECT_EQ(params.setName, "kept");
        EXPECT_EQ(params.batch.Count(), 0);
    }
    {
        // The About road brings the pictures.
        VireoParams params;
        // Each tdta string becomes bytes, two hex digits per byte: 6 digits give 3 bytes and 8
        // digits give 4.
        ASSERT_EQ(Read(R"({"VRAb": {"tdta": "424d01"}, "VRAl": {"tdta": "424d0203"}})", &params), piNoErr);
        EXPECT_EQ(params.aboutImage, (std::vector<unsigned char> {0x42, 0x4d, 0x01}));
        EXPECT_EQ(params.altAboutImage.size(), 4u);
    }
    {
        VireoParams params;
        // A null descriptor is not an error and leaves params empty.
        EXPECT_EQ(ReadScriptParams(nullptr, &params), piNoErr);
        EXPECT_EQ(params.batch.Count(), 0);
    }
}

} // namespace
