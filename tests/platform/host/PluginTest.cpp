// Loading and playing real plug-ins: the test plug-ins built beside these tests.
#include "Commands.h"
#include "Host.h"
#include "Terminology.h"
#include "TestDocuments.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Takes only literals of exactly four characters plus the terminator, so a mistyped code fails to
// compile.
constexpr uint32_t C(const char (&code)[5])
{
    return FourCharCode(code);
}

// Returns the first plug-in the host lists with exactly that name, whatever its state, or nullptr
// when none has it.
const Plugin* Named(const Host& host, const std::string& name)
{
    for (const auto& plugin : host.Plugins()) {
        if (plugin->name == name)
            return plugin.get();
    }
    return nullptr;
}

// A default Application that differs only in its major version, the one field these tests vary.
Application WithVersion(int majorVersion)
{
    Application application;
    application.majorVersion = majorVersion;
    return application;
}

class PluginTest : public ::testing::Test {
protected:
    // Every test gets a fresh host: commands are added, then every plug-in in TEST_PLUGINS_DIR is
    // loaded, so registry entries and counters start empty.
    explicit PluginTest(int hostVersion = 13)
        : host(WithVersion(hostVersion))
    {
        AddAllCommands(host);
        host.LoadPlugins(TEST_PLUGINS_DIR);
    }

    // The "task" string picks what the automation plug-in does, such as "count" or "nest".
    ActionDescriptor Task(const std::string& task)
    {
        ActionDescriptor parameters;
        parameters.Put(StringIDToTypeID("task"), task);
        return parameters;
    }

    // Plays the test automation plug-in; its answer is what it hands back for recording.
    ActionDescriptor PlayAutomation(const ActionDescriptor& parameters)
    {
        // A failed play is recorded by EXPECT_EQ but the helper still returns, and a missing
        // result becomes an empty descriptor.
        std::unique_ptr<ActionDescriptor> result;
        EXPECT_EQ(
            host.Play(StringIDToTypeID("dozeridTestAutomation"), &parameters, plugInDialogSilent, &result),
            piNoErr);
        return result ? *result : ActionDescriptor {};
    }

    Host host;
};

TEST_F(PluginTest, LoadsDeclaredPluginsAndReportsTheRest)
{
    // Three plug-ins are listed: two load, and one stays listed as Failed with a problem naming
    // the library file it could not open.
    ASSERT_EQ(host.Plugins().size(), 3u);
    EXPECT_EQ(Named(host, "Test Automation")->state, Plugin::State::Loaded);
    EXPECT_EQ(Named(host, "Test Filter")->state, Plugin::State::Loaded);
    const Plugin* broken = Named(host, "Missing Library");
    EXPECT_EQ(broken->state, Plugin::State::Failed);
    EXPECT_NE(broken->problem.find("Missing.so"), std::string::npos) << broken->problem;

    std::unique_ptr<ActionDescriptor> result;
    // The plug-in that failed to load answers no event, so playing its event is reported as not
    // handled.
    EXPECT_EQ(host.Play(StringIDToTypeID("dozeridMissing"), nullptr, plugInDialogSilent, &result),
        piEventNotHandledErr);
}

class OldHostTest : public PluginTest {
protected:
    OldHostTest()
        : PluginTest(9)
    {
    }
};

TEST_F(OldHostTest, APluginMayRefuseToLoad)
{
    const Plugin* refused = Named(host, "Test Automation");
    // The automation plug-in turns the version 9 host down, and the host keeps it listed as
    // Refused with the code it returned in the problem text.
    EXPECT_EQ(refused->state, Plugin::State::Refused);
    EXPECT_NE(refused->problem.find("-30900"), std::string::npos) << refused->problem;
    EXPECT_EQ(Named(host, "Test Filter")->state, Plugin::State::Loaded) << "filters are not asked";
}

