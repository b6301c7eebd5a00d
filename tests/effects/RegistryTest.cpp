// The registry the engine builds for documents of every kind the tables tell apart, against
// the lists worked out here from the module sources: each record's conditions evaluated by
// this file's own reading of them, its state word decoded, and the first message whose
// patterns match attached to each effect.
#include "EngineRequests.h"
#include "ExifText.h"
#include "Fixtures.h"
#include "Commands.h"
#include "Terminology.h"
#include "TestDocuments.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <variant>

namespace {

using namespace platform;
using Json = nlohmann::json;

// The document facts the conditions test.
struct Facts {
    // The host major version, compared as a number against PSVersion tokens.
    int hostVersion;
    std::string mode;
    bool camera;
    std::string profile;
    // Document resolution in ppi, matched by Resolution tokens.
    double resolution;
    double widthPixels;
};

// A postfix condition read directly: words naming a fact take its value, other words are
// literals; "," gathers a list, and ==/!= against a list mean "one of"/"none of".
bool ConditionHolds(const std::vector<std::string>& tokens, const Facts& facts)
{
    using Value = std::variant<double, std::string, std::vector<std::string>>;
    // True only when the whole token parses as a number, so "10" becomes 10.0 but "ProPhoto RGB"
    // stays text; an empty token is never numeric.
    auto numeric = [](const std::string& text, double& number) {
        char* end = nullptr;
        number = std::strtod(text.c_str(), &end);
        return !text.empty() && *end == '\0';
    };
    // Only a nonzero number is true; a string or a list on the stack counts as false.
    auto truth = [](const Value& value) { return std::holds_alternative<double>(value) && std::get<double>(value) != 0; };
    std::vector<Value> stack;
    for (const std::string& token : tokens) {
        if (token == "!") {
            // "!" is the only unary operator: it replaces the top value with 1.0 or 0.0 without
            // popping. "EXIF !" gives 1.0 for a document without camera data.
            stack.back() = truth(stack.back()) ? 0.0 : 1.0;
            continue;
        }
        // Tokens outside this list are operands: a fact name pushes the document's value, and
        // anything else pushes a number or a literal string.
        static const std::vector<std::string> kBinary = {"==", "!=", ">=", "<=", ">", "<", "&&", "||", ","};
        if (std::find(kBinary.begin(), kBinary.end(), token) == kBinary.end()) {
            double number;
            if (token == "PSVersion")
                stack.push_back(double(facts.hostVersion));
            else if (token == "Mode")
                stack.push_back(facts.mode);
            else if (token == "EXIF")
                stack.push_back(facts.camera ? 1.0 : 0.0);
            else if (token == "DocProfile")
                stack.push_back(facts.profile);
            else if (token == "Resolution")
                stack.push_back(facts.resolution);
            else if (token == "Width")
                stack.push_back(facts.widthPixels);
            else if (numeric(token, number))
                stack.push_back(number);
            else
                stack.push_back(token);
            continue;
        }
        // The right operand is popped, and the result is written into the left operand's slot, so
        // every binary operator shrinks the stack by one.
        const Value right = stack.back();
        stack.pop_back();
        Value& left = stack.back();
        // Views a string or a list as a list, so "a b ," and "a b , c ," both build one flat list
        // of options.
        auto text = [](const Value& v) -> std::vector<std::string> {
            if (const auto* list = std::get_if<std::vector<std::string>>(&v))
                return *list;
            return {std::get<std::string>(v)};
        };
        if (token == ",") {
            std::vector<std::string> list = text(left);
            list.push_back(std::get<std::string>(right));
            left = list;
        } else if (token == "&&" || token == "||") {
            // Both sides are reduced with truth first, so a bare string operand makes "&&" false.
            left = (token == "&&" ? truth(left) && truth(right) : truth(left) || truth(right)) ? 1.0 : 0.0;
        } else if (std::holds_alternative<double>(left) && std::holds_alternative<double>(right)) {
            const double a = std::get<double>(left), b = std::get<double>(right);
            const bool result = token == "==" ? a == b : token == "!=" ? a != b : token == ">=" ? a >= b
                : token == "<=" ? a <= b : token == ">" ? a > b : a < b;
            left = result ? 1.0 : 0.0;
        } else if (std::holds_alternative<double>(left) || std::holds_alternative<double>(right)) {
            left = 0.0; // a string never compares with a number
        } else {
            // Text comparisons test membership: "DocProfile A B , C , !=" holds when the profile
            // is none of A, B and C, and "==" holds when it is one of them.
            const std::vector<std::string> options = text(right);
            const bool among = std::find(options.begin(), options.end(), std::get<std::string>(left)) != options.end();
            left = (token == "==" ? among : token == "!=" ? !among : false) ? 1.0 : 0.0;
        }
    }
    // A well-formed condition leaves exactly one value; leftover operands make it fail rather than
    // pass.
    return stack.size() == 1 && truth(stack.back());
}

Json Load(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return Json::parse(in);
}

// One line per effect, grouped by module name; the order within a module is kept.
using Listing = std::map<std::string, std::string>;

// Appends one printed effect line, plus ": " and the message when there is one, to its module's
// entry, so effects stay in the order they are added.
void Add(Listing& listing, const OfferedEffect& effect)
{
    std::ostringstream line;
    PrintTo(effect, &line);
    listing[effect.module] += line.str() + (effect.message ? ": " + *effect.message : "") + "\n";
}

// A record whose conditions hold, with one of its action-file sources.
struct SelectedFile {
    Json record;
    int state;
    Json source;
};

// Reads the module manifest in MODULE_DATA_DIR/library and returns one entry for each file of each
// record whose conditions hold, in manifest order.
std::vector<SelectedFile> Selected(const char* library, const Facts& facts)
{
    const std::filesystem::path folder = std::filesystem::path(MODULE_DATA_DIR) / library;
    const Json manifest = Load(folder / "module.json");
    std::vector<SelectedFile> selected;
    for (const Json& record : manifest["records"]) {
        if (!ConditionHolds(record["conditions"].get<std::vector<std::string>>(), facts))
            continue;
        // A state written as a string is read as hexadecimal, so "140" becomes 0x140; a number is
        // taken as it stands.
        const Json& state = record["state"];
        for (const Json& file : record["files"]) {
            selected.push_back({record,
                state.is_string() ? std::stoi(state.get<std::string>(), nullptr, 16) : state.get<int>(),
                Load(folder / file.get<std::string>())});
        }
    }
    return selected;
}

// The name the registry shows for an action-file source: without its file extension.
std::string SetName(const Json& source)
{
    // Only a trailing ".atn" is removed; any other name is kept whole.
    std::string name = source["name"];
    if (name.ends_with(".atn"))
        name.resize(name.size() - 4);
    return name;
}

// A message's text as the dialog shows it for a document of width x height pixels at the
// resolution, with the ruler in pixels: line breaks and the document's facts for the tags.
std::string AsShown(std::string text, int width, int height, double resolution)
{
    char pixelSize[64], size[64], ppi[32];
    std::snprintf(pixelSize, sizeof pixelSize, "%d x %d pixels", width, height);
    std::snprintf(size, sizeof size, "%d pixels x %d pixels", width, height);
    std::snprintf(ppi, sizeof ppi, "%.2f ppi", resolution);
    const std::pair<std::string, std::string> kShown[] = {
        {"<Return>", "\n"}, {"<PixelSize>", pixelSize}, {"<Size>", size}, {"<Resolution>", ppi}};
    for (const auto& [tag, shown] : kShown) {
        // Each search resumes where the replacement was written; none of the replacements shown
        // here contains a tag, so a replaced tag is not matched again.
        for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at))
            text.replace(at, tag.size(), shown);
    }
    return text;
}

