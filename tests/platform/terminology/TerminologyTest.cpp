/*
 * Checks the mapping between string identifiers and 32-bit type identifiers: known terms map to
 * their four-character codes both ways, other strings get run-time identifiers that stay the same
 * on later calls, the text form of an identifier round trips, and the term table holds no
 * duplicate codes or string identifiers.
 */
#include "Terminology.h"

#include <gtest/gtest.h>

#include <set>

namespace platform {
namespace {

TEST(TerminologyTest, KnownStringIdentifiersStandForTheirCodes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"gaussianBlur", "GsnB"},
        {"document", "Dcmn"},
        {"width", "Wdth"},
        {"make", "Mk  "},
        {"null", "null"},
        {"EXIF", "EXIF"},
        {"select", "slct"},
    };
    // Each pair is checked both ways, string to code and code back to string.
    for (const auto& [stringID, code] : cases) {
        EXPECT_EQ(StringIDToTypeID(stringID), FourCharCode(code)) << stringID;
        EXPECT_EQ(TypeIDToStringID(FourCharCode(code)), stringID) << code;
    }
}

TEST(TerminologyTest, OtherStringsGetStableRunTimeIdentifiers)
{
    // The two strings get distinct run-time identifiers, each no greater than kHighestRuntimeID.
    const uint32_t first = StringIDToTypeID("convertToProfile");
    const uint32_t second = StringIDToTypeID("Norvane Norvane Dozerid");
    EXPECT_LE(first, kHighestRuntimeID);
    EXPECT_LE(second, kHighestRuntimeID);
    EXPECT_NE(first, second);
    EXPECT_EQ(StringIDToTypeID("convertToProfile"), first) << "the same string keeps its identifier";
    EXPECT_EQ(TypeIDToStringID(first), "convertToProfile");
    EXPECT_EQ(TypeIDToStringID(FourCharCode("long")), "") << "a code without a string identifier";
    EXPECT_EQ(TypeIDToStringID(0x1234), "") << "an identifier never handed out";
}

TEST(TerminologyTest, IdentifierTextRoundTrips)
{
    // Codes, string identifiers and texts starting with "@" all come back as the same text.
    for (const char* text : {"Dcmn", "#Pxl", "Mk  ", "colorSettings", "GetModuleData", "@mean", "@@odd"})
        EXPECT_EQ(IdentifierText(IdentifierFromText(text)), text);
    EXPECT_EQ(IdentifierFromText("name"), FourCharCode("name")) << "four characters without \"@\" are a code";
    EXPECT_EQ(IdentifierFromText("@mean"), StringIDToTypeID("mean"));
    EXPECT_EQ(IdentifierFromText("@colorSettings"), StringIDToTypeID("colorSettings"));
}

TEST(TerminologyTest, TermsHaveUniqueCodesAndStringIdentifiers)
{
    std::set<uint32_t> codes;
    std::set<std::string> stringIDs;
    // Terms with an empty string identifier are left out of its uniqueness check, since many terms
    // can share the empty one.
    for (const Term& term : Terms()) {
        EXPECT_TRUE(codes.insert(term.code).second) << CodeText(term.code);
        if (term.stringID[0] != '\0') {
            EXPECT_TRUE(stringIDs.insert(term.stringID).second) << term.stringID;
        }
        EXPECT_NE(term.names[0], nullptr) << CodeText(term.code) << " has a constant name";
    }
}

} // namespace
} // namespace platform
