// The histogram curves plug-in played through the platform: the Curves adjustment it
// plays, its history step and its recorded parameters.
#include "AuxiliaryPlugins.h"
#include "TestDocuments.h"

#include <cmath>

namespace {

using namespace aux_test;
using platform::ActionDescriptor;
using platform::ActionList;
using platform::Boxed;
using platform::ObjectValue;

using Points = std::vector<std::pair<double, double>>;

// One curve of a Curves play: its channel and points in order.
struct PlayedCurve {
    uint32_t channel = 0;
    Points points;
};

class HistogramCurvesTest : public AuxiliaryPluginsTest {
protected:
    // Plays the plug-in with the point texts; what it handed back for recording.
    std::unique_ptr<ActionDescriptor> Apply(const std::vector<std::string>& points, PIErr expected = piNoErr)
    {
        // Each point text reads "channel,input,output"; the tests use channel names such as Red or
        // dictionary names, and numbers or dictionary names for the two levels.
        const ActionDescriptor parameters = WithTexts(C("HCMp"), points);
        std::unique_ptr<ActionDescriptor> recorded;
        // When the play fails, recorded stays null, so a failing Apply returns nullptr and the
        // tests compare against that.
        EXPECT_EQ(Play(kHistogramCurvesEvent, &parameters, &recorded), expected);
        return recorded;
    }

    // Replaces the Curves command with one that keeps what it is played with.
    void RecordCurvesPlays()
    {
        // The replacement only stores its parameters and play options and leaves the result
        // descriptor and the pixels alone. Tests that check pixels or history therefore do not
        // call this, and let the host's own Curves command run.
        host.AddCommand(C("Crvs"),
            [this](platform::Host&, const ActionDescriptor& parameters, PIDialogPlayOptions options,
                ActionDescriptor&) {
                curvesPlays.push_back(parameters);
                curvesOptions.push_back(options);
            });
    }

    // Turns the Curves play with index play back into channels and points, in the order the
    // plug-in sent them. It adds a failure and returns an empty list when Curves was played fewer
    // times than that.
    std::vector<PlayedCurve> Curves(std::size_t play = 0) const
    {
        std::vector<PlayedCurve> curves;
        if (play >= curvesPlays.size()) {
            ADD_FAILURE() << "Curves was played " << curvesPlays.size() << " times";
            return curves;
        }
        for (const auto& adjustment : (*curvesPlays[play].Get<Boxed<ActionList>>(C("Adjs")))->values) {
            const auto& object = std::get<ObjectValue>(adjustment);
            EXPECT_EQ(object.classID, C("CrvA"));
            PlayedCurve curve;
            const auto& channel
                = object.descriptor->Get<platform::ActionReference>(C("Chnl"))->elements.at(0);
            EXPECT_EQ(channel.form, formEnumerated);
            EXPECT_EQ(channel.desiredClass, C("Chnl"));
            EXPECT_EQ(channel.enumerated.type, C("Chnl"));
            curve.channel = channel.enumerated.value;
            for (const auto& value : (*object.descriptor->Get<Boxed<ActionList>>(C("Crv ")))->values) {
                const auto& point = std::get<ObjectValue>(value);
                EXPECT_EQ(point.classID, C("Pnt "));
                // Each point is stored as a (Hrzn, Vrtc) pair, that is (input, output), so the
                // lists compare directly with Points literals.
                curve.points.emplace_back(
                    *point.descriptor->Get<double>(C("Hrzn")), *point.descriptor->Get<double>(C("Vrtc")));
            }
            curves.push_back(curve);
        }
        return curves;
    }