TEST_F(PluginTest, PluginsKeepStateInTheRegistryBetweenPlays)
{
    // Each count play adds one to a number the plug-in keeps under "testCounter" in the host's
    // registry, so the second play answers 2 and the registry holds 2 afterwards.
    EXPECT_EQ(*PlayAutomation(Task("count")).Get<int32_t>(StringIDToTypeID("count")), 1);
    EXPECT_EQ(*PlayAutomation(Task("count")).Get<int32_t>(StringIDToTypeID("count")), 2);
    EXPECT_EQ(*host.registry.at("testCounter").descriptor.Get<int32_t>(StringIDToTypeID("count")), 2);
}

TEST_F(PluginTest, PlaysNest)
{
    // The plug-in plays itself, which plays the counter.
    ActionDescriptor inner = Task("nest");
    // The inner play's parameters are an object of class null holding a count task; the outer
    // wraps the inner the same way, so the plays go three deep.
    inner.Put(StringIDToTypeID("event"), std::string("dozeridTestAutomation"));
    inner.Put(StringIDToTypeID("parameters"), ObjectValue {C("null"), Task("count")});
    ActionDescriptor outer = Task("nest");
    outer.Put(StringIDToTypeID("event"), std::string("dozeridTestAutomation"));
    outer.Put(StringIDToTypeID("parameters"), ObjectValue {C("null"), inner});

    // The answer nests like the plays: the outer nestedResult holds the middle answer, whose
    // nestedResult holds the count, which is 1 because the fixture's host is new.
    const ActionDescriptor answer = PlayAutomation(outer);
    EXPECT_EQ(*answer.Get<int32_t>(StringIDToTypeID("nestedCode")), 0);
    const ActionDescriptor& middle = *answer.Get<ObjectValue>(StringIDToTypeID("nestedResult"))->descriptor;
    const ActionDescriptor& innermost
        = *middle.Get<ObjectValue>(StringIDToTypeID("nestedResult"))->descriptor;
    EXPECT_EQ(*innermost.Get<int32_t>(StringIDToTypeID("count")), 1);

    // A nested play of a platform command and of an event nobody answers.
    ActionDescriptor unknown = Task("nest");
    unknown.Put(StringIDToTypeID("event"), std::string("noSuchEvent"));
    // The unknown event's error comes back to the plug-in, which reports it as nestedCode while
    // its own play still succeeds, as PlayAutomation expects.
    EXPECT_EQ(*PlayAutomation(unknown).Get<int32_t>(StringIDToTypeID("nestedCode")), piEventNotHandledErr);
}

// Sums of a test image computed from its formula, independently of the platform.
struct ExpectedSums {
    double red = 0, green = 0, blue = 0;
};

