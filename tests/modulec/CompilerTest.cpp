/*
 * Tests for the action-file compiler, the scrambler and the module compiler: each test feeds JSON
 * source text in and checks either the exact bytes produced or the wording of the SourceError
 * raised for a bad source. The free helpers compile one in-memory action file and capture its
 * error message. The ManifestTest fixture writes a manifest and its action files into a fresh
 * temporary directory, hands the manifest path to CompileModule, and deletes the directory
 * afterwards. The last test runs the built command-line tool and checks its exit status, its
 * printed message and that it leaves no output file.
 */
#include "ActionFileCompiler.h"
#include "ModuleCompiler.h"
#include "Scrambler.h"
#include "SourceValue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Compile(const std::string& json)
{
    // The source is given the file name "test.json", which is why every expected error message
    // below begins with that name.
    const SourceJson source = SourceJson::parse(json);
    return CompileActionFile(SourceValue(source, "test.json", ""));
}

// The message of the SourceError that compiling json raises.
std::string CompileError(const std::string& json)
{
    // Only SourceError is caught; any other exception escapes and fails the calling test outright.
    try {
        Compile(json);
    } catch (const SourceError& error) {
        return error.what();
    }
    // This sentinel contains none of the expected messages, so a source that compiles anyway fails
    // the find check in the caller.
    return "(compiled without complaint)";
}

TEST(CompilerTest, WritesTheHeaderBytes)
{
    const Bytes expected = {0, 0, 0, 0x10, 0, 0, 0, 2, 0, 0x41, 0, 0, 1, 0, 0, 0, 0};
    // The whole output is compared, so any extra, missing or reordered byte in the header shows up
    // as a mismatch.
    EXPECT_EQ(Compile(R"({"name": "A", "expanded": true, "sets": []})"), expected);
}

TEST(CompilerTest, WritesASetAndAStepAsBytes)
{
    const Bytes compiled = Compile(R"({"name": "A", "expanded": true, "sets": [
        {"name": "B", "index": 3, "commandKey": true, "colorIndex": -1, "steps": [
          {"event": "a", "displayName": "", "withDialog": true, "dialogOptions": 7}]}]})");
    // This header differs from the empty file's header only in its last byte; the set's bytes and
    // then its step's bytes are appended after it, in the order the source nests them.
    Bytes expected = {0, 0, 0, 0x10, 0, 0, 0, 2, 0, 0x41, 0, 0, 1, 0, 0, 0, 1};
    const Bytes set = {0, 3, 0, 1, 0xFF, 0xFF, 0, 0, 0, 2, 0, 0x42, 0, 0, 0, 0, 0, 0, 1};
    const Bytes step = {0, 1, 1, 7, 'T', 'E', 'X', 'T', 0, 0, 0, 1, 0x61, 0, 0, 0, 0, 0, 0, 0, 0};
    expected.insert(expected.end(), set.begin(), set.end());
    expected.insert(expected.end(), step.begin(), step.end());
    EXPECT_EQ(compiled, expected);
}

TEST(CompilerTest, IdentifiersOfFourCharactersAreWrittenAsCodes)
{
    const Bytes compiled = Compile(R"({"name": "", "sets": [{"name": "", "steps": [{"event": "e",
        "descriptor": {"classID": "Dcmn", "items": [{"key": "Nm  ", "long": 1}, {"key": "radius2", "long": 2}]}}]}]})");
    // The descriptor is the last thing written, so only the tail of the output is compared; the
    // four-character key goes in as a code like classID, while the seven-character key does not.
    const Bytes descriptor = {
        0,
        0,
        0,
        1,
        0,
        0, // className ""
        0,
        0,
        0,
        0,
        'D',
        'c',
        'm',
        'n', // classID as a code
        0,
        0,
        0,
        2, // two items
        0,
        0,
        0,
        0,
        'N',
        'm',
        ' ',
        ' ',
        'l',
        'o',
        'n',
        'g',
        0,
        0,
        0,
        1,
        0,
        0,
        0,
        7,
        'r',
        'a',
        'd',
        'i',
        'u',
        's',
        '2',
        'l',
        'o',
        'n',
        'g',
        0,
        0,
        0,
        2,
    };
    // Guarantees the subtraction below cannot step before begin().
    ASSERT_GE(compiled.size(), descriptor.size());
    // The cast turns the unsigned size into a signed iterator offset.
    EXPECT_EQ(Bytes(compiled.end() - static_cast<long>(descriptor.size()), compiled.end()), descriptor);
}

