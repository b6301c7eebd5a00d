// Playing parsed effects through the platform: what the host receives, failures,
// interruption, and the processor that brings a duplicated document back.
#include "ActionFileCompiler.h"
#include "CollectingLog.h"
#include "CommandError.h"
#include "DescriptorJson.h"
#include "ModuleSeeds.h"
#include "PlatformFixture.h"
#include "PlayAction.h"
#include "Scrambler.h"
#include "Terminology.h"

#include <memory>

namespace {

using platform::ActionDescriptor;
using platform::FourCharCode;
using platform::Json;

// Registers two commands on the simulated host, "record" and "fail", so a test can tell from
// played and options_ which steps reached the host.
class PlayerTest : public PlatformFixture {
protected:
    PlayerTest()
    {
        // "record": keeps what it was played with; "fail": refuses.
        host.AddCommand(platform::StringIDToTypeID("record"),
            [this](platform::Host&, const ActionDescriptor& parameters, PIDialogPlayOptions options,
                ActionDescriptor&) {
                // Parameters are kept as JSON so whole descriptors can be compared with a parsed
                // literal. options_ keeps the dialog option of each play, index for index.
                played.push_back(platform::DescriptorToJson(parameters));
                options_.push_back(options);
            });
        host.AddCommand(platform::StringIDToTypeID("fail"),
            [](platform::Host&, const ActionDescriptor&, PIDialogPlayOptions, ActionDescriptor&) {
                // The player passes this text to the log and returns piParamErr as the set's
                // result.
                throw platform::CommandError(piParamErr, "the test command refuses");
            });
    }

    // The first effect of an action file given as its readable source.
    const ActionSet* Effect(const std::string& steps)
    {
        // Wraps the steps in a one-set source, compiles it, stores it with kActionFileSeed and
        // parses the stored block back, so every test goes through the full file round trip.
        const auto source
            = SourceJson::parse(R"({"name": "Test", "sets": [{"name": "Effect", "steps": )" + steps + "}]}");
        const std::vector<uint8_t> stored
            = StoreBlock(CompileActionFile(SourceValue(source, "test", "")), kActionFileSeed);
        // Each call replaces file, which frees the ActionFile behind any set pointer returned by
        // an earlier call.
        file = std::make_unique<ActionFile>();
        EXPECT_TRUE(file->Parse(stored.data()));
        return file->sets[0];
    }

    CollectingLog log;
    std::unique_ptr<ActionFile> file;
    std::vector<Json> played;
    std::vector<PIDialogPlayOptions> options_;
};

TEST_F(PlayerTest, RebuildsEveryItemKindAndReferenceForm)
{
    const ActionSet* effect
        = Effect(R"([{"event": "record", "withDialog": true, "descriptor": {"classID": "null", "items": [
        {"key": "null", "obj ": [{"Clss": "SnpS"}, {"Enmr": ["Lyr ", "Ordn", "Trgt"]}, {"indx": ["Chnl", 2]},
                                 {"name": ["Lyr ", "Edge"]}, {"prop": ["Prpr", "Bckg"]}, {"rele": ["Lyr ", -1]}]},
        {"key": "Opct", "UntF": ["#Prc", 50]},
        {"key": "Md  ", "enum": ["BlnM", "linearLight"]},
        {"key": "Amnt", "long": 3},
        {"key": "Scl ", "doub": 0.5},
        {"key": "MkVs", "bool": true},
        {"key": "Nm  ", "TEXT": "Sharpen"},
        {"key": "TMd ", "type": "RGBM"},
        {"key": "T   ", "Objc": {"classID": "Lyr ", "items": [{"key": "Nm  ", "TEXT": "Inner"}]}},
        {"key": "Mtrx", "VlLs": [{"long": 1}, {"TEXT": "two"}, {"Objc": {"classID": "Pnt ", "items": []}},
                                 {"obj ": [{"Clss": "Dcmn"}]}]}
    ]}}])");
    // A null interruption argument means the set plays uninterrupted; 0 means every step
    // succeeded.
    EXPECT_EQ(CS6ActionPlayer().Play(effect, nullptr), 0);
    ASSERT_EQ(played.size(), 1u);
    // Playing normalises the source: the unit value 50 comes back as 50.0, and an object becomes
    // [class, items].
    const Json expected = Json::parse(R"({
        "null": {"obj ": [{"Clss": "SnpS"}, {"Enmr": ["Lyr ", "Ordn", "Trgt"]}, {"indx": ["Chnl", 2]},
                          {"name": ["Lyr ", "Edge"]}, {"prop": ["Prpr", "Bckg"]}, {"rele": ["Lyr ", -1]}]},
        "Opct": {"UntF": ["#Prc", 50.0]},
        "Md  ": {"enum": ["BlnM", "linearLight"]},
        "Amnt": {"long": 3},
        "Scl ": {"doub": 0.5},
        "MkVs": {"bool": true},
        "Nm  ": {"TEXT": "Sharpen"},
        "TMd ": {"type": "RGBM"},
        "T   ": {"Objc": ["Lyr ", {"Nm  ": {"TEXT": "Inner"}}]},
        "Mtrx": {"VlLs": [{"long": 1}, {"TEXT": "two"}, {"Objc": ["Pnt ", {}]}, {"obj ": [{"Clss": "Dcmn"}]}]}})");
    EXPECT_EQ(played[0], expected);
    EXPECT_EQ(options_[0], plugInDialogDisplay) << "the step's dialog flag";
}

