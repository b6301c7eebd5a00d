// The names offered in place of a misspelt one.
#include "NameSuggestions.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kSaturation = {"Less Saturation", "More Saturation", "Much More Saturation", "Vivid"};

TEST(NameSuggestionsTest, TheNearestNamesWithinAThirdOfTheirLength)
{
    const struct {
        const char* wanted;
        std::vector<std::string> closest;
    } cases[] = {
        {"More Saturaton", {"More Saturation"}}, // one letter left out
        {"more saturation", {"More Saturation"}}, // case is not a difference
        {"Mroe Saturation", {"More Saturation"}}, // two letters swapped: two edits
        {"Much Mor Saturation", {"Much More Saturation"}},
        {"Vivd", {"Vivid"}},
        {"Sepia", {}}, // nothing close
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClosestNames(c.wanted, kSaturation), c.closest) << c.wanted;
}

TEST(NameSuggestionsTest, NamesOneEditFurtherThanTheNearestAreOfferedAfterIt)
{
    // "Light" is one edit away, "Right" two, "Strong" and "Medium" far.
    EXPECT_EQ(ClosestNames("Screen Lght", {"Screen Strong", "Screen Right", "Screen Light", "Screen Medium"}),
        (std::vector<std::string> {"Screen Light", "Screen Right"}));
}

TEST(NameSuggestionsTest, TheTextSuggestsOrListsWhatIsOffered)
{
    EXPECT_EQ(SuggestionText("More Saturaton", kSaturation), " Did you mean \"More Saturation\"?");
    EXPECT_EQ(SuggestionText("Sepia", kSaturation),
        " Offered: \"Less Saturation\", \"More Saturation\", \"Much More Saturation\", \"Vivid\".");
    const std::vector<std::string> many = {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10", "A11", "A12"};
    EXPECT_EQ(SuggestionText("Something else", many),
        " Offered: \"A1\", \"A2\", \"A3\", \"A4\", \"A5\", \"A6\", \"A7\", \"A8\", \"A9\", \"A10\" and 2 more.");
    EXPECT_EQ(SuggestionText("Anything", {}), "");
}

} // namespace
