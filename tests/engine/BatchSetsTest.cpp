/*
 * Tests of batch set files: each entry is written as one tab-separated line and read back, lines
 * that cannot be read fully are skipped or read in part, and an out-of-range value refuses the
 * whole set. Every test gets a fresh folder and points XDG_CONFIG_HOME at it before any batch
 * call, so GetBatchPath resolves inside it. The destructor removes the folder. Set names are
 * checked before any file is touched, and BatchSets lists and deletes the files it finds there.
 */
#include "batch/BatchSets.h"
#include "PlatformFixture.h"
#include "TestFolder.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class BatchSetsTest : public PlatformFixture {
protected:
    // The variable is overwritten (last argument 1) before the test body runs, so the batch folder
    // is created under this test's folder.
    BatchSetsTest()
    {
        folder = FreshTestFolder("dozerid-batch");
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~BatchSetsTest() override { fs::remove_all(folder); }

    // GetBatchPath ends with "/", so the name and ".vrs" append directly.
    std::string SetFileText(const std::string& name) { return FileText(GetBatchPath() + name + ".vrs"); }

    void WriteText(const std::string& name, const std::string& text)
    {
        // Binary mode keeps a written "\r\n" as it is, for the CR LF case.
        std::ofstream(GetBatchPath() + name + ".vrs", std::ios::binary) << text;
    }

    fs::path folder;
};

// Only the pixel width and resample are set; the other resize fields keep their defaults.
VireoResize PixelWidth(int32_t pixels)
{
    VireoResize resize;
    resize.widthPixels = pixels;
    resize.resample = true;
    return resize;
}

TEST_F(BatchSetsTest, TheFolderIsInTheUserConfiguration)
{
    // The path carries a trailing "/", and the folder exists as soon as the path is asked for.
    EXPECT_EQ(GetBatchPath(), (folder / "Norvane Dozerid Batch Sets").string() + "/");
    EXPECT_TRUE(fs::is_directory(folder / "Norvane Dozerid Batch Sets"));
}

TEST_F(BatchSetsTest, WritesTheLinesOfItsFormat)
{
    BatchSet set;
    // The arguments are module, set, effect, an optional resize and a mask mode; a null resize and
    // mask 0 write only the three names.
    set.items.Add(new BatchItem("Vireo Palette 2", "Warm", "Gentle", nullptr, 0));
    const VireoResize width = PixelWidth(1200);
    set.items.Add(new BatchItem("Vireo Final Sharpener 2", "Inkjet", "Glossy", &width, 0));
    set.items.Add(new BatchItem("Vireo Studio Sharpener 2", "Creative", "Light", nullptr, 2));
    ASSERT_TRUE(set.Write("My Set"));
    EXPECT_TRUE(fs::exists(folder / "Norvane Dozerid Batch Sets" / "My Set.vrs"));
    // A resize adds an annotation, five numbers and y or n for resample. A mask mode without a
    // resize still writes an annotation, five zeros and n, then the mode as an eleventh field.
    EXPECT_EQ(SetFileText("My Set"),
        "Vireo Palette 2\tWarm\tGentle\n"
        "Vireo Final Sharpener 2\tInkjet\tGlossy\t(W=1200)\t1200\t0\t0\t0\t0\ty\n"
        "Vireo Studio Sharpener 2\tCreative\tLight\t(Hide)\t0\t0\t0\t0\t0\tn\t2\n");

    BatchSet back;
    ASSERT_TRUE(back.Read("My Set"));
    ASSERT_EQ(back.items.Count(), 3);
    EXPECT_EQ(back.items[0]->effectName, "Gentle");
    EXPECT_EQ(back.items[0]->resize, nullptr);
    ASSERT_NE(back.items[1]->resize, nullptr);
    EXPECT_EQ(back.items[1]->resize->widthPixels, 1200);
    EXPECT_TRUE(back.items[1]->resize->resample);
    // An all-zero resize read back stays null, even though its fields were written out.
    EXPECT_EQ(back.items[2]->resize, nullptr) << "the mask alone gives no resize step";
    EXPECT_EQ(back.items[2]->maskMode, 2);
}

TEST_F(BatchSetsTest, ReadsWhatItCanAndStopsAtABlankLine)
{
    // Each line exercises one reading rule, and the comments give what it should produce.
    WriteText("Odd",
        "A\tB\n" // two fields: ignored
        "A\tB\tC\tD\n" // four fields: the names only
        "M\t\tS\t\tE\t(x)\t12.5\t300\t0\t0\t0\tn\r\n" // runs of tabs, a fraction, CR LF
        "\n"
        "After\tThe\tBlank\n");
    BatchSet set;
    // The two-field line is dropped and the four-field line keeps only its names. Runs of tabs
    // count as one separator, so "S" is the set. Reading stops at the blank line, so "After" is
    // never read.
    ASSERT_TRUE(set.Read("Odd"));
    ASSERT_EQ(set.items.Count(), 2);
    EXPECT_EQ(set.items[0]->effectName, "C");
    EXPECT_EQ(set.items[0]->resize, nullptr);
    EXPECT_EQ(set.items[1]->setName, "S");
    ASSERT_NE(set.items[1]->resize, nullptr);
    EXPECT_EQ(set.items[1]->resize->widthPixels, 0) << "12.5 is not a whole number";
    EXPECT_EQ(set.items[1]->resize->heightPixels, 300);
    // A set with no file fails to read.
    EXPECT_FALSE(set.Read("Missing"));
}