    // Leaves the dictionary entry a reader run would leave.
    void Dictionary(const std::vector<std::tuple<std::string, int32_t, uint32_t>>& names)
    {
        // Builds the NVDictionary entry as a list of hVal objects holding Nm, Vl and, only when
        // channel is non-zero, an enumerated Chnl. This matches the shape HistogramReaderTest
        // reads back.
        ActionList objects;
        for (const auto& [name, level, channel] : names) {
            ActionDescriptor object;
            object.Put(C("Nm  "), name);
            object.Put(C("Vl  "), level);
            if (channel != 0)
                object.Put(C("Chnl"), platform::Enumerated {C("Chnl"), channel});
            objects.values.emplace_back(ObjectValue {C("hVal"), object});
        }
        ActionDescriptor entry;
        entry.Put(C("hVal"), Boxed<ActionList>(objects));
        // Writing the registry directly lets the curves tests pick levels, including error codes
        // such as -1 or -3, without running the reader.
        host.registry["NVDictionary"] = {entry, false};
    }

    // Every plane of column x holds level x, on a document 256 wide and 2 high. Reading pixel (x,
    // y, c) after an adjustment therefore shows what channel c's curve did to input x.
    platform::Document& OpenGradient()
    {
        return Open(
            platform::MakeDocument(256, 2, platform::ColorMode::RGB, 8, [](int x, int, int) { return x; }));
    }

    // Filled in play order by RecordCurvesPlays; curvesOptions runs in parallel, so index i of
    // both lists belongs to the same play.
    std::vector<ActionDescriptor> curvesPlays;
    std::vector<PIDialogPlayOptions> curvesOptions;
};

TEST_F(HistogramCurvesTest, LiteralPointsMakeACurveBetweenTheFixedEnds)
{
    OpenGradient();
    RecordCurvesPlays();
    // Only Red is given, so the Curves play must leave out green and blue rather than send them as
    // straight curves.
    const auto recorded = Apply({"Red,64,32", "Red,192,224"});
    const std::vector<PlayedCurve> curves = Curves();
    ASSERT_EQ(curves.size(), 1u) << "only red has points";
    EXPECT_EQ(curves[0].channel, C("Rd  "));
    EXPECT_EQ(curves[0].points, (Points {{0, 0}, {64, 32}, {192, 224}, {255, 255}}));
    // No HCSh is given, so Curves is played silently and HCSh is recorded as false.
    EXPECT_EQ(curvesOptions.at(0), plugInDialogSilent);
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(TextsOf(*recorded, C("HCMp")), (std::vector<std::string> {"Red,64,32", "Red,192,224"}));
    EXPECT_FALSE(*recorded->Get<bool>(C("HCSh")));
}

TEST_F(HistogramCurvesTest, ChannelsComeInTheOrderRedGreenBlueAndLaterPointsWin)
{
    OpenGradient();
    RecordCurvesPlays();
    // Red's points at 0 and 255 are dropped because the end points stay fixed, which leaves only
    // 50 to 60. Blue's input 100 appears twice, and the later output 110 replaces 90.
    Apply({"Blue,100,90", "Red,0,40", "Red,255,200", "Red,50,60", "Blue,100,110", "Green,128,128"});
    const std::vector<PlayedCurve> curves = Curves();
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[0].channel, C("Rd  "));
    EXPECT_EQ(curves[0].points, (Points {{0, 0}, {50, 60}, {255, 255}})) << "the end points stay fixed";
    EXPECT_EQ(curves[1].channel, C("Grn "));
    EXPECT_EQ(curves[2].channel, C("Bl  "));
    EXPECT_EQ(curves[2].points, (Points {{0, 0}, {100, 110}, {255, 255}}));
}

