/*
 * Tests the action-file reader and ActionModule. Each test builds a plain image, stores it with
 * the action-file seed through ParsePlainImage, and checks the ActionFile it parses to. The cases
 * cover header, set and step fields, the rule for dropping a name's suffix, rejection of the whole
 * image on any fault, and negative counts. They also cover copying state bits with SetState,
 * merging files of one name, and handing over ownership. Most images come from the StoredImage
 * helpers, so a change to the stored layout means changes there and in the literal byte vectors
 * here.
 */
#include "ActionModel.h"
#include "Scrambler.h"
#include "StoredImage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

// The file header 00 00 00 10, 00 00 00 02 00 41 00 00, 01, 00 00 00 00 spelt out.
const Bytes kEmptyFileA = {0, 0, 0, 0x10, 0, 0, 0, 2, 0, 0x41, 0, 0, 1, 0, 0, 0, 0};

// The header announces no sets, so this pins the header fields alone. ASSERT stops the test before
// it reads fields of a file that failed to parse.
TEST(ActionFileTest, ParsesTheHeaderBytes)
{
    ActionFile file;
    ASSERT_TRUE(ParsePlainImage(file, kEmptyFileA));
    EXPECT_EQ(file.name, "A");
    EXPECT_TRUE(file.expanded);
    EXPECT_EQ(file.sets.Count(), 0);
}

TEST(ActionFileTest, ParsesASetAndAStepFromTheirBytes)
{
    Bytes plain = kEmptyFileA;
    // The set count is the last field FileHeader writes, so changing the image's final byte
    // announces the set that is appended next.
    plain[16] = 1; // one set
    const Bytes set = {0, 3, 0, 1, 0xFF, 0xFF, 0, 0, 0, 2, 0, 0x42, 0, 0, 0, 0, 0, 0, 1};
    const Bytes step = {0, 1, 1, 7, 'T', 'E', 'X', 'T', 0, 0, 0, 1, 0x61, 0, 0, 0, 0, 0, 0, 0, 0};
    // The step has to come straight after its set, because a set's header announces the steps that
    // are then read as part of that set.
    plain.insert(plain.end(), set.begin(), set.end());
    plain.insert(plain.end(), step.begin(), step.end());

    ActionFile file;
    ASSERT_TRUE(ParsePlainImage(file, plain));
    ASSERT_EQ(file.sets.Count(), 1);
    // The field checks below use the set and step records above, and the expected values come only
    // from the assertions.
    const ActionSet* b = file.sets[0];
    EXPECT_EQ(b->name, "B");
    EXPECT_EQ(b->index, 3);
    EXPECT_FALSE(b->shiftKey);
    EXPECT_TRUE(b->commandKey);
    EXPECT_EQ(b->colorIndex, -1);
    EXPECT_FALSE(b->expanded);
    ASSERT_EQ(b->steps.Count(), 1);
    const Action* a = b->steps[0];
    EXPECT_FALSE(a->expanded);
    EXPECT_TRUE(a->enabled);
    EXPECT_TRUE(a->withDialog);
    EXPECT_EQ(a->dialogOptions, 7);
    EXPECT_EQ(a->eventName, "a");
    EXPECT_EQ(a->displayName, "");
    // A step whose bytes carry no descriptor data leaves descriptor null rather than holding an
    // empty descriptor.
    EXPECT_EQ(a->descriptor, nullptr);
}

TEST(ActionFileTest, DropsOnlyAWholeActionFileSuffix)
{
    // The cases show the rule. A trailing .atn is dropped in any letter case, but only when
    // something comes before it, and only as a whole suffix, so ".atnx" and "-atn" stay as stored.
    const std::pair<const char*, const char*> cases[] = {
        {"Capture.atn", "Capture"},
        {"Capture.ATN", "Capture"},
        {"Capture.AtN", "Capture"},
        {".atn", ".atn"},
        {"x.atn", "x"},
        {"Capture.atnx", "Capture.atnx"},
        {"Capture-atn", "Capture-atn"},
    };
    for (const auto& [stored, listed] : cases) {
        ActionFile file;
        // With zero sets each image parses to a bare file, so only the name differs between cases.
        ASSERT_TRUE(ParsePlainImage(file, FileHeader(stored, 0).Bytes()));
        EXPECT_EQ(file.name, listed) << "stored as " << stored;
    }
}