// The effects a module's sources offer for facts (a document 4 pixels high), grouped by
// module name in record order.
Listing Expected(const char* library, const Facts& facts)
{
    // Messages are read from the same manifest that Selected reads again.
    const Json messages = Load(std::filesystem::path(MODULE_DATA_DIR) / library / "module.json")["messages"];
    Listing expected;
    for (const SelectedFile& file : Selected(library, facts)) {
        for (const Json& set : file.source["sets"]) {
            OfferedEffect effect;
            effect.module = file.record["name"];
            effect.set = SetName(file.source);
            effect.effect = set["name"];
            // Decoded from the state word: bit 0x002 makes it previewable, bit 0x020 previewable
            // when zoomed, and bits 6 and 7 give the resample type. 0x140 >> 6 is 5, so 1; 0x180
            // gives 2; 0x1C0 gives 3; 0x100 gives 0.
            effect.previewable = file.state & 0x002;
            effect.previewableZoomed = file.state & 0x020;
            effect.resampleType = (file.state >> 6) & 3;
            // Messages are tried in manifest order and the first whose three patterns all match
            // wins. regex_search with POSIX extended syntax lets a pattern match anywhere in the
            // name unless it is anchored.
            for (const Json& message : messages) {
                auto matches = [](const Json& pattern, const std::string& name) {
                    return std::regex_search(name, std::regex(pattern.get<std::string>(), std::regex::extended));
                };
                if (matches(message["module"], effect.module) && matches(message["set"], effect.set)
                    && matches(message["effect"], effect.effect)) {
                    // The height is fixed at 4 because every document these lists are compared
                    // with is 4 pixels high.
                    effect.message = AsShown(message["text"], int(facts.widthPixels), 4, facts.resolution);
                    break;
                }
            }
            Add(expected, effect);
        }
    }
    return expected;
}