TEST_F(HistogramCurvesTest, NamedPointsTakeTheDictionarysLevelsAndAreRecordedByName)
{
    OpenGradient();
    RecordCurvesPlays();
    // Dark is red level 12, Pale is green level 240, and Lost has the error level -1 and no
    // channel.
    Dictionary({{"Dark", 12, C("Rd  ")}, {"Pale", 240, C("Grn ")}, {"Lost", -1, 0}});
    // A dictionary name used as the channel picks that name's channel. "Dark,Dark,0" gives red 12
    // to 0, "Pale,Pale,255" gives green 240 to 255, "Lost,Lost,0" is dropped, and "Blue,Dark,Pale"
    // gives blue 12 to 240.
    const auto recorded = Apply({"Dark,Dark,0", "Pale,Pale,255", "Lost,Lost,0", "Blue,Dark,Pale"});
    const std::vector<PlayedCurve> curves = Curves();
    ASSERT_EQ(curves.size(), 3u) << "the point of a name without a channel is skipped";
    EXPECT_EQ(curves[0].points, (Points {{0, 0}, {12, 0}, {255, 255}}));
    EXPECT_EQ(curves[1].points, (Points {{0, 0}, {240, 255}, {255, 255}}));
    EXPECT_EQ(curves[2].points, (Points {{0, 0}, {12, 240}, {255, 255}}));
    ASSERT_NE(recorded, nullptr);
    // The recorded texts keep the names as written, so a replay looks the levels up in the
    // dictionary again.
    EXPECT_EQ(TextsOf(*recorded, C("HCMp")),
        (std::vector<std::string> {"Dark,Dark,0", "Pale,Pale,255", "Lost,Lost,0", "Blue,Dark,Pale"}));
}

TEST_F(HistogramCurvesTest, ABadPointEndsTheReadingButThePointsBeforeItApply)
{
    OpenGradient();
    RecordCurvesPlays();
    // The input 300 is above 255, so "Red,300,0" is the bad point. "Green,10,20" after it is never
    // used, and only the texts before it are recorded.
    ActionDescriptor parameters = WithTexts(C("HCMp"), {"Red,64,32", "Red,300,0", "Green,10,20"});
    parameters.Put(C("HCSh"), true);
    std::unique_ptr<ActionDescriptor> recorded;
    ASSERT_EQ(Play(kHistogramCurvesEvent, &parameters, &recorded), piNoErr);
    const std::vector<PlayedCurve> curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].points, (Points {{0, 0}, {64, 32}, {255, 255}}));
    EXPECT_EQ(curvesOptions.at(0), plugInDialogSilent) << "the dialog flag after a bad point is not read";
    EXPECT_EQ(TextsOf(*recorded, C("HCMp")), (std::vector<std::string> {"Red,64,32"}));
}

TEST_F(HistogramCurvesTest, TheDialogFlagShowsTheCurvesDialog)
{
    OpenGradient();
    RecordCurvesPlays();
    ActionDescriptor parameters = WithTexts(C("HCMp"), {"Green,10,20"});
    parameters.Put(C("HCSh"), true);
    std::unique_ptr<ActionDescriptor> recorded;
    ASSERT_EQ(Play(kHistogramCurvesEvent, &parameters, &recorded), piNoErr);
    // HCSh true changes the Curves play from silent to a displayed dialog, and the flag is
    // recorded back as true.
    EXPECT_EQ(curvesOptions.at(0), plugInDialogDisplay);
    EXPECT_TRUE(*recorded->Get<bool>(C("HCSh")));
}

TEST_F(HistogramCurvesTest, WithoutPointsNothingIsPlayed)
{
    platform::Document& document = OpenGradient();
    RecordCurvesPlays();
    const std::size_t states = document.history.size();
    // An empty list still yields a recorded descriptor, and nullptr parameters succeed too.
    // Neither plays Curves or adds a history state.
    EXPECT_NE(Apply({}), nullptr);
    EXPECT_EQ(Play(kHistogramCurvesEvent, nullptr), piNoErr);
    EXPECT_TRUE(curvesPlays.empty());
    EXPECT_EQ(document.history.size(), states);
}

