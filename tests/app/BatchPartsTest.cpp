// The parts of a batch apply that decide without running anything: the picture list, result
// names, shards, memory sizes, the scheduler and the names of files left by killed writers.
#include "CommandLine.h"
#include "InputList.h"
#include "MachineResources.h"
#include "OutputNames.h"
#include "ReplaceFile.h"
#include "Shard.h"
#include "StoppedWrites.h"
#include "TestFolder.h"
#include "WorkScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Creates missing parent folders first so nested names can be made, then writes one byte so the
// file exists.
void Touch(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// Renders each picture as its root-relative path plus its folder in braces, so expectations do not
// depend on where the test folder lies.
std::vector<std::string> Paths(const std::vector<InputPicture>& pictures, const fs::path& root)
{
    std::vector<std::string> paths;
    for (const InputPicture& picture : pictures)
        paths.push_back(fs::path(picture.path).lexically_relative(root).string() + " in {" + picture.folder + "}");
    return paths;
}

TEST(InputListTest, FoldersListsAndPicturesExpandToOneSortedList)
{
    const fs::path root = FreshTestFolder("input-list");
    // Besides pictures the tree holds a text file, a hidden file, a file in a hidden folder and an
    // old result in the output folder passed below; none of these is expected in the result.
    for (const char* name : {"shoot/b.JPG", "shoot/a.png", "shoot/day 2/c.tiff", "shoot/notes.txt", "shoot/.hidden.png",
             "shoot/.cache/d.png", "shoot/out/old.png", "single.webp", "listed/e.jpeg", "listed/f.tif"})
        Touch(root / name);
    // The list uses a CR LF line end and a blank line; its folder expands like a given one, and
    // its missing picture is still kept.
    std::ofstream(root / "list.txt") << (root / "listed").string() << "\r\n\n" << (root / "missing.png").string() << "\n";

    const std::vector<InputPicture> pictures = ExpandInputs(
        {(root / "single.webp").string(), (root / "shoot").string()}, (root / "list.txt").string(), root / "shoot/out");
    // One list sorted by path; only pictures below a given folder carry their sub-folder, here
    // "day 2", while files directly in a given or listed folder get an empty one.
    const std::vector<std::string> expected = {"listed/e.jpeg in {}", "listed/f.tif in {}", "missing.png in {}",
        "shoot/a.png in {}", "shoot/b.JPG in {}", "shoot/day 2/c.tiff in {day 2}", "single.webp in {}"};
    EXPECT_EQ(Paths(pictures, root), expected);

    EXPECT_THROW(ExpandInputs({}, (root / "no-list.txt").string(), ""), std::runtime_error);
}

TEST(NamePatternTest, ResultsAreNamedUnderTheOutputFolder)
{
    const InputPicture nested {"photos/2023/june/beach.JPG", "2023/june"};
    const InputPicture top {"beach.png", ""};
    const struct {
        const char* pattern;
        const InputPicture& picture;
        bool layers;
        const char* target;
    } cases[] = {
        {kDefaultNamePattern, nested, false, "out/2023/june/beach.JPG"},
        {kDefaultNamePattern, top, false, "out/beach.png"},
        {kDefaultNamePattern, nested, true, "out/2023/june/beach.ora"},
        {"{dir}/{name}-web.jpg", nested, false, "out/2023/june/beach-web.jpg"},
        {"{name}.{ext}.png", nested, false, "out/beach.JPG.png"},
        {"web/{dir}/{name}.tif", top, false, "out/web/beach.tif"},
    };
    // {name} is the stem, {ext} the extension without its dot, layers swaps the default extension
    // for .ora, and an empty {dir} leaves no empty path part, as out/web/beach.tif shows.
    for (const auto& c : cases)
        EXPECT_EQ(NamePattern(c.pattern).Target(c.picture, "out", c.layers), c.target) << c.pattern;

    // Refused when built: an unknown placeholder, an absolute path, a climb out with .., and an
    // empty pattern.
    for (const char* refused : {"{folder}/{name}.png", "/tmp/{name}.png", "../{name}.png", "{dir}/../../{name}.png", ""})
        EXPECT_THROW(NamePattern {refused}, UsageError) << refused;
    // A valid pattern can still escape when naming, because "...png" has the stem "..".
    EXPECT_THROW(NamePattern("{name}/x.png").Target({"x/...png", ""}, "out", false), UsageError)
        << "a picture named \"..\" leaves the folder";
}

TEST(NamePatternTest, TwoPicturesForOneResultAreRefusedNamingBoth)
{
    const std::vector<InputPicture> pictures = {{"a/pic.png", ""}, {"b/other.png", ""}, {"b/pic.png", ""}};
    try {
        // The first and third targets differ only by "./" yet are one file; the message names both
        // pictures and the target as spelled last.
        CheckDistinctTargets(pictures, {"out/pic.png", "out/other.png", "out/./pic.png"});
        FAIL() << "not refused";
    } catch (const UsageError& error) {
        EXPECT_NE(std::string(error.what()).find("a/pic.png and b/pic.png would both be written to out/./pic.png"),
            std::string::npos)
            << error.what();
    }
    EXPECT_NO_THROW(CheckDistinctTargets(pictures, {"out/a/pic.png", "out/other.png", "out/b/pic.png"}));
}

TEST(ShardTest, PartsTakeEveryNthPictureAndTogetherTheWholeList)
{
    // Ten pictures in four parts: positions 0, 4, 8 / 1, 5, 9 / 2, 6 / 3, 7.
    const std::vector<std::vector<std::size_t>> expected = {{0, 4, 8}, {1, 5, 9}, {2, 6}, {3, 7}};
    for (int part = 1; part <= 4; ++part) {
        // Part K of N, counted from 1, holds the positions whose remainder by N is K - 1.
        const Shard shard = Shard::Parse(std::to_string(part) + "/4");
        std::vector<std::size_t> held;
        for (std::size_t position = 0; position < 10; ++position) {
            if (shard.Holds(position))
                held.push_back(position);
        }
        EXPECT_EQ(held, expected[part - 1]) << part;
    }
    for (const char* refused : {"0/4", "5/4", "1/0", "4", "1/4x", "a/b", "-1/4", "1/-4", "/4", "1/"})
        EXPECT_THROW(Shard::Parse(refused), UsageError) << refused;
}

TEST(MachineResourcesTest, MemorySizesInPowersOf1024)
{
    const struct {
        const char* text;
        uint64_t bytes;
    } sizes[] = {{"2000000", 2000000}, {"512M", 512ull << 20}, {"4g", 4ull << 30}, {"1.5G", 3ull << 29},
        {"1T", 1ull << 40}, {"8K", 8192}};
    // A bare number is bytes; K, M, G and T in either case are powers of 1024, and 1.5G is 1.5 x
    // 2^30 = 3 x 2^29.
    for (const auto& size : sizes)
        EXPECT_EQ(ParseMemorySize("--memory", size.text), size.bytes) << size.text;
    for (const char* refused : {"", "G", "4GB", "-1G", "0", "nanG", "4 G", "1e30"})
        EXPECT_THROW(ParseMemorySize("--memory", refused), UsageError) << refused;
    EXPECT_GE(UsableCores(), 1);
    EXPECT_GT(AvailableMemory(), 0u);
}

TEST(WorkSchedulerTest, PicturesStartWhileSlotsAndMemoryLast)
{
    constexpr uint64_t kMiB = 1ull << 20;
    // A picture may start only when one of the two slots is free and its need fits beside the
    // needs already started within 1000 MiB.
    WorkScheduler scheduler(2, 1000 * kMiB);
    const uint64_t small = scheduler.Need(1'000'000);
    // 64 MiB for the worker and 80 bytes a pixel before anything is measured.
    EXPECT_EQ(small, 64 * kMiB + 80'000'000);
    EXPECT_TRUE(scheduler.MayStart(small));
    scheduler.Started(small);
    // Need(12,000,000) is 64 MiB + 960,000,000 bytes, about 979.5 MiB.
    EXPECT_FALSE(scheduler.MayStart(scheduler.Need(12'000'000))) << "980 MiB does not fit beside 140 MiB in 1000 MiB";
    EXPECT_TRUE(scheduler.MayStart(small));
    scheduler.Started(small);
    EXPECT_FALSE(scheduler.MayStart(small)) << "both slots taken";

    // A picture of 4 megapixels that peaked at 64 MiB + 200 MB: 50 bytes a pixel from now on.
    scheduler.Finished(small, 4'000'000, 64 * kMiB + 200'000'000);
    // The peak above the 64 MiB worker share, 200,000,000 bytes over 4,000,000 pixels, gives 50
    // bytes a pixel.
    EXPECT_EQ(scheduler.Need(2'000'000), 64 * kMiB + 100'000'000);
    // Small pictures teach nothing.
    scheduler.Finished(small, 500'000, 64 * kMiB + 200'000'000);
    EXPECT_EQ(scheduler.Running(), 0);
    EXPECT_EQ(scheduler.Need(2'000'000), 64 * kMiB + 100'000'000);
    // Larger needs are learnt, smaller ones never lower the estimate again.
    scheduler.Started(0);
    // Started(0) reserves no memory; the pair only feeds a measurement, and 120,000,000 bytes over
    // 2,000,000 pixels raise the rate to 60.
    scheduler.Finished(0, 2'000'000, 64 * kMiB + 120'000'000);
    scheduler.Started(0);
    scheduler.Finished(0, 2'000'000, 64 * kMiB + 20'000'000);
    // The later 10 bytes a pixel is ignored, so 1,000,000 pixels need 60,000,000 bytes beyond the
    // worker share.
    EXPECT_EQ(scheduler.Need(1'000'000), 64 * kMiB + 60'000'000);

    // More than the whole budget: it waits until nothing runs, then runs alone.
    const uint64_t huge = scheduler.Need(100'000'000);
    // At 60 bytes a pixel, huge needs about 6,000,000,000 bytes, more than the whole budget.
    scheduler.Started(small);
    EXPECT_FALSE(scheduler.MayStart(huge));
    scheduler.Finished(small, 0, 0);
    EXPECT_TRUE(scheduler.MayStart(huge));
    scheduler.Started(huge);
    EXPECT_FALSE(scheduler.MayStart(small)) << "nothing fits beside it";
}

TEST(StoppedWritesTest, OnlyTheTemporaryFilesOfTheTargetsAreRemoved)
{
    // A temporary name is a dot, the target's name, ".partial-" and exactly eight hex digits;
    // anything else maps to the empty string.
    EXPECT_EQ(platform::ReplacedName(".pic.png.partial-0123abcd"), "pic.png");
    for (const char* other : {"pic.png", ".pic.png.partial-0123abc", ".pic.png.partial-0123abcg", "pic.png.partial-0123abcd",
             "..partial-0123abcd", ".partial-0123abcd"})
        EXPECT_EQ(platform::ReplacedName(other), "") << other;

    const fs::path root = FreshTestFolder("stopped-writes");
    // Names that must survive: the target itself, the temporary of a target not passed in, a name
    // without the leading dot, and a suffix too short.
    const char* const kept[] = {"a.png", ".b.png.partial-0000ffff", "c.png.partial-12345678", ".a.png.partial-1234"};
    for (const char* name : kept)
        Touch(root / name);
    Touch(root / ".a.png.partial-89abcdef");
    Touch(root / "sub/.a.png.partial-00000001");
    // Only a.png and sub/a.png are targets, so only their temporaries in their own folders are
    // removed.
    RemoveStoppedWrites({(root / "a.png").string(), (root / "sub/a.png").string()});
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        left.push_back(entry.path().lexically_relative(root).string());
    // Directory iteration order is unspecified, hence the sort; the emptied sub folder itself
    // stays.
    std::ranges::sort(left);
    EXPECT_EQ(left, (std::vector<std::string> {".a.png.partial-1234", ".b.png.partial-0000ffff", "a.png",
                        "c.png.partial-12345678", "sub"}));
}

} // namespace
