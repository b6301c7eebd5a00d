// Recipe expansion and the user guide's readable conditions and page.
#include "Guide.h"
#include "Recipes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A recipe book loaded from one file written for the test.
class RecipesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test programs running at the same time from writing the
        // same file.
        path = std::filesystem::temp_directory_path() / ("recipes-" + std::to_string(getpid()) + ".json");
        // The one recipe uses "${label}" and "${radius}" inside text and "$radius" as an entire
        // string value, so both kinds of substitution can be checked.
        std::ofstream(path) << R"({
          "blur": {"about": "Softens.", "parameters": ["radius", "label"], "steps": [
            {"event": "GsnB", "displayName": "Blur ${label} at ${radius} px",
             "descriptor": {"classID": "", "items": [{"key": "Rds ", "unitDouble": "#Pxl", "value": "$radius"}]}}]}
        })";
        book.Load(path.string());
    }
    void TearDown() override { std::filesystem::remove(path); }

    // The given sets are wrapped in a file named "A" and reported under the file name "set.json",
    // which every fault message must include.
    SourceJson Expand(const std::string& sets)
    {
        const SourceJson file = SourceJson::parse(R"({"name": "A", "sets": [)" + sets + "]}");
        return book.Expand(SourceValue(file, "set.json", ""));
    }

    std::string ExpandError(const std::string& sets)
    {
        try {
            Expand(sets);
        } catch (const SourceError& error) {
            return error.what();
        }
        // A sentinel that matches none of the expected faults, so a source that expands anyway
        // fails the check.
        return "(expanded without complaint)";
    }

    std::filesystem::path path;
    RecipeBook book;
};

TEST_F(RecipesTest, PlaceholdersTakeTheValuesOfTheSet)
{
    // Traced: label "lightly" and radius 2.5 fill "Blur ${label} at ${radius} px" to give "Blur
    // lightly at 2.5 px"; the second set names no recipe and must pass through unchanged.
    const SourceJson expanded = Expand(R"({"name": "Soft", "recipe": "blur", "with": {"radius": 2.5, "label": "lightly"}},
                                          {"name": "Own", "steps": []})");
    const SourceJson& set = expanded["sets"][0];
    // An expanded set loses its recipe and with members and receives the recipe's steps in their
    // place.
    EXPECT_FALSE(set.contains("recipe"));
    EXPECT_FALSE(set.contains("with"));
    const SourceJson& step = set["steps"][0];
    EXPECT_EQ(step["displayName"], "Blur lightly at 2.5 px") << "text placeholders take the value's text";
    EXPECT_EQ(step["descriptor"]["items"][0]["value"], 2.5) << "a whole-string placeholder keeps the value's type";
    EXPECT_EQ(expanded["sets"][1], SourceJson::parse(R"({"name": "Own", "steps": []})")) << "sets without a recipe stay";
    EXPECT_EQ(book.About("blur"), "Softens.");
}

TEST_F(RecipesTest, FaultsNameTheSetAndTheParameter)
{
    // Each source commits one fault: an unknown recipe, a missing parameter value, an extra
    // parameter, both recipe and steps, and a with that is not an object.
    const struct {
        const char* sets;
        const char* message;
    } cases[] = {
        {R"({"name": "S", "recipe": "sharpen", "with": {}})", "names no recipe: \"sharpen\""},
        {R"({"name": "S", "recipe": "blur", "with": {"radius": 1}})", "no value for the recipe's parameter \"label\""},
        {R"({"name": "S", "recipe": "blur", "with": {"radius": 1, "label": "", "amount": 3}})",
         "has no parameter \"amount\""},
        {R"({"name": "S", "recipe": "blur", "steps": [], "with": {}})", "has both \"recipe\" and \"steps\""},
        {R"({"name": "S", "recipe": "blur", "with": 3})", "must be an object of parameter values"},
    };
    for (const auto& c : cases) {
        const std::string message = ExpandError(c.sets);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.sets << "\n" << message;
        EXPECT_NE(message.find("set.json"), std::string::npos) << message;
    }
}

TEST_F(RecipesTest, RecipeFilesAreCheckedWhenLoaded)
{
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {R"({"blur": {"parameters": [], "steps": []}})", "already defined in"},
        {R"({"typo": {"parameter": [], "steps": []}})", "parameter"},
        {R"([1, 2])", "must be an object of recipes"},
    };
    for (const auto& c : cases) {
        // Each bad file is loaded into the same book and then removed whether or not loading
        // threw.
        const std::filesystem::path other = path.string() + ".other.json";
        std::ofstream(other) << c.source;
        std::string message = "(loaded without complaint)";
        try {
            book.Load(other.string());
        } catch (const SourceError& error) {
            message = error.what();
        }
        std::filesystem::remove(other);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.source << "\n" << message;
    }
    // Loading a recipe that declares a parameter it never uses succeeds; the fault surfaces only
    // when a set expands it.
    std::ofstream(path) << R"({"unused": {"parameters": ["x"], "steps": []}})";
    book.Load(path.string());
    EXPECT_NE(ExpandError(R"({"name": "S", "recipe": "unused", "with": {"x": 1}})").find("declares \"x\" but never uses it"),
              std::string::npos)
        << "a declared parameter the steps never use is a fault of the set that relies on it";
}

TEST(GuideTest, ConditionsReadInTheUsualOrder)
{
    const struct {
        std::vector<std::string> tokens;
        const char* text;
    } cases[] = {
        {{}, "always"},
        {{"PSVersion", "10", ">="}, "PSVersion >= 10"},
        {{"PSVersion", "10", ">=", "Mode", "RGB", "==", "&&"}, "PSVersion >= 10 and Mode == RGB"},
        {{"Gray", "!", "Layers", "||"}, "not Gray or Layers"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadableCondition(c.tokens), c.text);
}

TEST(GuideTest, ThePageListsEachSetOnceWithItsConditionsEscaped)
{
    CompiledModule module;
    module.title = "Tests & Trials";
    // Two records share one module name but have different conditions, so the page must show its
    // one set once and join the conditions with a line break and "or".
    module.records = {{"Mod", 0, {"Mode", "RGB", "=="}, {0}}, {"Mod", 0, {"Bits", "8", "<"}, {0}}};
    module.guide = {{"Set <one>", {{"Effect", "Does \"this\".", "blur: radius 2"}}}};
    const std::string html = ModuleGuideHtml(module);
    // The title text passes through HTML escaping, so "&" appears as "&amp;"; the same holds for
    // angle brackets and quotes below.
    EXPECT_NE(html.find("<title>Dozerid: Tests &amp; Trials</title>"), std::string::npos);
    EXPECT_NE(html.find("<h3>Set &lt;one&gt;</h3>"), std::string::npos);
    // Searching for a second "<h3>" after the first must find nothing.
    EXPECT_EQ(html.find("<h3>", html.find("<h3>") + 1), std::string::npos) << "one set, shown once";
    EXPECT_NE(html.find("Offered when: Mode == RGB<br>or Bits &lt; 8"), std::string::npos) << html;
    EXPECT_NE(html.find("Does &quot;this&quot;."), std::string::npos);
    EXPECT_NE(html.find("blur: radius 2"), std::string::npos);
}

} // namespace
