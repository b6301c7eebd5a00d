/*
 * Runs a batch in which each picture is applied by its own worker process. A worker runs this same
 * executable with the command line stripped of batch options and pointed at one picture and its
 * result. RunBatch first checks every option. PlanResults then expands the operands, names every
 * result, refuses clashes and keeps this shard's share. BatchRun starts workers in list order as
 * the WorkScheduler allows, waits on their error pipes and the stop-signal pipe, and records each
 * outcome. Results that already exist are skipped unless --overwrite is given, so a stopped run
 * can simply be started again.
 */
#include "ParallelApply.h"

#include "BatchProgress.h"
#include "EngineRequest.h"
#include "ImageFile.h"
#include "InputList.h"
#include "MachineResources.h"
#include "OutputNames.h"
#include "PictureSize.h"
#include "RecordedActions.h"
#include "Session.h"
#include "Shard.h"
#include "StopSignals.h"
#include "StoppedWrites.h"
#include "WorkScheduler.h"
#include "WorkerProcess.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <poll.h>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The options that shape the batch; every other option goes to each worker as it was given.
const std::set<std::string> kBatchValues = {"-o", "--jobs", "--shard", "--list", "--name", "--memory", "--record"};
const std::set<std::string> kBatchFlags = {"--overwrite"};
// The upper bound JobsOption accepts for --jobs.
constexpr int kMostJobs = 1024;
constexpr int kRedrawMilliseconds = 1000;

int JobsOption(const CommandLine& line)
{
    const std::string text = line.Value("--jobs");
    // Without --jobs, one worker per usable core.
    if (text.empty())
        return UsableCores();
    std::size_t used = 0;
    int jobs = 0;
    try {
        jobs = std::stoi(text, &used);
    } catch (const std::exception&) {
    }
    // used must cover the whole text, so input such as "4x" is refused rather than read as 4.
    if (used != text.size() || jobs < 1 || jobs > kMostJobs)
        throw UsageError("--jobs takes a whole number from 1 to " + std::to_string(kMostJobs) + ", not \"" + text + "\"");
    return jobs;
}

bool SamePath(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    // equivalent fails when either path does not exist, as with a result not yet written, so the
    // lexical comparison covers that case.
    return fs::equivalent(a, b, error) || fs::absolute(a).lexically_normal() == fs::absolute(b).lexically_normal();
}

// A result is complete when it is there: results are written aside and renamed into place.
// An empty file is no picture and is done again.
bool Complete(const std::string& target)
{
    std::error_code error;
    // The error check catches a file_size failure, which returns a value that must not be trusted.
    return fs::is_regular_file(target, error) && fs::file_size(target, error) > 0 && !error;
}

// The operands that name pictures and folders: a replay's first operand is its recording.
std::vector<std::string> PictureOperands(const CommandLine& line)
{
    const std::size_t recording = line.command == "replay" && !line.operands.empty() ? 1 : 0;
    return {line.operands.begin() + static_cast<std::ptrdiff_t>(recording), line.operands.end()};
}

// A path the worker's command line reads as an operand, even when it starts with "-".
std::string AsOperand(const std::string& path)
{
    // Example: "-a.png" becomes "./-a.png", which names the same file but cannot be taken for an
    // option.
    return path.starts_with("-") ? "./" + path : path;
}

std::vector<std::string> WorkerArguments(
    const CommandLine& line, const std::string& input, const std::string& target, const std::string& record)
{
    std::vector<std::string> arguments {line.command};
    for (const auto& [option, value] : line.values) {
        // Options outside the batch sets keep their values; flags are filtered the same way below.
        if (!kBatchValues.contains(option))
            arguments.insert(arguments.end(), {option, value});
    }
    for (const std::string& flag : line.flags) {
        if (!kBatchFlags.contains(flag))
            arguments.push_back(flag);
    }
    // The run's --record was filtered out above; each worker gets its own recording file instead,
    // so no worker writes the run's recording path.
    if (!record.empty())
        arguments.insert(arguments.end(), {"--record", record});
    // -o is this picture's own result, never the batch's output folder.
    arguments.insert(arguments.end(), {"-o", AsOperand(target)});
    if (line.command == "replay")
        arguments.push_back(AsOperand(line.operands[0]));
    arguments.push_back(AsOperand(input));
    return arguments;
}

