// The processor plug-in played through the platform: script parameters, measurements,
// the measurement cache, filter plays and the recorded form.
#include "ProcessorRun.h"
#include "AuxiliaryPlugins.h"
#include "ProcessorDefs.h"
#include "Terminology.h"
#include "TestDocuments.h"

namespace {

using namespace aux_test;
using platform::ActionDescriptor;
using platform::ActionList;
using platform::ActionValue;
using platform::Boxed;
using platform::ObjectValue;
using platform::UnitFloat;

// Plays the processor plug-in through the host and checks its results against direct filter plays.
// StoreForm and PlayForm build the two parameter forms the processor reads. A store run names a
// domain and sets the store flag. A play run names a domain, a function and the use-stored flag,
// and lists parameter objects, each holding a name and a curve of point objects with a horizontal
// double and a vertical value. Curve holds one such parameter as a name with its x and value
// pairs. Measure plays a store run and reads the result back from the registry entry NV-Processor.
struct Curve {
    std::string name;
    std::vector<std::pair<double, ActionValue>> points;
};

ActionDescriptor StoreForm(const std::string& domain)
{
    ActionDescriptor parameters;
    parameters.Put(C("Domn"), domain);
    parameters.Put(C("PCmp"), true);
    return parameters;
}

// Points keep the order given and parameters the order of curves. Nothing checks that names or
// value types fit the function, so tests can pass unknown names.
ActionDescriptor PlayForm(
    const std::string& domain, const std::string& function, bool useStored, const std::vector<Curve>& curves)
{
    ActionList recorded;
    for (const Curve& curve : curves) {
        ActionList points;
        for (const auto& [x, y] : curve.points) {
            ActionDescriptor point;
            point.Put(C("Hrzn"), x);
            point.Put(C("Vrtc"), y);
            points.values.emplace_back(ObjectValue {C("Pnt "), point});
        }
        ActionDescriptor parameter;
        parameter.Put(C("Nm  "), curve.name);
        parameter.Put(C("Crv "), Boxed<ActionList>(points));
        recorded.values.emplace_back(ObjectValue {C("Parm"), parameter});
    }
    ActionDescriptor parameters;
    parameters.Put(C("Domn"), domain);
    parameters.Put(C("Func"), function);
    parameters.Put(C("UCmp"), useStored);
    parameters.Put(C("PLst"), Boxed<ActionList>(recorded));
    return parameters;
}

// Unit-float values in pixels and in percent, the forms the radius, amount and opacity keys take
// in these tests.
UnitFloat Pixels(double value)
{
    return UnitFloat {C("#Pxl"), value};
}

UnitFloat Percent(double value)
{
    return UnitFloat {C("#Prc"), value};
}

// An 8-bit RGB chart of black and white squares of 4 pixels.
platform::Document Chart(int size, int depth = 8)
{
    // White is the largest sample for the chosen depth. Squares alternate on (x / 4 + y / 4) % 2,
    // so pixel (0, 0) is black and (4, 0) is white, the same in every channel.
    const int white = depth == 16 ? 65535 : 255;
    return platform::MakeDocument(size, size, platform::ColorMode::RGB, depth,
        [white](int x, int y, int) { return (x / 4 + y / 4) % 2 == 0 ? 0 : white; });
}

// A smooth RGB image with some detail, for filters to change.
platform::Document Scene(double resolution)
{
    // A sample is 220 where (x * 7 + y * 3 + c * 50) % 256 is above 128, and otherwise 30 + x + y,
    // at most 98 in a 40 x 30 image. Only the resolution differs between Scene calls.
    platform::Document document = platform::MakeDocument(40, 30, platform::ColorMode::RGB, 8,
        [](int x, int y, int c) { return (x * 7 + y * 3 + c * 50) % 256 > 128 ? 220 : 30 + x + y; });
    document.content.resolution = resolution;
    return document;
}

class ProcessorRunTest : public AuxiliaryPluginsTest {
protected:
    // Plays the processor; its code, with what it handed back for recording in *recorded.
    PIErr PlayProcessor(
        const ActionDescriptor& parameters, std::unique_ptr<ActionDescriptor>* recorded = nullptr)
    {
        // When no recorded pointer is passed, Play catches the handed-back descriptor itself and
        // drops it.
        return Play(kProcessorEvent, &parameters, recorded);
    }

