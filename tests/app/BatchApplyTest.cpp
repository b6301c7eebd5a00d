// dozerid apply over batches, run as a person runs it with every plug-in installed: each
// result is what the apply of that picture alone writes, whichever worker made it; failures,
// stops and resumes; parts of a list.
#include "Fixtures.h"
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using Outcome = CommandOutcome;

// Each string selects one effect by module, set and name, and is appended as the last arguments of
// a command.
const std::string kWarmLight = " --module \"Vireo Palette 2\" --set \"Warm And Cool\" --effect \"Warm Light\"";
const std::string kScreenMedium
    = " --module \"Vireo Final Sharpener 2\" --set \"Screen Output\" --effect \"Screen Medium\"";

// A path as one word of a shell command.
std::string Quoted(const std::string& path)
{
    // Single quotes keep a path with spaces, such as "day 2", as one word of the shell command.
    return "'" + path + "'";
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class BatchApplyTest : public ::testing::Test {
protected:
    std::string Command(const std::string& arguments) const
    {
        // Removing DISPLAY and WAYLAND_DISPLAY and pointing the configuration home into the
        // scratch folder gives each run no display and no settings from outside the test.
        return "env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME=" + scratch.Path("config") + " " + DOZERID_PATH
            + " --plugins " + PLUGINS_DIR + " " + arguments;
    }

    Outcome Dozerid(const std::string& arguments) const { return RunCommand(Command(arguments)); }

    // A picture of its own size at path (under the scratch folder), so that each differs.
    std::string Picture(const std::string& path, int width)
    {
        fs::create_directories(fs::path(scratch.Path(path)).parent_path());
        // The height is two thirds of the width, and the width differs per call, so no two
        // pictures share bytes.
        fixtures::Image image = fixtures::Pattern(width, width * 2 / 3, 3, 8, false);
        image.ppi = 300;
        fixtures::WriteImage(scratch.Path(path), image, false);
        return scratch.Path(path);
    }

    // The bytes that dozerid apply writes for the picture alone.
    fixtures::Bytes AppliedAlone(const std::string& picture, const std::string& effect, const std::string& extension)
    {
        // The counter gives each call its own result file, so a later call in the same test cannot
        // overwrite an earlier result.
        const std::string result = scratch.Path("alone" + std::to_string(alone++) + extension);
        const Outcome run = Dozerid("apply " + Quoted(picture) + " -o " + result + effect);
        EXPECT_EQ(run.status, 0) << run.output;
        return fixtures::ReadFile(result);
    }

    // Every file below folder, relative to it, sorted; hidden ones too.
    std::vector<std::string> FilesBelow(const std::string& folder) const
    {
        std::vector<std::string> files;
        // Recursive iteration also lists hidden names, which the stop test needs in order to see
        // leftover partial files.
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file())
                files.push_back(entry.path().lexically_relative(folder).string());
        }
        // Sorting makes comparisons independent of the order the file system lists entries.
        std::ranges::sort(files);
        return files;
    }

    fixtures::ScratchFolder scratch;
    int alone = 0;
};

TEST_F(BatchApplyTest, AFolderIsAppliedByWorkersAsEachPictureAloneAndFailuresAreSummedUpInListOrder)
{
    const std::vector<std::string> good = {"in/a.png", "in/day 2/c.png", "in/day 2/e.png", "in/f.png"};
    for (std::size_t i = 0; i < good.size(); ++i)
        Picture(good[i], 90 + 12 * static_cast<int>(i));
    // Two files that are no pictures, each in the middle of the list.
    fixtures::WriteFile(scratch.Path("in/b.png"), {'n', 'o'});
    fixtures::WriteFile(scratch.Path("in/day 2/d.jpg"), {'n', 'o'});

    // Status 1 is expected because two of the six files fail, even though every good one is
    // written.
    const Outcome run = Dozerid("apply " + scratch.Path("in") + " -o " + scratch.Path("out") + " --jobs 2" + kWarmLight);
    EXPECT_EQ(run.status, 1) << run.output;
    // All six files count as pictures until they are opened, and the two that are not pictures
    // fail only when read.
    EXPECT_TRUE(Contains(run.output, "dozerid: 6 pictures; 6 to do, 2 at a time\n")) << run.output;
    // Failures are listed in list order, b.png before d.jpg, whichever worker met them first. Only
    // the b.png entry is pinned with its indented reader message.
    const std::string summary = "dozerid: 4 written, 0 skipped (written before), 2 failed\n"
                                "dozerid: failed: "
        + scratch.Path("in/b.png") + "\n  " + scratch.Path("in/b.png") + ": cannot open \"" + scratch.Path("in/b.png")
        + "\": not an image file in a known format\n"
          "dozerid: failed: "
        + scratch.Path("in/day 2/d.jpg") + "\n";
    EXPECT_TRUE(Contains(run.output, summary)) << run.output;
    // No per-step progress line may reach the combined output while workers run side by side.
    EXPECT_FALSE(Contains(run.output, "  step ")) << "a worker's progress is its own\n" << run.output;
    for (const std::string& picture : good)
        EXPECT_TRUE(std::regex_search(run.output,
            std::regex("\\] " + scratch.Path(picture) + " -> " + scratch.Path("out" + picture.substr(2))
                + ": written in [0-9.]+ s \\(")))
            << picture << "\n" << run.output;

    // The output tree mirrors the input without the "in/" prefix, and failed pictures leave no
    // file.
    EXPECT_EQ(FilesBelow(scratch.Path("out")), (std::vector<std::string> {"a.png", "day 2/c.png", "day 2/e.png", "f.png"}));
    for (const std::string& picture : good) {
        EXPECT_TRUE(fixtures::ReadFile(scratch.Path("out" + picture.substr(2)))
            == AppliedAlone(scratch.Path(picture), kWarmLight, ".png"))
            << picture;
    }
}