TEST_F(PluginTest, AFilterReadsTilesThroughChannelPorts)
{
    // 300 x 260 spans two tiles of 256 each way.
    const int width = 300, height = 260;
    // Channel 0 is x mod 256, channel 1 is y mod 256 and channel 2 is always 7, so the sums can be
    // worked out without the platform.
    auto sample = [](int x, int y, int c) { return c == 0 ? x % 256 : c == 1 ? y % 256 : 7; };
    host.AddDocument(MakeDocument(width, height, ColorMode::RGB, 8, sample));
    ExpectedSums expected;
    // Doubles hold these integer sums exactly: the largest possible, 300 * 260 * 255, is far below
    // 2^53, so exact comparison holds.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            expected.red += x % 256;
            expected.green += y % 256;
            expected.blue += 7;
        }
    }

    ActionDescriptor parameters;
    parameters.Put(StringIDToTypeID("label"), std::string("first"));
    std::unique_ptr<ActionDescriptor> result;
    ASSERT_EQ(
        host.Play(StringIDToTypeID("dozeridTestFilter"), &parameters, plugInDialogSilent, &result), piNoErr);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(*result->Get<bool>(StringIDToTypeID("seen")));
    EXPECT_EQ(*result->Get<std::string>(StringIDToTypeID("label")), "first") << "parameters came through";

    const ActionDescriptor& seen = host.registry.at("testFilter").descriptor;
    // 3 planes times 2 tiles across (300 > 256) times 2 tiles down (260 > 256) gives 12 tiles.
    EXPECT_EQ(*seen.Get<int32_t>(StringIDToTypeID("tiles")), 3 * 2 * 2);
    EXPECT_EQ(*seen.Get<int32_t>(StringIDToTypeID("planes")), 3);
    EXPECT_EQ(*seen.Get<int32_t>(StringIDToTypeID("depth")), 8);
    EXPECT_EQ(*seen.Get<int32_t>(StringIDToTypeID("areaWidth")), width);
    // The plug-in stores its sums under portSums and dataSums, one list of three values, one per
    // channel, and both must match the formula.
    for (const char* way : {"portSums", "dataSums"}) {
        const auto& sums = (*seen.Get<Boxed<ActionList>>(StringIDToTypeID(way)))->values;
        ASSERT_EQ(sums.size(), 3u) << way;
        EXPECT_EQ(std::get<double>(sums[0]), expected.red) << way;
        EXPECT_EQ(std::get<double>(sums[1]), expected.green) << way;
        EXPECT_EQ(std::get<double>(sums[2]), expected.blue) << way;
    }
}

TEST_F(PluginTest, FiltersSeeSixteenBitsOnTheirScaleAndTheSelection)
{
    // 16-bit levels reach filters from 0 to 32768; a selection narrows the filter area.
    Document document = MakeDocument(
        4, 2, ColorMode::Grayscale, 16, [](int x, int, int) { return x == 0 ? 65535 : 0; }, true);
    auto selection = std::make_shared<Raster>(4, 2, 1);
    // Selecting (0, 0) and (1, 1) gives a 2 x 2 bounding box, which becomes the filter area.
    selection->At(0, 0, 0) = selection->At(1, 1, 0) = 1.0f;
    document.content.selection = selection;
    host.AddDocument(document);

    ASSERT_EQ(
        host.Play(StringIDToTypeID("dozeridTestFilter"), nullptr, plugInDialogSilent, nullptr), piNoErr);
    const ActionDescriptor& seen = host.registry.at("testFilter").descriptor;
    EXPECT_EQ(*seen.Get<int32_t>(StringIDToTypeID("depth")), 16);
    EXPECT_EQ(*seen.Get<int32_t>(StringIDToTypeID("planes")), 2) << "gray and transparency";
    EXPECT_EQ(*seen.Get<int32_t>(StringIDToTypeID("areaWidth")), 2);
    EXPECT_EQ(*seen.Get<int32_t>(StringIDToTypeID("areaHeight")), 2);
    const auto& portSums = (*seen.Get<Boxed<ActionList>>(StringIDToTypeID("portSums")))->values;
    // 65535 arrives as 32768, the top of the filter's 16-bit scale, and column 0 has two rows: 2 *
    // 32768.
    EXPECT_EQ(std::get<double>(portSums[0]), 2 * 32768.0) << "column 0 of two rows, whole channel";
    const auto& dataSums = (*seen.Get<Boxed<ActionList>>(StringIDToTypeID("dataSums")))->values;
    EXPECT_EQ(std::get<double>(dataSums[0]), 2 * 32768.0) << "column 0 inside the selection's bounds";
}

TEST_F(PluginTest, AFilterNeedsADocument)
{
    std::unique_ptr<ActionDescriptor> result;
    // Even when the play fails the host hands back a result, carrying the message under Msge.
    EXPECT_EQ(host.Play(StringIDToTypeID("dozeridTestFilter"), nullptr, plugInDialogSilent, &result),
        piNoSuchObjectErr);
    EXPECT_NE(result->Get<std::string>(C("Msge"))->find("needs an open document"), std::string::npos);
}

} // namespace
} // namespace platform