    // Stores the domain's measurement of the front document and returns it.
    double Measure(const std::string& domain)
    {
        EXPECT_EQ(PlayProcessor(StoreForm(domain)), piNoErr);
        const ActionDescriptor* stored = Registered("NV-Processor");
        // Width and Resolution each have their own key; any other domain name reads the edge key.
        const uint32_t key = domain == "Width" ? C("Wdth") : domain == "Resolution" ? C("Rslt") : C("EdgW");
        const double* value = stored != nullptr ? stored->Get<double>(key) : nullptr;
        EXPECT_NE(value, nullptr) << domain << " was not stored";
        // -2 marks a missing value, apart from the -1 a failed edge measure stores.
        return value != nullptr ? *value : -2;
    }
};

// Both store runs write into the one NV-Processor entry, which ends with two keys, one per
// measured domain. A Scene is 40 pixels wide at any resolution.
TEST_F(ProcessorRunTest, WidthAndResolutionAreStoredInPixelsAndPixelsPerInch)
{
    platform::Document document = Scene(150);
    Open(std::move(document));
    EXPECT_DOUBLE_EQ(Measure("Resolution"), 150.0);
    EXPECT_DOUBLE_EQ(Measure("Width"), 40.0);
    const ActionDescriptor* stored = Registered("NV-Processor");
    EXPECT_EQ(stored->entries.size(), 2u) << "one entry keeps every domain";
}

// The recorded form of a store run holds exactly the domain and the store flag it was given.
TEST_F(ProcessorRunTest, AStoreRunRecordsOnlyTheDomainAndTheStoreFlag)
{
    Open(Scene(72));
    std::unique_ptr<ActionDescriptor> recorded;
    ASSERT_EQ(PlayProcessor(StoreForm("Resolution"), &recorded), piNoErr);
    ASSERT_NE(recorded, nullptr);
    ASSERT_EQ(recorded->entries.size(), 2u);
    EXPECT_EQ(*recorded->Get<std::string>(C("Domn")), "Resolution");
    EXPECT_TRUE(*recorded->Get<bool>(C("PCmp")));
}

TEST_F(ProcessorRunTest, AFlatImageHasTheEdgeMeasureOfTheKernelOffset)
{
    // Flat areas give 0 from the kernel, plus the offset 1.
    Open(platform::MakeDocument(64, 48, platform::ColorMode::RGB, 8, [](int, int, int c) { return 90 + c; }));
    EXPECT_DOUBLE_EQ(Measure("Edge Width"), 1.0);
}

// The registry entry is erased so the second Measure cannot reuse the stored value. A 2-pixel blur
// softens the 4-pixel squares, so the blurred measure must be above the flat value 1 and more than
// 10 below the sharp one.
TEST_F(ProcessorRunTest, ASharpChartHasMoreEdgeThanItsBlurredCopy)
{
    Open(Chart(128));
    const double sharp = Measure("Edge Width");
    host.registry.erase("NV-Processor");

    Open(Chart(128));
    ActionDescriptor blur;
    blur.Put(C("Rds "), Pixels(2.0));
    ASSERT_EQ(Play("GsnB", &blur), piNoErr);
    const double blurred = Measure("Edge Width");
    EXPECT_GT(blurred, 1.0) << "a blurred chart still has edges";
    EXPECT_GT(sharp, blurred + 10) << "sharp " << sharp << ", blurred " << blurred;
}

// A 16-bit chart tests a depth other than 8. Afterwards only one document is open, the user's
// document is in front, and its depth, mode, pixels and history length are unchanged. The
// histogram reader's registry answer has also been removed.
TEST_F(ProcessorRunTest, MeasuringEdgesChangesNothingButItsOwnCopy)
{
    platform::Document& document = Open(Chart(64, 16));
    const int id = document.id;
    const platform::Layer before = document.content.layers.front();
    const std::size_t states = document.history.size();

    EXPECT_GT(Measure("Edge Width"), 1.0);
    ASSERT_EQ(host.Documents().size(), 1u) << "the copy is closed";
    ASSERT_NE(host.FrontDocument(), nullptr);
    EXPECT_EQ(host.FrontDocument()->id, id) << "the user's document is in front again";
    EXPECT_EQ(document.content.depth, 16);
    EXPECT_EQ(document.content.mode, platform::ColorMode::RGB);
    EXPECT_TRUE(SamePixels(document.content.layers.front(), before));
    EXPECT_EQ(document.history.size(), states);
    EXPECT_EQ(Registered("histogramData"), nullptr) << "the reader's answer is taken out of the registry";
}

TEST_F(ProcessorRunTest, AFailedStepEndsTheEdgeMeasureWithoutAValue)
{
    // The copy of a Lab document cannot become grayscale: the measure stops there.
    platform::Document& document = Open(
        platform::MakeDocument(16, 16, platform::ColorMode::Lab, 8, [](int x, int, int) { return x * 10; }));
    const int id = document.id;
    const platform::Layer before = document.content.layers.front();
    // A failed step stores -1 as the measurement rather than storing nothing. The copy is still
    // closed and the Lab document is left as it was.
    EXPECT_DOUBLE_EQ(Measure("Edge Width"), -1.0);
    ASSERT_EQ(host.Documents().size(), 1u);
    EXPECT_EQ(host.FrontDocument()->id, id);
    EXPECT_EQ(document.content.mode, platform::ColorMode::Lab);
    EXPECT_TRUE(SamePixels(document.content.layers.front(), before));
}

TEST_F(ProcessorRunTest, AStoredEdgeMeasureIsMeasuredOnce)
{
    Open(Chart(64));
    // The image data reader's entry is wrapped from here on, so readerPlays counts each play of
    // it.
    int* readerPlays = CountPlays(kImageDataEvent);
    const double stored = Measure("Edge Width");
    EXPECT_EQ(*readerPlays, 1);

    const ActionDescriptor blur
        = PlayForm("Edge Width", "Gaussian Blur", true, {{"Radius", {{0, Pixels(0.5)}, {255, Pixels(1.5)}}}});
    ASSERT_EQ(PlayProcessor(blur), piNoErr);
    EXPECT_EQ(*readerPlays, 1) << "the stored measurement was used";
    EXPECT_DOUBLE_EQ(*Registered("NV-Processor")->Get<double>(C("EdgW")), stored);
}

// With use-stored set and no registered value, the processor measures once. A play run does not
// write the result to the registry.
TEST_F(ProcessorRunTest, UsingAStoredMeasureWithoutOneMeasuresAndDoesNotStore)
{
    Open(Chart(64));
    int* readerPlays = CountPlays(kImageDataEvent);
    const ActionDescriptor blur
        = PlayForm("Edge Width", "Gaussian Blur", true, {{"Radius", {{0, Pixels(1.0)}}}});
    ASSERT_EQ(PlayProcessor(blur), piNoErr);
    EXPECT_EQ(*readerPlays, 1);
    EXPECT_EQ(Registered("NV-Processor"), nullptr);
}

TEST_F(ProcessorRunTest, AnUnsharpMaskRadiusFollowsTheResolutionCurve)
{
    // At 186 ppi the curve (72, 1) .. (300, 3) gives 1 + (186 - 72) x 2 / 228 = 2.
    const ActionDescriptor curves = PlayForm("Resolution", "Unsharp Mask", false,
        {{"Amount", {{0, Percent(150)}}}, {"Radius", {{72, Pixels(1.0)}, {300, Pixels(3.0)}}},
            {"Threshold", {{0, int32_t {0}}}}});
    platform::Document& viaCurve = Open(Scene(186));
    ASSERT_EQ(PlayProcessor(curves), piNoErr);

    // Each call opens a fresh 186 ppi scene and plays Unsharp Mask directly. Only radius 2 must
    // match the curve's result; 1 and 3 must differ, which shows the interpolated radius was used
    // rather than an end value.
    auto direct = [&](double radius) -> platform::Document& {
        platform::Document& document = Open(Scene(186));
        ActionDescriptor unsharp;
        unsharp.Put(C("Amnt"), Percent(150));
        unsharp.Put(C("Rds "), Pixels(radius));
        unsharp.Put(C("Thsh"), int32_t {0});
        EXPECT_EQ(Play("UnsM", &unsharp), piNoErr);
        return document;
    };
    EXPECT_TRUE(SamePixels(viaCurve.content.layers.front(), direct(2.0).content.layers.front()));
    EXPECT_FALSE(SamePixels(viaCurve.content.layers.front(), direct(1.0).content.layers.front()));
    EXPECT_FALSE(SamePixels(viaCurve.content.layers.front(), direct(3.0).content.layers.front()));
}

// The vivid mode is named through a string ID rather than a four-character code. The Mode curve
// has points at widths 0 and 30, and the 40-pixel scene takes the nearer one, 30. So the
// processor's fade must equal a direct 60 percent vivid-light fade, after the same blur on both
// scenes.
TEST_F(ProcessorRunTest, AFadeModeNamedByItsStringIdentifierReachesTheHost)
{
    auto blurred = [&](platform::Document document) -> platform::Document& {
        platform::Document& opened = Open(std::move(document));
        ActionDescriptor blur;
        blur.Put(C("Rds "), Pixels(1.5));
        EXPECT_EQ(Play("GsnB", &blur), piNoErr);
        return opened;
    };
    const platform::Enumerated vivid {C("BlnM"), platform::StringIDToTypeID("vividLight")};
    platform::Document& viaCurve = blurred(Scene(72));
    ASSERT_EQ(PlayProcessor(PlayForm("Width", "Fade", false,
                  {{"Opacity", {{0, Percent(60)}}},
                      {"Mode", {{0, platform::Enumerated {C("BlnM"), C("Nrml")}}, {30, vivid}}}})),
        piNoErr);
    platform::Document& direct = blurred(Scene(72));
    ActionDescriptor fade;
    fade.Put(C("Opct"), Percent(60));
    fade.Put(C("Md  "), vivid);
    ASSERT_EQ(Play("Fade", &fade), piNoErr);
    EXPECT_TRUE(SamePixels(viaCurve.content.layers.front(), direct.content.layers.front()))
        << "40 pixels wide is nearer to 30 than to 0";
}

// A play run's recorded form carries domain, function and use-stored, but no store flag. Its
// parameter list follows the function's own order (Amount, Radius, Threshold), drops the unknown
// Bogus, and keeps Threshold with an empty curve.
TEST_F(ProcessorRunTest, APlayRunRecordsEveryParameterWithItsPoints)
{
    Open(Scene(72));
    std::unique_ptr<ActionDescriptor> recorded;
    ASSERT_EQ(PlayProcessor(PlayForm("Width", "Unsharp Mask", false,
                                {{"Radius", {{10, Pixels(1.0)}}}, {"Bogus", {{0, Pixels(9.0)}}},
                                    {"Amount", {{0, Percent(80)}}}}),
                  &recorded),
        piNoErr);
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(*recorded->Get<std::string>(C("Domn")), "Width");
    EXPECT_EQ(*recorded->Get<std::string>(C("Func")), "Unsharp Mask");
    EXPECT_FALSE(*recorded->Get<bool>(C("UCmp")));
    EXPECT_EQ(recorded->Get<bool>(C("PCmp")), nullptr);
    const auto& parameters = (*recorded->Get<Boxed<ActionList>>(C("PLst")))->values;
    const char* const names[] = {"Amount", "Radius", "Threshold"};
    const std::size_t points[] = {1, 1, 0};
    ASSERT_EQ(parameters.size(), 3u) << "in the function's order; the unknown name is dropped";
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& object = std::get<ObjectValue>(parameters[i]);
        EXPECT_EQ(object.classID, C("Parm"));
        EXPECT_EQ(*object.descriptor->Get<std::string>(C("Nm  ")), names[i]);
        EXPECT_EQ((*object.descriptor->Get<Boxed<ActionList>>(C("Crv ")))->values.size(), points[i]);
    }
}