// Starts dozerid with its output on a pipe; the first line is its process ID.
class RunningDozerid {
public:
    explicit RunningDozerid(const std::string& command)
        : pipe(popen(("echo $$; exec " + command + " 2>&1").c_str(), "r"))
    {
        pid = std::stoi(NextLine());
    }
    ~RunningDozerid()
    {
        if (pipe != nullptr)
            pclose(pipe);
    }

    std::string NextLine()
    {
        char buffer[4096];
        // A line longer than the buffer comes back in pieces. An empty string means the output
        // ended or could not be read.
        if (fgets(buffer, sizeof buffer, pipe) == nullptr)
            return "";
        output += buffer;
        return buffer;
    }

    // Reads to the end; the status as waitpid gives it.
    int Wait()
    {
        // Drains the pipe before pclose, which waits for the process and returns its wait status.
        while (!NextLine().empty()) {
        }
        const int status = pclose(pipe);
        pipe = nullptr;
        return status;
    }

    FILE* pipe;
    int pid = 0;
    std::string output;
};

TEST_F(BatchApplyTest, AStoppedRunLeavesOnlyCompleteResultsAndTheSameCommandDoesWhatIsLeft)
{
    std::vector<std::string> pictures;
    for (int i = 0; i < 6; ++i)
        pictures.push_back(Picture("in/p" + std::to_string(i) + ".png", 600 + 10 * i));
    // What a worker killed while saving leaves, from an earlier run.
    fs::create_directories(scratch.Path("out"));
    // A hidden partial file from an earlier run. The later check that no hidden name is left shows
    // that the run removes it.
    fixtures::WriteFile(scratch.Path("out/.p5.png.partial-0badf00d"), {'x'});
    const std::string command = Command("apply " + scratch.Path("in") + " -o " + scratch.Path("out") + " --jobs 1" + kScreenMedium);

    RunningDozerid first(command);
    // Waits for one complete result before stopping, so at least one picture is written. An empty
    // line means dozerid ended before writing anything.
    for (std::string line = first.NextLine(); !Contains(line, ": written in "); line = first.NextLine())
        ASSERT_FALSE(line.empty()) << first.output;
    // SIGINT is the signal Ctrl-C sends, and dozerid must end as killed by it rather than by
    // exiting.
    kill(first.pid, SIGINT);
    const int status = first.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "it ends as stopped by Ctrl-C\n" << first.output;
    std::smatch counts;
    // Single-digit counts suffice for six pictures. A stopped run reports what was written and
    // what was not done, with none failed or skipped.
    ASSERT_TRUE(std::regex_search(first.output, counts,
        std::regex("dozerid: stopped: ([0-9]) written, 0 skipped \\(written before\\), 0 failed, ([0-9]) not done \\(the "
                   "same command again does what is left\\)\n")))
        << first.output;
    const int written = std::stoi(counts[1]);
    EXPECT_GE(written, 1);
    // With nothing failed or skipped, written and not done must together make all six pictures.
    EXPECT_EQ(written + std::stoi(counts[2]), 6);
    const std::vector<std::string> left = FilesBelow(scratch.Path("out"));
    // The files left equal the written count, so nothing half-written remains and the old partial
    // file is gone as well.
    EXPECT_EQ(left.size(), static_cast<std::size_t>(written)) << "only complete results, nothing half-written";
    for (const std::string& name : left)
        EXPECT_FALSE(name.starts_with(".")) << name;

    // The identical command skips the pictures already written and does only the rest.
    const Outcome second = RunCommand(command);
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_TRUE(Contains(second.output,
        "dozerid: 6 pictures, " + std::to_string(written) + " written before (skipped; --overwrite does them again); "
            + std::to_string(6 - written) + " to do, 1 at a time\n"))
        << second.output;
    EXPECT_TRUE(Contains(second.output,
        "dozerid: " + std::to_string(6 - written) + " written, " + std::to_string(written) + " skipped (written before), 0 failed\n"))
        << second.output;
    EXPECT_EQ(FilesBelow(scratch.Path("out")),
        (std::vector<std::string> {"p0.png", "p1.png", "p2.png", "p3.png", "p4.png", "p5.png"}));
    for (std::size_t i = 0; i < pictures.size(); ++i)
        EXPECT_TRUE(fixtures::ReadFile(scratch.Path("out/p" + std::to_string(i) + ".png"))
            == AppliedAlone(pictures[i], kScreenMedium, ".png"))
            << i;

    // --overwrite redoes all six, here with another effect, and counts none as skipped.
    const Outcome again = Dozerid("apply " + scratch.Path("in") + " -o " + scratch.Path("out") + " --overwrite" + kWarmLight);
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(Contains(again.output, "dozerid: 6 written, 0 skipped (written before), 0 failed\n")) << again.output;
}

