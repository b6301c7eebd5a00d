// Histogram measurements: the ranking of the channels and the percentile levels.
#include "HistogramData.h"
#include "HiddenData.h"

#include <gtest/gtest.h>

namespace {

// A measurement of `pixels` pixels whose red, green and blue samples are the given levels.
HistogramData Uniform(int bits, uint32_t red, uint32_t green, uint32_t blue, uint32_t pixels = 10)
{
    // Counting needs InitHistogramData first. ComputeRanking runs after every Count, because
    // ranking and ComputeValue read the finished counts.
    HistogramData data;
    data.InitHistogramData(bits);
    for (uint32_t i = 0; i < pixels; ++i)
        data.Count(red, green, blue);
    data.ComputeRanking();
    return data;
}

// The ranking lists R, G and B from lowest to highest mean level. For example, 50, 80, 20 gives B
// 20, R 50, G 80, so "BRG". Equal means keep the order G, R, B, so 200, 100, 100 gives "GBR" and
// an empty measurement gives "GRB".
TEST(HistogramDataTest, ChannelsRankByTheirMeanLevelWithTiesInTheOrderGreenRedBlue)
{
    struct Case {
        uint32_t red, green, blue;
        const char* ranking;
    };
    const Case cases[] = {
        {50, 80, 20, "BRG"},
        {10, 10, 10, "GRB"},
        {200, 100, 100, "GBR"},
        {30, 90, 30, "RBG"},
        {0, 255, 128, "RBG"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Uniform(8, c.red, c.green, c.blue).ranking, c.ranking)
            << c.red << "," << c.green << "," << c.blue;

    HistogramData empty;
    empty.InitHistogramData(8);
    empty.ComputeRanking();
    EXPECT_STREQ(empty.ranking, "GRB");
}

TEST(HistogramDataTest, PercentilesAreTheFirstLevelWhereTheRunningCountReachesTheShare)
{
    // Red is x for x = 0..99, ten pixels each: the running count at level k is 10 (k + 1).
    HistogramData data;
    data.InitHistogramData(8);
    for (uint32_t level = 0; level < 100; ++level) {
        for (int i = 0; i < 10; ++i)
            data.Count(level, 0, 0);
    }
    data.ComputeRanking();
    struct Case {
        int percent;
        int32_t level;
    };
    // 1 %: 10 of 1000 pixels, reached at level 0; 50 %: 500, at 49; 55 %: 550, at 54.
    for (const Case& c :
        {Case {0, 0}, Case {1, 0}, Case {2, 1}, Case {50, 49}, Case {55, 54}, Case {100, 99}}) {
        // ComputeValue reports the channel it measured in resolved; for R this is R itself.
        char resolved = 0;
        EXPECT_EQ(data.ComputeValue('R', c.percent, &resolved), c.level) << c.percent << " %";
        EXPECT_EQ(resolved, 'R');
    }
}

TEST(HistogramDataTest, LowMiddleAndHighStandForTheRankedChannels)
{
    const HistogramData data = Uniform(8, 50, 80, 20); // ranking BRG
    struct Case {
        char letter;
        char resolved;
        int32_t level;
    };
    // With ranking BRG, L takes the lowest channel (B, level 20), M the middle one (R, 50) and H
    // the highest (G, 80). resolved names the channel that was actually measured.
    for (const Case& c : {Case {'L', 'B', 20}, Case {'M', 'R', 50}, Case {'H', 'G', 80}}) {
        char resolved = 0;
        EXPECT_EQ(data.ComputeValue(c.letter, 50, &resolved), c.level) << c.letter;
        EXPECT_EQ(resolved, c.resolved) << c.letter;
    }
}

TEST(HistogramDataTest, BadRequestsGiveTheirCodes)
{
    const HistogramData data = Uniform(8, 100, 100, 100);
    struct Case {
        char letter;
        int percent;
        int32_t value;
    };
    // An unknown letter gives -1 and a percentage outside 0..100 gives -3. When both are wrong, as
    // in Q101, the letter's code -1 wins. Lowercase x is unknown, while lowercase r, g and b are
    // neutral letters.
    for (const Case& c : {Case {'Q', 50, -1}, Case {'x', 50, -1}, Case {'R', 101, -3}, Case {'R', -1, -3},
             Case {'Q', 101, -1}, Case {'R', 50, 100}}) {
        char resolved = 0;
        EXPECT_EQ(data.ComputeValue(c.letter, c.percent, &resolved), c.value) << c.letter << c.percent;
        // For refused requests, resolved is left as the letter that was asked for.
        EXPECT_EQ(resolved, c.letter);
    }
}

TEST(HistogramDataTest, SixteenBitLevelsAreReportedOnTheEightBitScale)
{
    // Samples reach plug-ins as 0 to 32768: bin / 128, at most 255.
    struct Case {
        uint32_t sample;
        int32_t level;
    };
    for (const Case& c :
        {Case {32768, 255}, Case {12800, 100}, Case {127, 0}, Case {32767, 255}, Case {256, 2}}) {
        char resolved = 0;
        EXPECT_EQ(Uniform(16, c.sample, 0, 0).ComputeValue('R', 50, &resolved), c.level) << c.sample;
    }
}

TEST(HistogramDataTest, LargeCountsDoNotOverflowTheShare)
{
    // 4 000 000 000 pixels: 100 % x count overflows 32 bits, the share must not.
    HistogramData data;
    data.InitHistogramData(8);
    // The bins and the count are set directly, without Count, to reach sizes no test picture
    // could.
    data.red[10] = 1'000'000'000;
    data.red[200] = 3'000'000'000u;
    data.count = 4'000'000'000u;
    char resolved = 0;
    // 25 % of 4 000 000 000 is 1 000 000 000, reached at level 10. 26 % is 1 040 000 000, which
    // needs the 3 000 000 000 pixels at level 200.
    EXPECT_EQ(data.ComputeValue('R', 25, &resolved), 10);
    EXPECT_EQ(data.ComputeValue('R', 26, &resolved), 200);
    EXPECT_EQ(data.ComputeValue('R', 100, &resolved), 200);
}

// Pixels of a picture: count of each red, green, blue colour.
struct Colour {
    // pixels is how many times Count is called with this red, green and blue.
    uint32_t red, green, blue, pixels;
};

HistogramData Picture(int bits, const std::vector<Colour>& colours)
{
    HistogramData data;
    data.InitHistogramData(bits);
    for (const Colour& colour : colours) {
        for (uint32_t i = 0; i < colour.pixels; ++i)
            data.Count(colour.red, colour.green, colour.blue);
    }
    data.ComputeRanking();
    // FindNeutrals runs after ComputeRanking and is needed before the lowercase neutral letters
    // can be read.
    data.FindNeutrals();
    return data;
}

TEST(HistogramDataTest, NeutralLettersMeasureThePicturesGreys)
{
    struct Case {
        const char* picture;
        std::vector<Colour> colours;
        int32_t red, green, blue; // r050, g050, b050
    };
    const Case cases[] = {
        // Saturated green foliage leaves the grey card alone in the colour plane.
        {"grass and a grey card", {{40, 160, 30, 900}, {120, 120, 120, 100}}, 120, 120, 120},
        // Greys under a warm cast: red 5 % over green, blue 5 % under.
        {"a warm cast", {{40, 160, 30, 900}, {210, 200, 190, 60}, {105, 100, 95, 40}}, 210, 200, 190},
        // A pale wall 10 % off the grey axis covers five times the card's area, but the card
        // on the axis weighs more (1 / (1 + 100 / 16) of the wall's 500 against 100).
        {"a pale wall and a grey card", {{180, 200, 180, 500}, {90, 90, 90, 100}}, 90, 90, 90},
        // Clipped, saturated and deep dark pixels show no neutral.
        {"no neutrals", {{255, 255, 255, 300}, {255, 40, 40, 300}, {10, 12, 10, 300}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const HistogramData data = Picture(8, c.colours);
        char resolved = 0;
        // Lowercase r, g and b measure only the picture's near-neutral pixels, and resolved comes
        // back as the uppercase channel.
        EXPECT_EQ(data.ComputeValue('r', 50, &resolved), c.red) << c.picture;
        EXPECT_EQ(resolved, 'R');
        EXPECT_EQ(data.ComputeValue('g', 50, &resolved), c.green) << c.picture;
        EXPECT_EQ(resolved, 'G');
        EXPECT_EQ(data.ComputeValue('b', 50, &resolved), c.blue) << c.picture;
        EXPECT_EQ(resolved, 'B');
    }
    // 16-bit samples (0 to 32768) are measured on the 0..255 scale.
    const HistogramData deep = Picture(16, {{12800, 12800, 12800, 10}, {32768, 0, 0, 10}});
    char resolved = 0;
    EXPECT_EQ(deep.ComputeValue('g', 50, &resolved), 99) << "12800 x 255 / 32768, rounded down";
}

TEST(HiddenDataTest, RequestsReadAsNameLetterAndPercentage)
{
    struct Case {
        const char* text;
        bool valid;
        const char* name;
        char channel;
        int32_t percent;
    };
    const Case cases[] = {
        {"ShadowR=R5", true, "ShadowR", 'R', 5},
        {"X=R050", true, "X", 'R', 50},
        {"Deep Shadow=L001", true, "Deep Shadow", 'L', 1},
        {"X=Q050", true, "X", 'Q', 50},
        {"X=R101", true, "X", 'R', 101},
        {"X=R-3", true, "X", 'R', -3},
        {"X=R 7", true, "X", 'R', 7},
        {"X=R+7", true, "X", 'R', 7},
        {"X=R12abc", true, "X", 'R', 12},
        {"=R050", false, "", 0, 0},
        {"X", false, "", 0, 0},
        {"X=", false, "", 0, 0},
        {"X=R", false, "", 0, 0},
        {"X=Rabc", false, "", 0, 0},
        {"X=R+-5", false, "", 0, 0},
        {"X=R99999999999", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        HiddenDataEntry entry;
        // ParseRequest needs a non-empty name of at most 255 characters, an "=", a letter, then an
        // integer. A sign or a leading space is accepted and trailing text is ignored. The letter
        // and the range are not checked here, so Q and 101 pass and only ComputeValue refuses
        // them.
        ASSERT_EQ(ParseRequest(c.text, &entry), c.valid) << c.text;
        if (!c.valid)
            continue;
        EXPECT_EQ(entry.name, c.name) << c.text;
        EXPECT_EQ(entry.channel, c.channel) << c.text;
        EXPECT_EQ(entry.percent, c.percent) << c.text;
    }
    HiddenDataEntry entry;
    EXPECT_TRUE(ParseRequest(std::string(255, 'n') + "=G10", &entry));
    EXPECT_FALSE(ParseRequest(std::string(256, 'n') + "=G10", &entry)) << "names have at most 255 characters";
}

TEST(HiddenDataTest, RequestsAreRecordedWithZeroPaddedPercentages)
{
    struct Case {
        HiddenDataEntry entry;
        const char* text;
    };
    const Case cases[] = {
        {{"ShadowR", 'R', 5}, "ShadowR=R005"},
        {{"X", 'H', 100}, "X=H100"},
        {{"X", 'R', 1000}, "X=R1000"},
        {{"X", 'B', -3}, "X=B-003"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatRequest(c.entry), c.text);
}

TEST(HiddenDataTest, RequestsAreAppendedGrowingByFive)
{
    HiddenData requests;
    // Capacity grows in steps of five, so the sixth entry takes it from 5 to 10.
    for (int i = 0; i < 6; ++i)
        AddRequest(requests, HiddenDataEntry {"N" + std::to_string(i), 'R', i});
    EXPECT_EQ(requests.Count(), 6);
    EXPECT_EQ(requests.Capacity(), 10);
    EXPECT_EQ(requests[5]->name, "N5");
}

} // namespace