struct Plan {
    std::vector<InputPicture> pictures; // this run's part of the list
    // targets[i] is the result path of pictures[i].
    std::vector<std::string> targets;
    std::size_t listed = 0; // pictures in the whole list
};

// The whole list's results, checked before any work: no two pictures written to one file, no
// result over its own picture (unless --overwrite), no recording over a picture or a result.
Plan PlanResults(const CommandLine& line, const std::string& output)
{
    const std::string list = line.Value("--list");
    const std::vector<std::string> operands = PictureOperands(line);
    // The output is passed as leaveOut so that results of an earlier run inside an input folder
    // are not taken as pictures.
    std::vector<InputPicture> pictures = ExpandInputs(operands, list, output);
    if (pictures.empty())
        throw std::runtime_error("no pictures to apply to: the folders and lists given hold no .png, .jpg, .jpeg, "
                                 ".tif, .tiff or .webp files");
    const bool namedPattern = !line.Value("--name").empty();
    // Only one operand that is not a folder, with no --list or --name and an -o that is not a
    // folder, writes straight to -o. Anything that may stand for several pictures writes under -o
    // through the pattern.
    const bool folderOutput = namedPattern || !list.empty() || operands.size() != 1 || fs::is_directory(operands[0])
        || fs::is_directory(output);
    const NamePattern pattern(namedPattern ? line.Value("--name") : kDefaultNamePattern);
    const bool layers = line.Flag("--layers");

    std::vector<std::string> targets;
    for (const InputPicture& picture : pictures) {
        fs::path target = folderOutput ? fs::path(pattern.Target(picture, output, layers)) : fs::path(output);
        // A single result named by -o still gets ".ora" with --layers, just as Target does for
        // folder results.
        if (!folderOutput && layers)
            target.replace_extension(".ora");
        targets.push_back(target.string());
    }
    // Checked on the whole list before sharding, so every shard of one list refuses the same
    // clash.
    CheckDistinctTargets(pictures, targets);
    const std::string record = line.Value("--record");
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!line.Flag("--overwrite") && SamePath(pictures[i].path, targets[i]))
            throw UsageError(pictures[i].path + " would be written over itself; choose another output, or give "
                                                "--overwrite to replace the pictures themselves");
        if (!record.empty() && SamePath(record, pictures[i].path))
            throw UsageError("--record " + record + " would overwrite the picture " + pictures[i].path);
        if (!record.empty() && SamePath(record, targets[i]))
            throw UsageError("--record " + record + " would overwrite the result " + targets[i]);
    }

    Plan plan;
    plan.listed = pictures.size();
    // Without --shard, "1/1" is parsed. The selection comes after the checks, so all shards share
    // the same list and checks.
    const Shard shard = Shard::Parse(line.Value("--shard", "1/1"));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (shard.Holds(i)) {
            plan.pictures.push_back(std::move(pictures[i]));
            plan.targets.push_back(std::move(targets[i]));
        }
    }
    return plan;
}

// The results' folders made and each result checked as a save target, before any work.
void PrepareTargets(const std::vector<std::string>& targets)
{
    for (const std::string& target : targets) {
        const fs::path folder = fs::path(target).parent_path();
        std::error_code error;
        // A result in the current directory has an empty parent and needs no folder.
        if (!folder.empty())
            fs::create_directories(folder, error);
        if (error)
            throw platform::FileError("save into", folder.string(), error.message());
        platform::CheckSaveTarget(target);
    }
}

std::string SignalText(int signal)
{
    const char* name = strsignal(signal);
    // Example: "signal 9" followed by the system's name for it in parentheses when strsignal gives
    // one.
    return "signal " + std::to_string(signal) + (name != nullptr ? std::string(" (") + name + ")" : "");
}