TEST_F(BatchSetsTest, ALineWithValuesNoEntryCanHaveRefusesTheSet)
{
    const char* good = "M\tS\tE\t(W=1200)\t1200\t0\t0\t0\t0\ty\n";
    const struct {
        const char* line;
        const char* problem;
    } cases[] = {
        {"M\tS\tE\t(x)\t0\t0\t0\t0\t0\tn\t3\n", "line 2: the mask mode 3 is not 1 (show) or 2 (hide)"},
        {"M\tS\tE\t(x)\t0\t0\t0\t0\t0\tn\t-1\n", "line 2: the mask mode -1 is not 1 (show) or 2 (hide)"},
        {"M\tS\tE\t(x)\t-5\t0\t0\t0\t0\ty\n", "line 2: a width of -5 pixels is outside 1 to 30000"},
        {"M\tS\tE\t(x)\t0\t40000\t0\t0\t0\ty\n", "line 2: a height of 40000 pixels is outside 1 to 30000"},
        {"M\tS\tE\t(x)\t0\t0\t-576\t0\t300\tn\n",
            "line 2: a width of -576 points is no size a picture can have"},
        {"M\tS\tE\t(x)\t0\t0\t576\t0\t40000\tn\n", "line 2: a resolution of 40000 ppi is outside 1 to 30000"},
        {"M\tS\tE\t(x)\t0\t0\t9000\t0\t300\tn\n",
            "line 2: a width of 9000 points is no size a picture can have"},
    };
    // Each case rewrites the same file, so only that case's bad line is present.
    for (const auto& c : cases) {
        WriteText("Bad", std::string(good) + c.line);
        BatchSet set;
        std::string problem;
        EXPECT_FALSE(set.Read("Bad", &problem)) << c.line;
        EXPECT_EQ(problem, c.problem);
        // A refused set leaves no partial entries behind.
        EXPECT_EQ(set.items.Count(), 0) << "a refused set adds no entry";
    }
    // The largest values an entry can have are read.
    WriteText("Largest", "M\tS\tE\t(x)\t30000\t1\t7200\t1\t300\ty\t2\n");
    BatchSet set;
    ASSERT_TRUE(set.Read("Largest"));
    EXPECT_EQ(set.items[0]->maskMode, 2);
}

TEST_F(BatchSetsTest, DisplayStringsFollowTheRulerUnits)
{
    // 576 points at 72 per inch is 8 in; the resolution 300 and mask mode 1 ("Show") are appended
    // to the annotation.
    VireoResize points;
    points.width = 576;
    points.resolution = 300;
    const BatchItem inches("M", "S", "E", &points, 1);
    host.application.rulerUnits = "rulerInches";
    EXPECT_EQ(inches.GetDisplayString(72), "M\nS\nE\t(W=8 in res=300)(Show)");

    VireoResize width72;
    width72.width = 72;
    const BatchItem item("M", "S", "E", &width72, 0);
    // 72 points is 1 in, which is 2.54 cm, 25.4 mm or 6 picas. It gives 240 pixels at the 240
    // passed in, and percent falls back to inches.
    const std::pair<const char*, const char*> cases[] = {
        {"rulerCm", "(W=2.54 cm)"},
        {"rulerMm", "(W=25.4 mm)"},
        {"rulerPoints", "(W=72 pt)"},
        {"rulerPicas", "(W=6 p)"},
        {"rulerPixels", "(W=240)"},
        {"rulerPercent", "(W=1 in)"},
    };
    for (const auto& [units, annotation] : cases) {
        host.application.rulerUnits = units;
        EXPECT_EQ(item.GetDisplayString(240), std::string("M\nS\nE\t") + annotation) << units;
    }
    // With no resize there is no tab and no annotation, only the three names.
    EXPECT_EQ(BatchItem("M", "S", "E", nullptr, 0).GetDisplayString(72), "M\nS\nE");
}

TEST_F(BatchSetsTest, EnumeratesAndDeletes)
{
    BatchSet set;
    set.items.Add(new BatchItem("M", "S", "E", nullptr, 0));
    ASSERT_TRUE(set.Write("First"));
    ASSERT_TRUE(set.Write("Second"));
    // A file without the .vrs extension is not listed.
    std::ofstream(GetBatchPath() + "notes.txt") << "not a batch set";
    std::set<std::string> names;
    {
        // Scoped so that the enumeration below starts over with a new object; an empty name ends
        // the listing, and the order is not checked.
        BatchSets sets;
        for (std::string name = sets.GetNextBatchSet(); !name.empty(); name = sets.GetNextBatchSet())
            names.insert(name);
    }
    EXPECT_EQ(names, (std::set<std::string> {"First", "Second"}));

    BatchSets sets;
    EXPECT_TRUE(sets.DeleteBatchSet("First"));
    // Deleting a set that is gone returns false.
    EXPECT_FALSE(sets.DeleteBatchSet("First"));
    EXPECT_EQ(sets.GetNextBatchSet(), "Second");
    EXPECT_EQ(sets.GetNextBatchSet(), "");
}

TEST_F(BatchSetsTest, NamesThatLeaveTheFolderAreRefused)
{
    BatchSet set;
    set.items.Add(new BatchItem("M", "S", "E", nullptr, 0));
    // Each name must get a problem text and be refused by both Write and Read.
    for (const std::string name : {"../escape", "a/b", "..", ""}) {
        EXPECT_FALSE(BatchSetNameProblem(name).empty()) << name;
        EXPECT_FALSE(set.Write(name)) << name;
        EXPECT_FALSE(set.Read(name)) << name;
    }
    // Nothing may be written outside the batch folder.
    EXPECT_FALSE(fs::exists(folder / "escape.vrs"));
    EXPECT_TRUE(BatchSetNameProblem("Output .. for print").empty()) << "dots inside a name are fine";
}

} // namespace