// Each image is broken in one way; none may yield a file.
TEST(ActionFileTest, RejectsTheWholeFileOnAnyFault)
{
    // Builds a two-set file whose second set holds one step that ends at the given marker. A fault
    // reached after a good set must still fail the whole parse rather than keep the first set.
    auto oneStep = [](const std::string& event, int32_t marker) {
        ImageWriter image = FileHeader("Broken", 2);
        AddSetHeader(image, "Good", 0); // a set that parsed before the fault
        AddSetHeader(image, "Bad", 1);
        AddStepHeader(image, event, marker);
        return image;
    };
    struct Case {
        const char* fault;
        Bytes plain;
    };
    std::vector<Case> cases;
    // FileHeader defaults to version 16, which the other tests parse. One version below it and one
    // above it must both fail.
    cases.push_back({"version 15", FileHeader("Old", 0, 15).Bytes()});
    cases.push_back({"version 17", FileHeader("New", 0, 17).Bytes()});
    // Marker -1, followed by a descriptor, parses in ParseStepDescriptor, while 1 and -2 must fail
    // here.
    cases.push_back({"descriptor marker 1", oneStep("gaussianBlur", 1).Bytes()});
    cases.push_back({"descriptor marker -2", oneStep("gaussianBlur", -2).Bytes()});
    {
        ImageWriter image = FileHeader("Broken", 1);
        AddSetHeader(image, "Bad", 1);
        // The event is written with the "long" tag and an integer where AddStepHeader writes
        // "TEXT" and strings, and this form must fail.
        image.Byte(0).Byte(1).Byte(0).Byte(0).ID("long").Int(0x4D6B2020).Int(0);
        cases.push_back({"four-character event form", image.Bytes()});
    }
    {
        Bytes plain = oneStep("gaussianBlur", 0).Bytes();
        // Cutting six bytes removes the four-byte marker and the end of the second event string,
        // so the reader runs out of data in the middle of a record.
        plain.resize(plain.size() - 6);
        cases.push_back({"image ends inside a step", plain});
    }
    {
        ImageWriter image = FileHeader("Broken", 1);
        // These bytes stand where a set header is expected, with -3 where AddSetHeader writes its
        // name's count.
        image.Short(0).Byte(0).Byte(0).Short(0).Int(-3);
        cases.push_back({"negative unicode count", image.Bytes()});
    }
    {
        ImageWriter image = FileHeader("Broken", 1);
        AddSetHeader(image, "Bad", 1);
        image.Byte(0).Byte(1).Byte(0).Byte(0).ID("TEXT").Int(-1);
        cases.push_back({"negative string length", image.Bytes()});
    }
    {
        ImageWriter image = FileHeader("Broken", 1);
        AddSetHeader(image, "Bad", 1);
        // The announced length is far beyond the four bytes that follow, so the reader must fail
        // instead of reading past the image.
        image.Byte(0).Byte(1).Byte(0).Byte(0).ID("TEXT").Int(0x7FFFFFF0).ID("abcd");
        cases.push_back({"string length beyond the data", image.Bytes()});
    }
    for (const Case& c : cases) {
        ActionFile file;
        // Each case starts from a fresh file, so a failure in one cannot hide behind a file filled
        // in by another.
        EXPECT_FALSE(ParsePlainImage(file, c.plain)) << c.fault;
    }
}

TEST(ActionFileTest, RejectsAnImageStoredWithAnotherSeed)
{
    // Stored with a seed other than the one ParsePlainImage uses. Parse takes the stored bytes
    // directly and must fail.
    const Bytes stored = StoreBlock(kEmptyFileA, 0x00);
    ActionFile file;
    EXPECT_FALSE(file.Parse(stored.data()));
}

TEST(ActionFileTest, NegativeCountsReadNoRecords)
{
    // Negative set and step counts read as no records and the parse succeeds, unlike the negative
    // lengths that fail above.
    ImageWriter image = FileHeader("Counts", -4);
    ActionFile file;
    ASSERT_TRUE(ParsePlainImage(file, image.Bytes()));
    EXPECT_EQ(file.sets.Count(), 0);

    ImageWriter withSet = FileHeader("Counts", 1);
    AddSetHeader(withSet, "Empty", -1);
    ActionFile second;
    ASSERT_TRUE(ParsePlainImage(second, withSet.Bytes()));
    EXPECT_EQ(second.sets[0]->steps.Count(), 0);
}