// One picture at work.
struct Job {
    std::size_t index; // in the plan
    std::unique_ptr<WorkerProcess> worker;
    // The picture's pixel count from PicturePixels, reported back to the scheduler when the worker
    // ends.
    uint64_t pixels;
    // What the scheduler reserved for this worker; Finish hands it back.
    uint64_t need;
    Clock::time_point start;
    // This worker's recording file; empty without --record.
    std::string record;
};

class BatchRun {
public:
    // results gets one entry per planned picture, indexed like plan.pictures. The member plan is
    // used there, since the parameter has been moved from by then; this relies on plan being
    // declared before results.
    BatchRun(const CommandLine& line, Plan plan)
        : line(line)
        , plan(std::move(plan))
        , results(this->plan.pictures.size())
        , program(fs::read_symlink("/proc/self/exe").string())
    {
    }

    int Run()
    {
        std::vector<std::size_t> toDo;
        for (std::size_t i = 0; i < plan.pictures.size(); ++i) {
            // A non-empty result is taken as complete; with --overwrite every picture is done
            // again.
            if (!line.Flag("--overwrite") && Complete(plan.targets[i]))
                results[i].outcome = PictureOutcome::Skipped;
            else
                toDo.push_back(i);
        }
        std::vector<std::string> toWrite;
        for (const std::size_t i : toDo)
            toWrite.push_back(plan.targets[i]);
        // Only results that will be written are prepared; skipped ones are left alone.
        PrepareTargets(toWrite);
        RemoveStoppedWrites(toWrite);
        if (!line.Value("--record").empty())
            recordFolder = MakeRecordFolder();

        // No more workers than pictures to do, and at least 1 even with nothing to do. Example:
        // --jobs 8 with 3 to do gives 3.
        const int jobs = std::min<int>(JobsOption(line), static_cast<int>(std::max<std::size_t>(toDo.size(), 1)));
        const std::string memory = line.Value("--memory");
        // The memory budget is --memory when given, or else what the machine has available now.
        WorkScheduler scheduler(jobs, memory.empty() ? AvailableMemory() : ParseMemorySize("--memory", memory));
        Introduce(toDo.size(), jobs);

        const bool terminal = isatty(STDOUT_FILENO) != 0;
        BatchProgress progress(plan.pictures.size(), plan.pictures.size() - toDo.size(), terminal);
        StopSignals signals;
        std::size_t next = 0;
        uint64_t nextPixels = 0;
        bool nextMeasured = false;
        while (true) {
            // Starts pictures in list order while the scheduler allows; once a stop signal has
            // arrived, nothing new starts.
            while (stopSignal == 0 && next < toDo.size()) {
                if (!nextMeasured)
                    nextPixels = PicturePixels(plan.pictures[toDo[next]].path);
                nextMeasured = true;
                const uint64_t need = scheduler.Need(nextPixels);
                // When the next picture does not fit, the ones after it wait too, so pictures
                // start in list order.
                if (!scheduler.MayStart(need))
                    break;
                Start(toDo[next], nextPixels, need);
                scheduler.Started(need);
                progress.Started();
                ++next;
                nextMeasured = false;
            }
            if (running.empty())
                break;
            progress.Redraw();
            // Returns after at most a second, so progress is redrawn and waiting pictures are
            // retried.
            WaitForEvents(signals, scheduler, progress);
        }
        progress.Close();
        WriteRecording();
        PrintSummary(Inputs(), results, stopSignal != 0);
        const bool failed = std::ranges::any_of(
            results, [](const PictureResult& result) { return result.outcome == PictureOutcome::Failed; });
        // Exits with 1 only if some picture failed; skipped and not-done pictures do not count as
        // failures.
        return failed ? 1 : 0;
    }

    // The signal that stopped the run, or 0.
    int StopSignal() const { return stopSignal; }