TEST_F(PlayerTest, IdentifiersOfFourCharactersArePacked)
{
    EXPECT_EQ(TYPEID("Wdth"), FourCharCode("Wdth"));
    EXPECT_EQ(TYPEID("mean"), FourCharCode("mean"))
        << "a four-character string identifier is taken as a code";
    // "width" is a readable name that the terminology maps to the code Wdth. A longer name with no
    // code goes through StringIDToTypeID.
    EXPECT_EQ(TYPEID("width"), FourCharCode("Wdth"));
    EXPECT_EQ(TYPEID("imageOffsetX"), platform::StringIDToTypeID("imageOffsetX"));
}

TEST_F(PlayerTest, StepsWithoutDescriptorsAndDisabledSteps)
{
    // Disabled steps are skipped, including the one that would fail, so only the first step
    // reaches the host.
    const ActionSet* effect = Effect(R"([{"event": "record"}, {"event": "fail", "enabled": false},
                                         {"event": "record", "enabled": false}])");
    EXPECT_EQ(CS6ActionPlayer().Play(effect, nullptr), 0);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], Json::object()) << "played with no descriptor";
    // A step without withDialog is played without a dialog.
    EXPECT_EQ(options_[0], plugInDialogDontDisplay);
}

TEST_F(PlayerTest, TheFirstFailingStepStopsTheSet)
{
    const ActionSet* effect = Effect(R"([{"event": "record"}, {"event": "fail"}, {"event": "record"}])");
    // The failure at step 2 returns the host's code and stops the set. The log gets the host's
    // text first, then the step count with the code's number.
    EXPECT_EQ(CS6ActionPlayer().Play(effect, nullptr), piParamErr);
    EXPECT_EQ(played.size(), 1u) << "the third step is not played";
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "the test command refuses") << "the host's error text";
    EXPECT_EQ(log.lines[1], "Step 2 of 3 returned -50");
}

TEST_F(PlayerTest, ItemsThatCannotBePlayedFailWithCodeOne)
{
    const std::string cases[] = {
        R"([{"event": "record"}, {"event": "record", "descriptor": {"items": [{"key": "In  ", "alis": "00"}]}}])",
        R"([{"event": "record"}, {"event": "record", "descriptor": {"items": [{"key": "l", "VlLs": [{"doub": 1}]}]}}])",
    };
    for (const std::string& steps : cases) {
        // Both lists are cleared so each case counts only its own plays and log lines.
        played.clear();
        log.lines.clear();
        EXPECT_EQ(CS6ActionPlayer().Play(Effect(steps), nullptr), 1) << steps;
        EXPECT_EQ(played.size(), 1u) << "the step before was played";
        // Each case's second step holds an item the player cannot build, so it stops with 1 after
        // the first step was played.
        EXPECT_EQ(log.lines.back(), "Step 2 of 2 returned 1");
    }
}

TEST_F(PlayerTest, InterruptionComesBetweenSteps)
{
    const ActionSet* effect = Effect(R"([{"event": "record"}, {"event": "record"}, {"event": "record"}])");
    int asked = 0;
    // The callback is asked before each step and answers true on its second call. Step 1 plays,
    // then the set stops with 1 and nothing is logged.
    auto stopAtTheSecond = [](void* context) { return ++*static_cast<int*>(context) == 2; };
    EXPECT_EQ(CS6ActionPlayer().Play(effect, stopAtTheSecond, &asked), 1);
    EXPECT_EQ(played.size(), 1u);
    EXPECT_TRUE(log.lines.empty()) << "interruption is not an error";

    bool cancel = true;
    // played was not cleared, so a size still at 1 means a cancel flag that is already set lets no
    // step through.
    EXPECT_EQ(CS6ActionPlayer().Play(effect, &cancel), 1);
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(PlayerTest, AClosedDuplicateBringsTheOriginalBack)
{
    // Duplicates the first document, then closes the copy without saving.
    const std::string steps = R"([
        {"event": "duplicate", "descriptor": {"classID": "Dplc", "items": [
            {"key": "null", "obj ": [{"Enmr": ["Dcmn", "Ordn", "Frst"]}]}, {"key": "Nm  ", "TEXT": "Copy"}]}},
        {"event": "close", "descriptor": {"classID": "Cls ", "items": [{"key": "Svng", "enum": ["YsN ", "N   "]}]}}])";
    // Two documents with the first in front: after the set, version 13 puts the first back in
    // front, while version 12 leaves the second in front.
    const int first = OpenDocument(4, 4, 72).id;
    const int second = OpenDocument(4, 4, 72).id;
    host.BringToFront(first);
    EXPECT_EQ(CS6ActionPlayer().Play(Effect(steps), nullptr), 0);
    EXPECT_EQ(host.FrontDocument()->id, first) << "version 13: the duplicated document is in front again";

    host.application.majorVersion = 12;
    host.BringToFront(first);
    EXPECT_EQ(CS6ActionPlayer().Play(Effect(steps), nullptr), 0);
    EXPECT_EQ(host.FrontDocument()->id, second) << "version 12: the host's own choice";
}

} // namespace
