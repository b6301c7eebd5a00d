// The histogram reader played through the platform: percentiles, the dictionary and the
// recorded parameters.
#include "AuxiliaryPlugins.h"
#include "TestDocuments.h"

namespace {

using namespace aux_test;
using platform::ActionDescriptor;
using platform::ActionList;
using platform::Boxed;
using platform::ObjectValue;

// One name of the dictionary as the reader left it.
struct Named {
    // The name of the request as the reader wrote it.
    std::string name;
    // The measured level, or a reader code such as -1 or -3.
    int32_t level;
    uint32_t channel; // 0 when the object has none
};

// Each test opens its own document, plays the reader and reads the NVDictionary registry entry
// back.
class HistogramReaderTest : public AuxiliaryPluginsTest {
protected:
    // Plays the reader with the requests; what it hands back for recording.
    ActionDescriptor Read(const std::vector<std::string>& requests)
    {
        // The requests go under hVal as texts of the form "name=letter percentage".
        const ActionDescriptor parameters = WithTexts(C("hVal"), requests);
        std::unique_ptr<ActionDescriptor> recorded;
        EXPECT_EQ(Play(kHistogramReaderEvent, &parameters, &recorded), piNoErr);
        // An empty descriptor stands for a play that recorded nothing.
        return recorded ? *recorded : ActionDescriptor {};
    }

    // Returns the names in the order they are stored, or an empty list when no NVDictionary entry
    // exists yet.
    std::vector<Named> Dictionary() const
    {
        std::vector<Named> names;
        const ActionDescriptor* entry = Registered("NVDictionary");
        if (entry == nullptr)
            return names;
        for (const auto& value : (*entry->Get<Boxed<ActionList>>(C("hVal")))->values) {
            const auto& object = std::get<ObjectValue>(value);
            EXPECT_EQ(object.classID, C("hVal"));
            const auto* channel = object.descriptor->Get<platform::Enumerated>(C("Chnl"));
            if (channel != nullptr) {
                EXPECT_EQ(channel->type, C("Chnl"));
            }
            names.push_back({*object.descriptor->Get<std::string>(C("Nm  ")),
                *object.descriptor->Get<int32_t>(C("Vl  ")), channel != nullptr ? channel->value : 0});
        }
        return names;
    }