// An unknown domain, an unknown function and a null parameter descriptor each return piParamErr.
// Each records nothing and leaves the pixels and the registry untouched.
TEST_F(ProcessorRunTest, UnknownNamesFallBackToABlurOfRadiusZeroWhichTheHostRefuses)
{
    platform::Document& document = Open(Scene(72));
    const platform::Layer before = document.content.layers.front();
    const ActionDescriptor unknownDomain = StoreForm("Height");
    const ActionDescriptor unknownFunction = PlayForm("Width", "Sharpen More", false, {});
    for (const ActionDescriptor* parameters :
        {&unknownDomain, &unknownFunction, (const ActionDescriptor*)nullptr}) {
        std::unique_ptr<ActionDescriptor> recorded;
        EXPECT_EQ(Play(kProcessorEvent, parameters, &recorded), piParamErr);
        EXPECT_EQ(recorded, nullptr) << "a failed run is not recorded";
    }
    EXPECT_TRUE(SamePixels(document.content.layers.front(), before));
    EXPECT_EQ(Registered("NV-Processor"), nullptr);
}

// Reads the script parameters in-process through ReadScriptParams, without playing the plug-in.
class ScriptParamsTest : public AuxiliaryPluginsTest {
protected:
    ScriptParamsTest() { Norvane::InitFuncs(); }