struct DocumentKind {
    const char* name;
    ColorMode mode;
    int depth;
    const char* profile;
    bool camera;
};

// Six kinds, each checked at all 22 sizes, gives 132 documents for the first test.
const DocumentKind kKinds[] = {
    {"camera JPEG", ColorMode::RGB, 8, "sRGB IEC61966-2.1", true},
    {"grayscale scan", ColorMode::Grayscale, 16, "None", false},
    {"ProPhoto TIFF", ColorMode::RGB, 16, "ProPhoto RGB", false},
    {"sRGB PNG", ColorMode::RGB, 8, "sRGB IEC61966-2.1", false},
    {"ColorMatch TIFF", ColorMode::RGB, 8, "ColorMatch RGB", false},
    {"other profile", ColorMode::RGB, 16, "Wide Gamut Test", false},
};

// Resolutions and widths on both sides of every band edge of the tables.
const std::pair<double, int> kSizes[] = {
    {72, 150}, {210, 174}, {210, 175}, {210.5, 324}, {270, 325}, {300, 499}, {330, 500}, {330.01, 624},
    {420, 625}, {450, 724}, {480, 725}, {480.5, 911}, {600, 912}, {240, 1151}, {300, 1152}, {300, 1439},
    {300, 1440}, {300, 1759}, {300, 1760}, {360, 2239}, {360, 2240}, {1200, 6000},
};

Application ApplicationOfVersion(int majorVersion)
{
    Application application;
    application.majorVersion = majorVersion;
    return application;
}

class RegistryTest : public ::testing::Test {
protected:
    // The host's reported major version; OldHostRegistryTest passes 9 instead of this default.
    explicit RegistryTest(int hostVersion = 13)
        : host(ApplicationOfVersion(hostVersion))
    {
        // The config folder is pointed into the scratch folder before the plug-ins load, and
        // setenv's last argument 1 replaces any value already set.
        setenv("XDG_CONFIG_HOME", scratch.Path("config").c_str(), 1);
        AddAllCommands(host);
        host.LoadPlugins(PLUGINS_DIR);
    }

    fixtures::ScratchFolder scratch;
    Host host;
};

TEST_F(RegistryTest, ListsExactlyTheVariantsTheTablesSelect)
{
    const std::string cameraText = ExifText(fixtures::CameraExif());
    // Guards the camera kind: without this tag its documents would carry no camera data, and
    // conditions such as "EXIF !" would no longer tell them apart.
    ASSERT_NE(cameraText.find("EXIF tag 133434"), std::string::npos) << "the fixture carries an exposure time";
    for (const DocumentKind& kind : kKinds) {
        for (const auto& [resolution, width] : kSizes) {
            SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(resolution) + " ppi, "
                + std::to_string(width) + " px wide");
            Document document = MakeDocument(width, 4, kind.mode, kind.depth, [](int, int, int) { return 90; });
            document.content.resolution = resolution;
            document.content.profileName = kind.profile;
            if (kind.camera)
                document.exifText = cameraText;
            const int id = host.AddDocument(std::move(document)).id;

            // Version 13 matches the host the fixture builds by default, and the mode string
            // matches the Mode literals in the tables.
            const Facts facts {13, kind.mode == ColorMode::RGB ? "RGB" : "Grayscale", kind.camera, kind.profile,
                resolution, double(width)};
            Listing expected = Expected("sharpener", facts);
            // std::map::merge moves only module names that are not already in expected.
            expected.merge(Expected("palette", facts));
            Listing listed;
            for (const OfferedEffect& effect : ListOffered(host))
                Add(listed, effect);
            // The size check catches modules that are listed but not expected; the loop below only
            // looks up expected names, and listed[module] inserts an empty entry for a missing
            // name.
            EXPECT_EQ(listed.size(), expected.size());
            for (const auto& [module, effects] : expected)
                EXPECT_EQ(listed[module], effects) << module;
            // Closing each document keeps documents from piling up over the 132 combinations.
            host.CloseDocument(id);
        }
    }
}