    int32_t Level(const std::string& name) const
    {
        for (const Named& named : Dictionary()) {
            if (named.name == name)
                return named.level;
        }
        ADD_FAILURE() << name << " is not in the dictionary";
        // -100 is never a level or a reader code, so a missing name cannot pass for a real result.
        return -100;
    }
};

// Together with PrintTo, this lets EXPECT_EQ compare whole dictionaries and print them readably
// when they differ.
bool operator==(const Named& a, const Named& b)
{
    return a.name == b.name && a.level == b.level && a.channel == b.channel;
}

void PrintTo(const Named& named, std::ostream* out)
{
    *out << named.name << "=" << named.level << " (" << named.channel << ")";
}

TEST_F(HistogramReaderTest, AUniformRedChannelHasThatLevelAtEveryPercentageButZero)
{
    Open(platform::MakeDocument(
        20, 10, platform::ColorMode::RGB, 8, [](int, int, int c) { return c == 0 ? 100 : 7; }));
    Read({"X=R050", "Y=R000", "Z=R100"});
    EXPECT_EQ(Level("X"), 100);
    // Share 0 is reached before any pixel is counted, so R000 gives 0 even though no red pixel is
    // 0.
    EXPECT_EQ(Level("Y"), 0);
    EXPECT_EQ(Level("Z"), 100);
}

TEST_F(HistogramReaderTest, PercentilesOfAGradientAreThoseCountedByHand)
{
    // 300 x 3 pixels: red = x / 3 puts three columns, nine pixels, on each level 0..99, so
    // the running count at level k is 9 (k + 1) of 900. Green is 2 x + 1 on the first
    // 100 columns and 255 elsewhere; blue is 50 everywhere.
    Open(platform::MakeDocument(300, 3, platform::ColorMode::RGB, 8, [](int x, int, int c) {
        return c == 0 ? x / 3 : c == 1 ? (x < 100 ? 2 * x + 1 : 255) : 50;
    }));
    Read({"r1=R001", "r10=R010", "r50=R050", "r99=R099", "g10=G010", "g33=G033", "g34=G034", "b=B075"});
    // r1: 9 of 900 at level 0; r10: 90 at level 9; r50: 450 at 49; r99: 891 at 98.
    // g10: 90 pixels, 30 columns: level 2 x 29 + 1 = 59; g33: 297 pixels = 99 columns: 197;
    // g34: 306 pixels pass the first 100 columns: 255.
    const std::pair<const char*, int32_t> expected[] = {
        {"r1", 0}, {"r10", 9}, {"r50", 49}, {"r99", 98}, {"g10", 59}, {"g33", 197}, {"g34", 255}, {"b", 50}};
    for (const auto& [name, level] : expected)
        EXPECT_EQ(Level(name), level) << name;
}

TEST_F(HistogramReaderTest, SixteenBitLevelsAreOnTheEightBitScale)
{
    // 25700 of 65535 reaches plug-ins as 12850 of 32768: bin 12850 / 128 = 100.
    Open(platform::MakeDocument(
        8, 8, platform::ColorMode::RGB, 16, [](int, int, int c) { return c == 0 ? 25700 : 65535; }));
    Read({"X=R050", "W=G050"});
    EXPECT_EQ(Level("X"), 100);
    // Green 65535 reaches plug-ins as 32768, whose bin 256 is clipped to 255.
    EXPECT_EQ(Level("W"), 255);
}

TEST_F(HistogramReaderTest, BadRequestsLeaveTheirCodesAndOnlyColoursHaveAChannel)
{
    Open(platform::MakeDocument(
        4, 4, platform::ColorMode::RGB, 8, [](int, int, int c) { return 10 * (c + 1); }));
    // Red, green and blue are 10, 20 and 30. A keeps red with the code -3, B's letter Q gives -1
    // and no channel, and D's L resolves to red, the lowest channel.
    Read({"A=R101", "B=Q050", "C=G050", "D=L050"});
    const std::vector<Named> expected
        = {{"A", -3, C("Rd  ")}, {"B", -1, 0}, {"C", 20, C("Grn ")}, {"D", 10, C("Rd  ")}};
    EXPECT_EQ(Dictionary(), expected);
}

TEST_F(HistogramReaderTest, TheDictionaryKeepsEarlierNamesAfterThisRunsOnes)
{
    Open(platform::MakeDocument(
        4, 4, platform::ColorMode::RGB, 8, [](int, int, int c) { return c == 2 ? 30 : 60; }));
    Read({"A=R050"});
    Read({"B=B050"});
    // This run's names come first, followed by earlier names it did not redefine.
    EXPECT_EQ(Dictionary(), (std::vector<Named> {{"B", 30, C("Bl  ")}, {"A", 60, C("Rd  ")}}));
    Read({"A=B050"});
    // Asking for A again replaces its value and channel and moves it to the front.
    EXPECT_EQ(Dictionary(), (std::vector<Named> {{"A", 30, C("Bl  ")}, {"B", 30, C("Bl  ")}}));

    // Without parameters nothing is added, and nothing is lost.
    std::unique_ptr<ActionDescriptor> recorded;
    EXPECT_EQ(Play(kHistogramReaderEvent, nullptr, &recorded), piNoErr);
    // A play with nullptr parameters leaves the dictionary as it was and records an empty request
    // list.
    EXPECT_EQ(Dictionary().size(), 2u);
    ASSERT_NE(recorded, nullptr);
    EXPECT_TRUE(TextsOf(*recorded, C("hVal")).empty());
}

TEST_F(HistogramReaderTest, OnlyPixelsSelectedAtLeastHalfCount)
{
    // Red is 10 in columns 0..9 (fully selected), 200 in 10..19 (selected 45 %), 150 in
    // 20..29 (selected 55 %): 10 and 150 are counted, 200 is not; 52 % of 80 pixels is 41.
    for (const int depth : {8, 16}) {
        const int top = depth == 16 ? 65535 : 255;
        platform::Document& document
            = Open(platform::MakeDocument(30, 4, platform::ColorMode::RGB, depth, [top](int x, int, int c) {
                  // Samples are scaled by top / 255 so both depths hold the same levels. At 16
                  // bits, 150 becomes 150 x 65535 / 255 = 38550.
                  return c != 0 ? 0 : (x < 10 ? 10 : x < 20 ? 200 : 150) * top / 255;
              }));
        auto selection = std::make_shared<platform::Raster>(30, 4, 1);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 30; ++x)
                selection->At(x, y, 0) = x < 10 ? 1.0f : x < 20 ? 0.45f : 0.55f;
        }
        document.content.selection = selection;
        Read({"half=R050", "more=R052", "all=R100"});
        // The 40 pixels at level 10 make exactly 50 % of 80, and the 150s are needed from 41
        // pixels on.
        EXPECT_EQ(Level("half"), 10) << depth << " bits";
        EXPECT_EQ(Level("more"), 150) << depth << " bits";
        EXPECT_EQ(Level("all"), 150) << depth << " bits";
    }
}