TEST(CompilerTest, ScramblingFollowsTheChainRule)
{
    const Bytes plain = {0x78, 0x9C, 0x00, 0xFF, 0x10};
    const uint8_t seed = 0x5D;
    // Traced: byte 0 is 0x78 ^ 0x5D = 0x25, and byte 1 is 0x9C ^ 0x25 ^ 1 = 0xB8; each byte
    // depends on the previous scrambled byte, not on the previous plain one.
    const Bytes stored = Scramble(plain, seed);
    ASSERT_EQ(stored.size(), plain.size());
    // Byte 0 has no predecessor, so the seed stands in for it; the seed reaches later bytes only
    // through this chain.
    EXPECT_EQ(stored[0], 0x78 ^ seed ^ 0);
    for (std::size_t i = 1; i < plain.size(); ++i)
        EXPECT_EQ(stored[i], plain[i] ^ stored[i - 1] ^ i) << "byte " << i;
}

TEST(CompilerTest, BadSourcesNameTheFieldAtFault)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name": "A"})", "test.json: sets: is missing"},
        {R"({"name": "A", "sets": [], "colour": 1})", "test.json: unknown field \"colour\""},
        {R"({"name": 5, "sets": []})", "test.json: name: must be a string"},
        {R"({"name": "Caf\u00e9", "sets": []})", "test.json: name: must be printable ASCII text"},
        {R"({"name": "A", "sets": [{"name": "S", "index": 40000, "steps": []}]})",
            "test.json: sets[0].index: must lie between -32768 and 32767"},
        {R"({"name": "A", "sets": [{"name": "S", "steps": [{"displayName": "x"}]}]})",
            "test.json: sets[0].steps[0].event: is missing"},
        {R"({"name": "A", "sets": [{"name": "S", "steps": [{"event": "e", "descriptor":
             {"items": [{"key": "glob", "GlbO": 1}]}}]}]})",
            "test.json: sets[0].steps[0].descriptor.items[0]: unknown item type \"GlbO\""},
        {R"({"name": "A", "sets": [{"name": "S", "steps": [{"event": "e", "descriptor":
             {"items": [{"long": 1}]}}]}]})",
            "test.json: sets[0].steps[0].descriptor.items[0].key: is missing"},
        {R"({"name": "A", "sets": [{"name": "S", "steps": [{"event": "e", "descriptor":
             {"items": [{"key": "k", "long": 1, "doub": 2}]}}]}]})",
            "items[0]: must hold exactly one item type tag"},
        {R"({"name": "A", "sets": [{"name": "S", "steps": [{"event": "e", "descriptor":
             {"items": [{"key": "null", "obj ": [{"Idnt": ["Lyr ", 4]}]}]}}]}]})",
            "items[0].obj [0]: unknown reference form \"Idnt\""},
        {R"({"name": "A", "sets": [{"name": "S", "steps": [{"event": "e", "descriptor":
             {"items": [{"key": "l", "VlLs": [{"alis": "00"}]}]}}]}]})",
            "items[0].VlLs[0]: a list cannot hold an \"alis\" element"},
        {R"({"name": "A", "sets": [{"name": "S", "steps": [{"event": "e", "descriptor":
             {"items": [{"key": "Rds ", "UntF": ["#Pixel", 1]}]}}]}]})",
            "items[0].UntF[0]: must be a four-character code"},
        {R"({"name": "A", "sets": [{"name": "S", "steps": [{"event": "e", "descriptor":
             {"items": [{"key": "md", "enum": ["BlnM"]}]}}]}]})",
            "items[0].enum: must hold 2 elements"},
        {R"({"name": "A", "sets": [{"name": "S", "steps": [{"event": "e", "descriptor":
             {"items": [{"key": "", "long": 1}]}}]}]})",
            "items[0].key: must not be empty"},
        {R"({"name": "A", "sets": [{"name": "S", "steps": [{"event": "e", "descriptor":
             {"items": [{"key": "p", "alis": "0g"}]}}]}]})",
            "items[0].alis: must be hexadecimal bytes"},
    };
    // The streamed text is evaluated only on failure, so the second CompileError call compiles
    // again just to show what was actually reported.
    for (const auto& [json, message] : cases)
        EXPECT_NE(CompileError(json).find(message), std::string::npos)
            << "source " << json << "\ngave: " << CompileError(json) << "\nexpected: " << message;
}

class ManifestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random seed and the test's own name make each test's directory distinct, so tests
        // cannot read one another's files.
        directory = std::filesystem::temp_directory_path()
            / ("modulec-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory);
        // Every test can list effect.json in a record without writing it first.
        Write("effect.json", R"({"name": "E", "sets": []})");
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = (directory / name).string();
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the path is returned.
        std::ofstream(path) << text;
        return path;
    }

    // A manifest whose records member is the given JSON.
    std::string Manifest(
        const std::string& records, const std::string& messages = "[]", int identityEntries = 11)
    {
        std::string identity;
        for (int i = 0; i < identityEntries; ++i)
            identity += std::string(i ? ", " : "") + "\"entry " + std::to_string(i) + "\"";
        // The counter gives each manifest its own file name, because a test may build several
        // manifests before compiling any of them.
        return Write("manifest" + std::to_string(++manifests) + ".json",
            R"({"moduleType": 20, "identity": [)" + identity + R"(], "messages": )" + messages
                + R"(, "records": )" + records + "}");
    }

    std::filesystem::path directory;
    int manifests = 0;
};

TEST_F(ManifestTest, RejectsBadManifestsNamingFileAndField)
{
    const std::string good
        = R"([{"name": "M", "state": "0x133", "conditions": ["PSVersion", "9", ">="], "files": ["effect.json"]}])";
    struct Case {
        std::string manifest;
        std::string message;
    };
    // All manifests are written before the loop compiles them; their generated names differ, so
    // the messages are matched from ".json:" on, except for the missing action file, which is
    // named itself.
    const Case cases[] = {
        {Manifest(good, "[]", 10), ".json: identity: must hold at least 11 entries"},
        {Manifest("[]"), ".json: records: must hold at least one record"},
        {Manifest(R"([{"name": "M", "state": "0x1G", "conditions": [], "files": []}])"),
            ".json: records[0].state: must be a number or a hexadecimal"},
        {Manifest(R"([{"name": "M", "state": 1, "conditions": [], "files": ["missing.json"]}])"),
            "missing.json: cannot be opened"},
        {Manifest(
             R"([{"name": ")" + std::string(128, 'n') + R"(", "state": 1, "conditions": [], "files": []}])"),
            ".json: records[0].name: is longer than 127 characters"},
        {Manifest(good, R"([{"module": "(", "set": ".", "effect": ".", "text": "t"}])"),
            ".json: messages[0].module: is not a valid extended regular expression"},
        {Manifest(good,
             R"([{"module": ".", "set": ".", "effect": ".", "text": ")" + std::string(1032, 't') + "\"}]"),
            ".json: messages[0].text: is longer than 1031 characters"},
    };
    for (const Case& c : cases) {
        std::string error = "(compiled without complaint)";
        try {
            CompileModule(c.manifest);
        } catch (const SourceError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }

    // This action file is well-formed JSON but has a non-string event, to show that errors inside
    // a listed file are reported under that file's name, not the manifest's.
    Write("broken.json", R"({"name": "B", "sets": [{"name": "S", "steps": [{"event": 3}]}]})");
    // If CompileModule does not throw, the message stays empty and the check below fails.
    std::string error;
    try {
        CompileModule(Manifest(R"([{"name": "M", "state": 1, "conditions": [], "files": ["broken.json"]}])"));
    } catch (const SourceError& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("broken.json: sets[0].steps[0].event: must be a string"), std::string::npos)
        << error;
}

TEST_F(ManifestTest, SharesTheBlobOfAFileNamedTwice)
{
    // "./effect.json" and "effect.json" name the same file, so both records and both entries of
    // the second record resolve to one compiled blob.
    const CompiledModule module = CompileModule(Manifest(
        R"([{"name": "M", "state": 1, "conditions": [], "files": ["effect.json"]},
            {"name": "M", "state": 2, "conditions": [], "files": ["./effect.json", "effect.json"]}])"));
    EXPECT_EQ(module.blobs.size(), 1u);
    // The second record's blob list keeps one entry per listed file, both referring to blob 0.
    EXPECT_EQ(module.records[1].blobs, (std::vector<std::size_t> {0, 0}));
    EXPECT_EQ(module.sources.size(), 2u) << "the manifest and the one action file";
}

TEST_F(ManifestTest, TheCommandFailsTheBuildOnABadSource)
{
    // A state of -1 falls below the accepted range, so the tool must reject the manifest.
    const std::string manifest = Manifest(R"([{"name": "M", "state": -1, "conditions": [], "files": []}])");
    const std::string output = (directory / "out.cpp").string();
    // MODULEC_PATH is supplied to the build as a preprocessor definition; 2>&1 sends the tool's
    // error output into the pipe so it can be checked.
    const std::string command = std::string(MODULEC_PATH) + " " + manifest + " -o " + output + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        printed += buffer;
    // pclose returns the command's termination status, which is nonzero when the tool exits with a
    // failure code.
    const int status = pclose(pipe);
    EXPECT_NE(status, 0);
    EXPECT_NE(printed.find(".json: records[0].state: must lie between 0 and"), std::string::npos) << printed;
    EXPECT_FALSE(std::filesystem::exists(output)) << "nothing half-written is left behind";
}

} // namespace