    std::unique_ptr<Norvane::func> Read(ActionDescriptor parameters)
    {
        return Norvane::ReadScriptParams(platform::ToHandle(&parameters));
    }
};

// ReadScriptParams returns null for a null handle, an unknown domain, an empty descriptor and an
// unknown function. A store form gets the store flag and the Gaussian Blur definition although it
// names no function. A play form keeps its function, its flags and its curves. A missing
// use-stored key reads as false.
TEST_F(ScriptParamsTest, TheFormsReadAsTheirFunctions)
{
    EXPECT_EQ(Norvane::ReadScriptParams(nullptr), nullptr);
    EXPECT_EQ(Read(StoreForm("Height")), nullptr);
    EXPECT_EQ(Read(ActionDescriptor {}), nullptr);
    EXPECT_EQ(Read(PlayForm("Width", "Sharpen", false, {})), nullptr);

    const auto store = Read(StoreForm("Edge Width"));
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->store);
    EXPECT_FALSE(store->useStored);
    EXPECT_STREQ(store->def->name, "Gaussian Blur");
    EXPECT_STREQ(store->domain->name, "Edge Width");

    const auto play = Read(PlayForm("Resolution", "High Pass", true, {{"Radius", {{1, Pixels(4.0)}}}}));
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->store);
    EXPECT_TRUE(play->useStored);
    EXPECT_STREQ(play->def->name, "High Pass");
    EXPECT_EQ(play->GetParam(0)->GetPointCount(), 1);

    ActionDescriptor withoutFlag = PlayForm("Width", "Fade", false, {});
    withoutFlag.Erase(C("UCmp"));
    const auto fade = Read(withoutFlag);
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(fade->useStored) << "absent means false";
}

} // namespace