TEST_F(HistogramReaderTest, TheRecordedRequestsArePaddedAndCarryTheRanking)
{
    Open(platform::MakeDocument(4, 4, platform::ColorMode::RGB, 8, [](int, int, int c) {
        return c == 0 ? 50 : c == 1 ? 80 : 20;
    }));
    // "not a request" is dropped from the recording, and R5 and L7 are padded to R005 and L007.
    const ActionDescriptor recorded = Read({"ShadowR=R5", "Top=H100", "not a request", "Low=L7"});
    EXPECT_EQ(
        TextsOf(recorded, C("hVal")), (std::vector<std::string> {"ShadowR=R005", "Top=H100", "Low=L007"}));
    ASSERT_NE(recorded.Get<std::string>(C("hRnk")), nullptr);
    // hRnk carries the ranking of the means R 50, G 80, B 20, which is BRG. H therefore reads
    // green 80 and L reads blue 20.
    EXPECT_EQ(*recorded.Get<std::string>(C("hRnk")), "BRG");
    EXPECT_EQ(Level("Top"), 80);
    EXPECT_EQ(Level("Low"), 20);
}

TEST_F(HistogramReaderTest, AGrayscaleDocumentIsMeasuredOnItsGrayChannel)
{
    Open(platform::MakeDocument(
        10, 2, platform::ColorMode::Grayscale, 8, [](int x, int, int) { return 100 + x; }));
    // All three letters read the single grey channel of values 100..109. Ten of the 20 pixels are
    // reached at column 4, so 50 % is 104, and with equal channels H resolves to Bl.
    const ActionDescriptor recorded = Read({"r=R050", "g=G100", "b=B000", "h=H050"});
    EXPECT_EQ(Dictionary(),
        (std::vector<Named> {
            {"r", 104, C("Rd  ")}, {"g", 109, C("Grn ")}, {"b", 0, C("Bl  ")}, {"h", 104, C("Bl  ")}}));
    EXPECT_EQ(*recorded.Get<std::string>(C("hRnk")), "GRB") << "three equal channels";
}

TEST_F(HistogramReaderTest, AnEmptySelectionGivesZeroEverywhere)
{
    platform::Document& document
        = Open(platform::MakeDocument(6, 6, platform::ColorMode::RGB, 8, [](int, int, int) { return 77; }));
    // The new selection raster has no selected pixel, so no pixel is counted.
    document.content.selection = std::make_shared<platform::Raster>(6, 6, 1);
    const ActionDescriptor recorded = Read({"a=R050", "b=H100"});
    EXPECT_EQ(Level("a"), 0);
    EXPECT_EQ(Level("b"), 0);
    // No pixel counts, so every level is 0 and the ranking falls back to the tie order GRB.
    EXPECT_EQ(*recorded.Get<std::string>(C("hRnk")), "GRB");
}

} // namespace