TEST_F(HistogramCurvesTest, TheAdjustmentIsOneHistoryStep)
{
    platform::Document& document = OpenGradient();
    const std::size_t states = document.history.size();
    // The host's real Curves command runs here, because RecordCurvesPlays is not called.
    Apply({"Red,64,32", "Red,192,224", "Blue,128,0"});
    ASSERT_EQ(document.history.size(), states + 1);
    EXPECT_EQ(document.history.back().name, "Histogram Curves");
    // At returns samples scaled to 0..1, so multiplying by 255 and rounding recovers the 8-bit
    // level.
    const platform::Raster& pixels = *document.content.layers.front().pixels;
    // The curve passes through its points exactly.
    EXPECT_EQ(std::lround(pixels.At(64, 0, 0) * 255), 32);
    // Row 1 of the gradient holds the same levels as row 0, so red at column 192 is input 192 and
    // comes out as 224.
    EXPECT_EQ(std::lround(pixels.At(192, 1, 0) * 255), 224);
    EXPECT_EQ(std::lround(pixels.At(64, 0, 1) * 255), 64) << "green has no curve";
    // Blue's only point is 128 to 0, so the blue sample at column 128 becomes 0.
    EXPECT_EQ(std::lround(pixels.At(128, 0, 2) * 255), 0);
}

TEST_F(HistogramCurvesTest, ACurvesFailureIsReportedAndNothingRecorded)
{
    // A reader result of -3 reaches the host as a level, which the Curves command refuses.
    platform::Document& document = OpenGradient();
    // The layer is copied before the play so its pixels can be compared after the refused
    // adjustment.
    const platform::Layer before = document.content.layers.front();
    Dictionary({{"Bad", -3, C("Rd  ")}});
    EXPECT_EQ(Apply({"Red,Bad,0"}, piParamErr), nullptr);
    EXPECT_TRUE(SamePixels(document.content.layers.front(), before));
}

TEST_F(HistogramCurvesTest, WithoutADocumentThereIsNothingToAdjust)
{
    // No document is opened, so the play reports piNoSuchObjectErr and records nothing.
    EXPECT_EQ(Apply({"Red,10,0"}, piNoSuchObjectErr), nullptr);
}

TEST_F(HistogramCurvesTest, TheReadersOnePercentRedLevelBecomesBlack)
{
    // Red rises with x by one level every 4 columns (levels 20 to 83) over 4 rows, 16
    // pixels a level: 1 % of the 1024 pixels is 10, reached at the first level, 20.
    platform::Document& document = Open(platform::MakeDocument(256, 4, platform::ColorMode::RGB, 8,
        [](int x, int y, int c) { return c == 0 ? 20 + x / 4 : 100 + y; }));
    // R001 asks for red's 1 % level under the name Shadow, and the dictionary entry is read back
    // before Curves uses it.
    const ActionDescriptor requests = WithTexts(C("hVal"), {"Shadow=R001"});
    ASSERT_EQ(Play(kHistogramReaderEvent, &requests), piNoErr);
    const auto& measured = (*Registered("NVDictionary")->Get<Boxed<ActionList>>(C("hVal")))->values;
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_EQ(*std::get<ObjectValue>(measured[0]).descriptor->Get<int32_t>(C("Vl  ")), 20);
    // Shadow serves as both the channel (red) and the input level 20, which is mapped to output 0.
    const std::unique_ptr<ActionDescriptor> recorded = Apply({"Shadow,Shadow,0"});

    const platform::Raster& pixels = *document.content.layers.front().pixels;
    // Columns 0 to 3 hold red level 20, the measured Shadow level, so all of them become 0.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(std::lround(pixels.At(x, 2, 0) * 255), 0) << "level 20 at x = " << x;
    EXPECT_GT(std::lround(pixels.At(200, 0, 0) * 255), 0) << "higher levels stay above black";
    EXPECT_GT(pixels.At(255, 3, 0), pixels.At(200, 0, 0)) << "and keep their order";
    // Green is 100 + y everywhere, so row 1 must still read 101.
    EXPECT_EQ(std::lround(pixels.At(0, 1, 1) * 255), 101) << "green is untouched";
    EXPECT_EQ(TextsOf(*recorded, C("HCMp")), (std::vector<std::string> {"Shadow,Shadow,0"}));
}

} // namespace
