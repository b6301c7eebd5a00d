#include "Conditions.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <vector>

namespace {

// Facts of a made-up document; counts how often each is asked.
struct Facts : ConditionFacts {
    double version = 13;
    std::string profile = "sRGB IEC61966-2.1";
    std::string host = "Dozerid Platform";
    bool camera = true;
    double resolution = 300;
    double width = 6000;
    std::string mode = "RGB";
    double edge = 1.5;
    mutable int modeAsked = 0;

    double HostVersion() const override { return version; }
    std::string DocumentProfile() const override { return profile; }
    std::string HostName() const override { return host; }
    bool CameraData() const override { return camera; }
    double Resolution() const override { return resolution; }
    double WidthPixels() const override { return width; }
    std::string ModeName() const override
    {
        ++modeAsked;
        return mode;
    }
    double EdgeWidth() const override { return edge; }
};

bool Evaluate(const std::string& line, const Facts& facts)
{
    // Tokens separated by ";" so that tokens may hold spaces.
    std::vector<std::string> tokens;
    std::stringstream stream(line);
    std::string token;
    while (std::getline(stream, token, ';'))
        tokens.push_back(token);
    std::vector<const char*> pointers;
    for (const std::string& t : tokens)
        pointers.push_back(t.c_str());
    return EvaluateConditions(pointers.data(), static_cast<int>(pointers.size()), facts);
}

TEST(ConditionsTest, EvaluatesTheLanguage)
{
    Facts rgb;
    Facts gray;
    gray.mode = "Grayscale";
    gray.camera = false;
    gray.profile = "Gray Gamma 2.2";
    struct Case {
        const char* tokens;
        bool onRgb;
        bool onGray;
    };
    const Case cases[] = {
        {"PSVersion;10;>=;Mode;RGB;==;&&", true, false},
        {"DocProfile;ProPhoto RGB;ColorMatch RGB;,;sRGB IEC61966-2.1;,;!=", false, true},
        {"DocProfile;ProPhoto RGB;ColorMatch RGB;,;sRGB IEC61966-2.1;,;==", true, false},
        {"Mode;RGB;,", false, false}, // a list as the final value
        {"EXIF;!", false, true}, {"EXIF;1;==", false, false}, // boolean compared with a number
        {"Resolution;210;<=", false, false}, {"Resolution;300;<=", true, true},
        {"Mode;210;<=", false, false}, // string with number
        {"1;2", true, true}, // the top value counts
        {"0;1;2;0", false, false}, {"-1", false, false}, // not a number literal: an unknown operator
        {"Mode;rgb;==", false, false}, // case-sensitive
        {"Mode;RGB;<", false, true}, // byte-wise: "Grayscale" < "RGB"
        {"Width;175;>=;Width;325;<;&&", false, false}, {"Width;5000;>", true, true},
        {"1;1;&&", false, false}, // && takes booleans only
        {"PSVersion;9;>=;PSVersion;8;>=;||", true, true}, {"EXIF;Mode;RGB;==;&&", true, false},
        {"EXIF;Mode;&&", false, false}, // both sides evaluated: the string raises
        {"==", false, false}, // an operator without operands
        {"Mode;RGB", false, false}, // a string on top does not convert to true or false
        {"EdgeWidth;1;>;EdgeWidth;2;<;&&", true, true}, {"Host;Elements;==;!", true, true},
        {"12abc;12;==", true, true}, // a number literal is its leading number
        {"Mode;RGB;Gray;,;CMYK;,;==", true, false},
        {"Mode;Grayscale;RGB;,;1;,;==", true, true}, // a match before the element that would raise
        {"Mode;1;Grayscale;,;==", false, false}, // the raising element comes first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Evaluate(c.tokens, rgb), c.onRgb) << c.tokens << " on RGB";
        EXPECT_EQ(Evaluate(c.tokens, gray), c.onGray) << c.tokens << " on Grayscale";
    }
}

TEST(ConditionsTest, AnEmptyListIsFalseAndVariablesAreAskedEachTime)
{
    const Facts facts;
    EXPECT_FALSE(EvaluateConditions(nullptr, 0, facts));
    EXPECT_TRUE(Evaluate("Mode;Mode;==;Mode;RGB;==;&&", facts));
    EXPECT_EQ(facts.modeAsked, 3);
}

TEST(ConditionsTest, TheModuleTablesSelectTheirBands)
{
    // Width bands of the output records, as the module tables write them.
    const double bands[] = {175, 325, 500, 625, 725, 912, 1152, 1440, 1760, 2240};
    Facts facts;
    for (double width : {100.0, 174.9, 175.0, 324.0, 912.0, 2239.0, 2240.0, 30000.0}) {
        facts.width = width;
        int holding = 0;
        for (std::size_t band = 0; band <= std::size(bands); ++band) {
            std::string line = "PSVersion;10;>=;Mode;RGB;==;&&";
            if (band > 0)
                line += ";Width;" + std::to_string(static_cast<int>(bands[band - 1])) + ";>=;&&";
            if (band < std::size(bands))
                line += ";Width;" + std::to_string(static_cast<int>(bands[band])) + ";<;&&";
            holding += Evaluate(line, facts);
        }
        EXPECT_EQ(holding, 1) << "exactly one band holds a width of " << width;
    }
    facts.resolution = 240;
    EXPECT_TRUE(Evaluate("PSVersion;10;>=;Resolution;210;>;&&;Resolution;270;<=;&&", facts));
    facts.resolution = 270.5;
    EXPECT_FALSE(Evaluate("PSVersion;10;>=;Resolution;210;>;&&;Resolution;270;<=;&&", facts));
    facts.version = 9;
    EXPECT_FALSE(Evaluate("PSVersion;10;>=;Mode;Grayscale;==;&&;EXIF;!;&&", facts));
}

} // namespace