// The radius an output effect plays at a resolution: its fixed radius, or the straight lines
// through its radii at 72, 150 and 9600 ppi, held beyond them.
double ExpectedRadius(const Json& values, double resolution)
{
    // A fixed radius takes precedence over the three resolution points.
    if (values.contains("radius"))
        return values["radius"].get<double>();
    const double points[][2] = {{72, values["radiusAt72"].get<double>()}, {150, values["radiusAt150"].get<double>()},
        {9600, values["radiusAt9600"].get<double>()}};
    // Below 72 ppi the 72 ppi radius holds, and from 9600 ppi up the 9600 ppi radius holds.
    // Between points it is linear: 1.0 at 72 and 2.0 at 150 give t = 39 / 78 = 0.5 at 111 ppi, so
    // 1.5.
    if (resolution <= points[0][0])
        return points[0][1];
    for (int i = 1; i < 3; ++i) {
        if (resolution < points[i][0]) {
            const double t = (resolution - points[i - 1][0]) / (points[i][0] - points[i - 1][0]);
            return points[i - 1][1] + t * (points[i][1] - points[i - 1][1]);
        }
    }
    return points[2][1];
}

TEST_F(RegistryTest, EachSizeBandPlaysItsOwnVariant)
{
    // Variants of one band share their names, so the unsharp masks they play tell them apart.
    std::vector<double> radii;
    // unsharpMask keeps what the first AddCommand returns, and the wrapper installed next records
    // each radius it is played with before passing the call on to it.
    const Command unsharpMask = host.AddCommand(FourCharCode("UnsM"), Command());
    host.AddCommand(FourCharCode("UnsM"),
        [&](Host& target, const ActionDescriptor& parameters, PIDialogPlayOptions options, ActionDescriptor& result) {
            radii.push_back(parameters.Get<UnitFloat>(FourCharCode("Rds "))->value);
            unsharpMask(target, parameters, options, result);
        });
    for (const auto& [resolution, width] : kSizes) {
        SCOPED_TRACE(std::to_string(resolution) + " ppi, " + std::to_string(width) + " px wide");
        Document document = MakeDocument(width, 4, ColorMode::Grayscale, 8, [](int x, int, int) { return x % 7 * 30; });
        document.content.resolution = resolution;
        const int id = host.AddDocument(std::move(document)).id;
        const Facts facts {13, "Grayscale", false, "None", resolution, double(width)};
        int banded = 0;
        for (const SelectedFile& file : Selected("sharpener", facts)) {
            const std::string conditions = file.record["conditions"].dump();
            // Only records gated by Width or Resolution are banded; the rest are the same at every
            // size and are skipped.
            if (conditions.find("Width") == std::string::npos && conditions.find("Resolution") == std::string::npos)
                continue;
            ++banded;
            const Json& set = file.source["sets"][0];
            OfferedEffect effect;
            effect.module = file.record["name"];
            effect.set = SetName(file.source);
            effect.effect = set["name"];
            // Cleared before each play, so front() is the first unsharp mask this effect plays.
            radii.clear();
            std::string message;
            ASSERT_EQ(PlayEffect(host, effect, &message), piNoErr) << message;
            ASSERT_FALSE(radii.empty()) << effect.set;
            EXPECT_NEAR(radii.front(), ExpectedRadius(set["with"], resolution), 1e-6) << effect.set << " / " << effect.effect;
        }
        // At each size exactly one width band and one resolution band should be selected.
        EXPECT_EQ(banded, 2) << "one width band and one resolution band";
        host.CloseDocument(id);
    }
}

TEST_F(RegistryTest, EveryMessageReachesAnEffectAsTheDialogShowsIt)
{
    // A 600 × 4 document with no resolution set; its messages are rebuilt below at 72 ppi.
    host.AddDocument(MakeDocument(600, 4, ColorMode::RGB, 8, [](int, int, int) { return 90; }));
    const std::vector<OfferedEffect> offered = ListOffered(host);
    for (const char* library : {"sharpener", "palette"}) {
        const Json manifest = Load(std::filesystem::path(MODULE_DATA_DIR) / library / "module.json");
        for (const Json& message : manifest["messages"]) {
            const std::string text = AsShown(message["text"], 600, 4, 72);
            // e.message is compared with the shown text, so an effect without a message never
            // matches.
            EXPECT_TRUE(std::any_of(offered.begin(), offered.end(), [&](const OfferedEffect& e) { return e.message == text; }))
                << library << ": no effect shows \"" << text << "\"";
        }
    }
}

class OldHostRegistryTest : public RegistryTest {
protected:
    // The host reports major version 9.
    OldHostRegistryTest()
        : RegistryTest(9)
    {
    }
};

TEST_F(OldHostRegistryTest, BothModulePlugInsRefuseAHostOlderThanTen)
{
    for (const char* name : {"Vireo Intake Sharpener 2", "Vireo Palette 2"}) {
        const auto& plugins = host.Plugins();
        const auto found = std::find_if(plugins.begin(), plugins.end(), [&](const auto& p) { return p->eventName == name; });
        ASSERT_NE(found, plugins.end()) << name;
        // Each plug-in is found by its event name and must be in the Refused state.
        EXPECT_EQ((*found)->state, Plugin::State::Refused) << name;
    }
}

} // namespace