    // Removes the workers' recordings folder, also when Run threw part way.
    ~BatchRun()
    {
        if (!recordFolder.empty()) {
            std::error_code ignored;
            fs::remove_all(recordFolder, ignored);
        }
    }

private:
    void Introduce(std::size_t toDo, int jobs) const
    {
        std::cout << "dozerid: ";
        const std::string shard = line.Value("--shard");
        if (!shard.empty())
            std::cout << "part " << shard << ": " << plan.pictures.size() << " of " << plan.listed << " pictures";
        else
            std::cout << plan.pictures.size() << " picture" << (plan.pictures.size() == 1 ? "" : "s");
        if (toDo < plan.pictures.size())
            std::cout << ", " << plan.pictures.size() - toDo << " written before (skipped; --overwrite does them again)";
        std::cout << "; " << toDo << " to do";
        if (toDo > 0)
            std::cout << ", " << jobs << " at a time";
        std::cout << std::endl;
    }

    static std::string MakeRecordFolder()
    {
        std::string folder = (fs::temp_directory_path() / "dozerid-records-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why the string's own buffer is passed.
        if (mkdtemp(folder.data()) == nullptr)
            throw std::runtime_error("cannot make a folder for the workers' recordings in " + fs::temp_directory_path().string());
        return folder;
    }

    void Start(std::size_t index, uint64_t pixels, uint64_t need)
    {
        Job job {index, nullptr, pixels, need, Clock::now(), ""};
        if (!recordFolder.empty())
            job.record = (fs::path(recordFolder) / (std::to_string(index) + ".json")).string();
        job.worker = std::make_unique<WorkerProcess>(
            program, WorkerArguments(line, plan.pictures[index].path, plan.targets[index], job.record));
        running.push_back(std::move(job));
    }

    void WaitForEvents(StopSignals& signals, WorkScheduler& scheduler, BatchProgress& progress)
    {
        // waits[0] is the signal pipe and waits[i + 1] belongs to running[i]; the backward loop
        // below relies on this alignment.
        std::vector<pollfd> waits {{signals.Pipe(), POLLIN, 0}};
        for (const Job& job : running)
            waits.push_back({job.worker->ErrorPipe(), POLLIN, 0});
        // On a timeout or an error, the caller redraws and tries to start more work.
        if (poll(waits.data(), waits.size(), kRedrawMilliseconds) <= 0)
            return;
        if (waits[0].revents != 0) {
            // Every pending signal is taken. Example: a second Ctrl-C, even in the same round,
            // sends SIGKILL.
            while (const int signal = signals.Take()) {
                // The first asks the workers to stop; another one ends them at once.
                for (const Job& job : running)
                    job.worker->Send(stopSignal == 0 ? SIGTERM : SIGKILL);
                if (stopSignal == 0)
                    stopSignal = signal;
            }
        }
        // Going backwards keeps the indexes not yet visited valid in both running and waits while
        // entries are erased.
        for (std::size_t i = running.size(); i-- > 0;) {
            // A false return from ReadMessages is taken as the worker's end.
            if (waits[i + 1].revents != 0 && !running[i].worker->ReadMessages()) {
                Finish(running[i], scheduler, progress);
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }

    void Finish(Job& job, WorkScheduler& scheduler, BatchProgress& progress)
    {
        const WorkerEnd end = job.worker->Wait();
        // Hands back the reservation and reports the measured peak so the scheduler can adjust its
        // estimate.
        scheduler.Finished(job.need, job.pixels, end.peakBytes);
        PictureResult& result = results[job.index];
        const std::string& target = plan.targets[job.index];
        result.messages = job.worker->Messages();
        if (end.exitStatus == 0) {
            result.outcome = PictureOutcome::Written;
            KeepRecording(job);
        } else {
            // Any partly written result of this picture is removed.
            RemoveStoppedWrites({target});
            // A worker ended by the stop the run itself sent is not done, not failed; a worker
            // that failed on its own during a stop still counts as failed.
            if (stopSignal != 0 && (end.signal == SIGTERM || end.signal == SIGKILL)) {
                result.outcome = PictureOutcome::NotDone;
                result.messages.clear();
                // Returns before progress.Finished, so a stopped picture is not reported.
                return;
            }
            result.outcome = PictureOutcome::Failed;
            // A signal the run did not send, or one sent when no stop was asked for, is explained
            // in the picture's messages.
            if (end.signal != 0)
                result.messages += "dozerid: " + plan.pictures[job.index].path + ": its worker was ended by "
                    + SignalText(end.signal)
                    + (end.signal == SIGKILL ? ", perhaps by the system for want of memory" : "")
                    + " (nothing written)\n";
        }
        progress.Finished(plan.pictures[job.index].path, target, result,
            std::chrono::duration<double>(Clock::now() - job.start).count());
    }

    // The run's recording is that of the first picture in the list that was written.
    void KeepRecording(const Job& job)
    {
        if (job.record.empty() || !fs::exists(job.record))
            return;
        // The lowest index wins. Workers finish out of order, so an earlier picture's recording
        // replaces a later one's, and the later file is deleted.
        if (recorded.empty() || job.index < recordedIndex) {
            std::error_code ignored;
            if (!recorded.empty())
                fs::remove(recorded, ignored);
            recorded = job.record;
            recordedIndex = job.index;
        } else {
            std::error_code ignored;
            fs::remove(job.record, ignored);
        }
    }

    void WriteRecording() const
    {
        if (!recorded.empty())
            platform::WriteRecordedActions(line.Value("--record"), platform::ReadRecordedActions(recorded));
    }

    std::vector<std::string> Inputs() const
    {
        std::vector<std::string> inputs;
        for (const InputPicture& picture : plan.pictures)
            inputs.push_back(picture.path);
        return inputs;
    }

    const CommandLine& line;
    Plan plan;
    std::vector<PictureResult> results;
    std::string program;
    std::vector<Job> running;
    // Set by the first stop signal; nonzero also means later signals send SIGKILL.
    int stopSignal = 0;
    std::string recordFolder;
    // The recording kept so far, at recordedIndex in the plan.
    std::string recorded;
    std::size_t recordedIndex = 0;
};

} // namespace

bool IsBatchRun(const CommandLine& line)
{
    static const char* const kBatchOptions[] = {"--jobs", "--shard", "--list", "--name", "--memory"};
    // --overwrite, any batch value, a folder operand, or more than one picture operand makes a
    // batch; --record alone does not.
    bool batchOptions = line.Flag("--overwrite");
    for (const char* option : kBatchOptions)
        batchOptions = batchOptions || !line.Value(option).empty();
    const std::vector<std::string> operands = PictureOperands(line);
    const bool folders = std::ranges::any_of(operands, [](const std::string& operand) { return fs::is_directory(operand); });
    // --dialog never runs as a batch, and it refuses anything that would make one.
    if (line.dialog) {
        if (batchOptions || folders)
            throw UsageError("--dialog chooses the effect for one picture at a time; it does not go with folders, "
                             "--jobs, --shard, --list, --name, --overwrite or --memory");
        return false;
    }
    return batchOptions || folders || operands.size() > 1;
}

int RunBatch(const CommandLine& line)
{
    const std::string output = line.Value("-o");
    if (output.empty())
        throw UsageError("apply needs -o OUT: a file for one image, a folder for several");
    const bool replay = line.command == "replay";
    if (PictureOperands(line).empty() && line.Value("--list").empty())
        throw UsageError(line.command + " needs " + (replay ? "a recording and " : "")
            + "at least one image, folder or --list");
    // What does not fit together or cannot be read is refused before the pictures are looked for.
    if (replay)
        platform::ReadRecordedActions(line.operands[0]);
    else
        ApplyRequest(line);
    JobsOption(line);
    SaveOptionsFor(line);
    Shard::Parse(line.Value("--shard", "1/1"));
    if (!line.Value("--memory").empty())
        ParseMemorySize("--memory", line.Value("--memory"));
    int status = 0;
    int stopSignal = 0;
    {
        BatchRun run(line, PlanResults(line, output));
        status = run.Run();
        stopSignal = run.StopSignal();
    }
    if (stopSignal != 0)
        EndBySignal(stopSignal);
    return status;
}