TEST_F(BatchApplyTest, PartsOfAListTogetherWriteEveryResultOnce)
{
    // Listed out of order; the parts take every fourth picture of the sorted list.
    std::string list;
    // Sizes 40 to 49 follow the letter, so each picture differs. The list is given out of order,
    // but the parts follow the sorted order.
    for (const char* name : {"j", "c", "a", "h", "e", "b", "g", "d", "f", "i"})
        list += Picture(std::string("in/") + name + ".png", 40 + (name[0] - 'a')) + "\n";
    fixtures::WriteFile(scratch.Path("list.txt"), fixtures::Bytes(list.begin(), list.end()));
    const std::vector<std::vector<std::string>> parts
        = {{"a-warm.png", "e-warm.png", "i-warm.png"}, {"b-warm.png", "f-warm.png", "j-warm.png"},
            {"c-warm.png", "g-warm.png"}, {"d-warm.png", "h-warm.png"}};
    std::vector<std::string> expected;
    for (int part = 1; part <= 4; ++part) {
        // --name {name}-warm.png names each result after its picture, and all four parts write
        // into one output folder.
        const Outcome run = Dozerid("apply --list " + scratch.Path("list.txt") + " -o " + scratch.Path("out")
            + " --name {name}-warm.png --shard " + std::to_string(part) + "/4" + kWarmLight);
        EXPECT_EQ(run.status, 0) << run.output;
        const std::size_t count = parts[part - 1].size();
        EXPECT_TRUE(Contains(run.output,
            "dozerid: part " + std::to_string(part) + "/4: " + std::to_string(count) + " of 10 pictures; "
                + std::to_string(count) + " to do"))
            << run.output;
        expected.insert(expected.end(), parts[part - 1].begin(), parts[part - 1].end());
        // After each part the folder holds exactly the union so far, so no part writes another
        // part's picture or writes one twice.
        std::ranges::sort(expected);
        EXPECT_EQ(FilesBelow(scratch.Path("out")), expected) << "after part " << part;
    }
    EXPECT_TRUE(fixtures::ReadFile(scratch.Path("out/c-warm.png")) == AppliedAlone(scratch.Path("in/c.png"), kWarmLight, ".png"));
}

TEST_F(BatchApplyTest, ARunLikeTheFirstRecordsTheFirstPictureWrittenAndEveryPictureFitsMemoryAlone)
{
    const std::string first = Picture("in/a.png", 100);
    Picture("in/b.png", 110);
    Picture("in/c.png", 120);
    // A budget no picture fits: each runs alone, none waits for ever.
    const Outcome run = Dozerid("apply " + scratch.Path("in") + " -o " + scratch.Path("out") + " --jobs 3 --memory 1"
        + " --record " + scratch.Path("batch.json") + kWarmLight);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "dozerid: 3 written, 0 skipped (written before), 0 failed\n")) << run.output;

    // Applying the first picture alone with --record gives the reference, and the batch's
    // recording must match it byte for byte.
    const Outcome alone = Dozerid("apply " + first + " -o " + scratch.Path("alone.png") + " --record "
        + scratch.Path("alone.json") + kWarmLight);
    ASSERT_EQ(alone.status, 0) << alone.output;
    EXPECT_TRUE(fixtures::ReadFile(scratch.Path("batch.json")) == fixtures::ReadFile(scratch.Path("alone.json")));
    EXPECT_EQ(FilesBelow(scratch.Path("out")), (std::vector<std::string> {"a.png", "b.png", "c.png"}));
}