TEST(ActionFileTest, SetStateCopiesTheStateBitsToEverySet)
{
    struct Case {
        int state;
        bool previewable, previewableZoomed;
        int resampleType;
        bool needsBackground, initializeFirst;
    };
    // The cases fix which state bits feed each flag. The last one sets every bit outside those
    // tested and expects the same flags as state 0.
    const Case cases[] = {
        {0x000, false, false, 0, true, false}, {0x100, false, false, 0, false, false},
        {0x180, false, false, 2, false, false}, {0x1C0, false, false, 3, false, false},
        {0x140, false, false, 1, false, false}, {0x133, true, true, 0, false, false},
        {0x130, false, true, 0, false, false}, {0x202, true, false, 0, true, true},
        {~0x3E2, false, false, 0, true, false}, // every other bit is ignored
    };
    ImageWriter image = FileHeader("States", 2);
    AddSetHeader(image, "One", 0);
    AddSetHeader(image, "Two", 0);
    for (const Case& c : cases) {
        // A fresh file per case keeps flags set by an earlier SetState from leaking into the next
        // check.
        ActionFile file;
        ASSERT_TRUE(ParsePlainImage(file, image.Bytes()));
        file.SetState(c.state);
        for (const ActionSet* set : file.sets) {
            EXPECT_EQ(set->previewable, c.previewable) << std::hex << c.state;
            EXPECT_EQ(set->previewableZoomed, c.previewableZoomed) << std::hex << c.state;
            EXPECT_EQ(set->resampleType, c.resampleType) << std::hex << c.state;
            EXPECT_EQ(set->needsBackground, c.needsBackground) << std::hex << c.state;
            EXPECT_EQ(set->initializeFirst, c.initializeFirst) << std::hex << c.state;
        }
    }
}

// Uses EXPECT_TRUE because gtest's ASSERT macros only work in functions that return void, so a
// failed parse still returns the file.
std::unique_ptr<ActionFile> ParsedFile(const std::string& name, const std::vector<std::string>& sets)
{
    ImageWriter image = FileHeader(name, static_cast<int32_t>(sets.size()));
    for (const std::string& set : sets)
        AddSetHeader(image, set, 0);
    auto file = std::make_unique<ActionFile>();
    EXPECT_TRUE(ParsePlainImage(*file, image.Bytes()));
    return file;
}

TEST(ActionModuleTest, MergesFilesOfTheSameNameInArrivalOrder)
{
    ActionModule module(30, "Vireo Intake Sharpener 2", "Guide.html", "https://example.org");
    auto first = ParsedFile("Capture.atn", {"Narrow", "Medium"});
    first->SetState(0x100);
    auto second = ParsedFile("Capture", {"Wide"});
    second->SetState(0x1C0);
    // AddActionFile takes each raw pointer. A file whose name matches one already held has its
    // sets moved into that file and is not listed itself.
    module.AddActionFile(first.release());
    module.AddActionFile(ParsedFile("Scans", {"35mm"}).release());
    module.AddActionFile(second.release()); // merged and deleted; the sanitizer build checks no leak
    module.AddActionFile(ParsedFile("capture", {"Other case"}).release());

    // Three files remain because "Capture" merged into "Capture.atn". That file lists as "Capture"
    // once its suffix is dropped, so the two names match.
    ASSERT_EQ(module.files.Count(), 3);
    const ActionFile* capture = module.files[0];
    EXPECT_EQ(capture->name, "Capture");
    ASSERT_EQ(capture->sets.Count(), 3);
    EXPECT_EQ(capture->sets[0]->name, "Narrow");
    EXPECT_EQ(capture->sets[2]->name, "Wide");
    EXPECT_EQ(capture->sets[0]->resampleType, 0) << "merged sets keep their own state";
    EXPECT_EQ(capture->sets[2]->resampleType, 3);
    EXPECT_EQ(module.files[1]->name, "Scans");
    EXPECT_EQ(module.files[2]->name, "capture") << "names compare case-sensitively";
}

TEST(ActionModuleTest, CopyActionSetsHandsOverOwnership)
{
    auto target = ParsedFile("Target", {"A"});
    auto source = ParsedFile("Source", {"B", "C"});
    // CopyActionSets returns the number of sets moved and clears the source's owns flag, so
    // destroying the source leaves the sets to the target.
    EXPECT_EQ(target->CopyActionSets(source.get()), 2);
    EXPECT_FALSE(source->sets.owns);
    source.reset(); // must not delete B and C
    ASSERT_EQ(target->sets.Count(), 3);
    EXPECT_EQ(target->sets[2]->name, "C");
}

} // namespace