TEST_F(BatchApplyTest, ARecordingIsReplayedOverAFolderAsOnEachPictureAlone)
{
    const std::string first = Picture("in/a.png", 100);
    const std::string second = Picture("in/sub/b.png", 110);
    const std::string recording = scratch.Path("warm.json");
    ASSERT_EQ(Dozerid("apply " + first + " -o " + scratch.Path("recorded.png") + " --record " + recording + kWarmLight).status, 0);

    // Replaying over a folder must give, for each picture, the same bytes as replaying over that
    // picture alone.
    const Outcome run = Dozerid("replay " + recording + " " + scratch.Path("in") + " -o " + scratch.Path("out") + " --jobs 2");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "dozerid: 2 written, 0 skipped (written before), 0 failed\n")) << run.output;
    for (const auto& [picture, result] : {std::pair {first, "out/a.png"}, std::pair {second, "out/sub/b.png"}}) {
        const Outcome alone = Dozerid("replay " + recording + " " + picture + " -o " + scratch.Path("alone.png"));
        ASSERT_EQ(alone.status, 0) << alone.output;
        EXPECT_TRUE(fixtures::ReadFile(scratch.Path(result)) == fixtures::ReadFile(scratch.Path("alone.png"))) << result;
    }
    // A picture passed where the recording belongs must be refused with status 1 before any output
    // folder is made.
    const Outcome damaged = Dozerid("replay " + scratch.Path("in/a.png") + " " + scratch.Path("in") + " -o " + scratch.Path("none"));
    EXPECT_EQ(damaged.status, 1) << damaged.output;
    EXPECT_FALSE(fs::exists(scratch.Path("none"))) << "refused before any work";
}

TEST_F(BatchApplyTest, BatchesThatCannotWorkAreRefusedBeforeAnyWork)
{
    const std::string picture = Picture("in/a.png", 60);
    Picture("in/sub/a.png", 70);
    const std::string folder = scratch.Path("in");
    // Status 2 marks arguments that are refused, and 1 marks input that cannot be read or holds no
    // pictures.
    const struct {
        std::string arguments;
        int status;
        std::string message;
    } cases[] = {
        {folder + " -o " + scratch.Path("out") + " --jobs 0", 2, "--jobs takes a whole number from 1 to 1024, not \"0\""},
        {folder + " -o " + scratch.Path("out") + " --shard 5/4", 2, "--shard takes I/N, part I of N"},
        {folder + " -o " + scratch.Path("out") + " --memory lots", 2, "--memory takes a size such as 512M"},
        {folder + " -o " + scratch.Path("out") + " --name {stem}.png", 2, "\"{stem}\" is not a placeholder"},
        {folder + " -o " + scratch.Path("out") + " --name {name}.png --jobs 2", 2,
            "in/a.png and " + scratch.Path("in/sub/a.png") + " would both be written to"},
        {folder + " -o " + scratch.Path("out") + " --name ../{name}.png", 2, "must name a file inside the output folder"},
        {folder + " -o " + folder, 2, picture + " would be written over itself"},
        {folder + " -o " + scratch.Path("out") + " --dialog", 2, "--dialog chooses the effect for one picture at a time"},
        {"--list " + scratch.Path("none.txt") + " -o " + scratch.Path("out"), 1, "cannot read the list"},
        {scratch.Path("config") + " -o " + scratch.Path("out"), 1, "no pictures to apply to"},
    };
    // The config folder exists but holds no pictures, which gives the empty-input case.
    fs::create_directories(scratch.Path("config"));
    for (const auto& c : cases) {
        const Outcome run = Dozerid("apply " + c.arguments + kWarmLight);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_TRUE(Contains(run.output, c.message)) << c.arguments << "\n" << run.output;
        // Refusal must come before any work: no output folder, and the input tree unchanged.
        EXPECT_FALSE(fs::exists(scratch.Path("out"))) << c.arguments;
        EXPECT_EQ(FilesBelow(folder), (std::vector<std::string> {"a.png", "sub/a.png"})) << c.arguments;
    }
}

TEST_F(BatchApplyTest, ResultsInsideThePictureFolderAreNeverTakenForPictures)
{
    Picture("in/a.png", 60);
    // Two runs show that the result written into in/web the first time is not taken as a picture
    // the second time.
    for (int run = 0; run < 2; ++run) {
        const Outcome apply = Dozerid("apply " + scratch.Path("in") + " -o " + scratch.Path("in/web") + " --overwrite" + kWarmLight);
        EXPECT_EQ(apply.status, 0) << apply.output;
        EXPECT_TRUE(Contains(apply.output, "dozerid: 1 picture; 1 to do")) << apply.output;
    }
    EXPECT_EQ(FilesBelow(scratch.Path("in")), (std::vector<std::string> {"a.png", "web/a.png"}));
}

} // namespace
