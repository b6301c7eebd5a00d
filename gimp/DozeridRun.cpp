/*
 * Runs one Dozerid procedure on a GIMP layer: RunDozerid checks the layer, then Run hands the
 * layer's pixels and facts to the dozerid engine for an effect, a repeat or a replay, and imports
 * the OpenRaster result. The run mode decides whether a dialog, the last values or the request's
 * own fields supply the choice. A run's files live in one TemporaryFolder that is removed as the
 * Run ends. Failures travel as exceptions, which RunDozerid turns into a PDB status and message.
 */
#include "DozeridRun.h"

#include "EngineInput.h"
#include "LastRun.h"
#include "LayerReader.h"
#include "OpenRasterResult.h"
#include "RecordingChooser.h"
#include "ResultImport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace gimpplugin {
namespace {

namespace fs = std::filesystem;

// A failure whose message is the whole story for the user.
struct RunFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The run ended by the user before anything changed.
struct RunCancelled { };

// A folder of its own for the files of one run, removed with them.
class TemporaryFolder {
public:
    // g_dir_make_tmp replaces XXXXXX with a unique suffix and creates the folder; on failure it
    // sets error, whose message becomes the user's reason.
    TemporaryFolder()
    {
        GError* error = nullptr;
        gchar* made = g_dir_make_tmp("dozerid-gimp-XXXXXX", &error);
        if (made == nullptr) {
            const std::string reason = error->message;
            g_error_free(error);
            throw RunFailure("no temporary folder for the layer: " + reason);
        }
        path = made;
        g_free(made);
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string File(const char* name) const { return (path / name).string(); }

private:
    fs::path path;
};

// The dozerid program is installed beside the plug-in, in bin/.
std::string EngineProgram()
{
    // /proc/self/exe resolves to the running plug-in binary, so the engine is found beside the
    // plug-in wherever it was installed; this lookup works on Linux only.
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "bin" / "dozerid";
    if (!g_file_test(program.c_str(), G_FILE_TEST_IS_EXECUTABLE))
        throw RunFailure("the Dozerid engine is missing (" + program.string()
            + "); install the plug-in again with scripts/install-gimp.sh");
    return program.string();
}

void CheckLayer(gint32 image, gint32 drawable)
{
    if (gimp_image_base_type(image) == GIMP_INDEXED)
        throw RunFailure("Dozerid works on RGB and grayscale images; convert this indexed image with "
                         "Image > Mode first");
    if (!gimp_item_is_layer(drawable))
        throw RunFailure("Dozerid works on a layer; choose a layer (not a channel or a layer mask) in the "
                         "Layers dialog");
    if (gimp_item_is_group(drawable))
        throw RunFailure("Dozerid works on a layer, not on a layer group; choose one of the group's layers");
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush())
        throw RunFailure("cannot write " + path);
}

// The menu label without its mnemonic and ellipsis: "Intake Sharpener".
std::string Title(const Procedure& procedure)
{
    // Stops at the first dot and drops underscores, so "_Intake Sharpener..." becomes "Intake
    // Sharpener"; a label with a dot mid-text is cut at that dot.
    std::string title;
    for (const char* c = procedure.menuLabel; *c != '\0' && *c != '.'; ++c) {
        if (*c != '_')
            title += *c;
    }
    return title;
}

// Members are built in declaration order, so folder exists before files asks it for paths;
// EngineProgram may throw before any file is written.
class Run {
public:
    explicit Run(const RunRequest& request)
        : request(request)
        , files {EngineProgram(), folder.File("layer.png"), folder.File("result.ora"),
              folder.File("recording.json")}
    {
        gchar* name = gimp_item_get_name(request.drawable);
        layerName = name != nullptr ? name : "";
        g_free(name);
    }

    void Execute()
    {
        gimp_progress_init(("Dozerid: " + Title(request.procedure)).c_str());
        // The recording is chosen before the layer is handed over: a cancelled chooser costs nothing.
        const std::vector<std::string> arguments = IsReplay(request.procedure) ? ReplayRun() : EffectRun();
        const EngineOutcome outcome = Engine(arguments);
        if (!outcome.exited || outcome.status != 0) {
            // showsDialog is set only for interactive effect runs, and only then is a failed exit
            // first checked for the user cancelling.
            if (showsDialog && CancelledByUser(outcome))
                throw RunCancelled();
            throw RunFailure(FailureMessage(outcome, files));
        }
        gimp_progress_set_text("Dozerid: adding the layers");
        ImportResult(
            ReadOpenRaster(files.result), {request.image, request.drawable, facts.resolution, pixels});
        // Remember runs only after the import succeeded, so a failed import leaves the last values
        // as they were.
        Remember();
        gimp_progress_end();
    }

private:
    // The pixels and facts are kept as members because ImportResult needs them again after the
    // engine has finished.
    void HandOver()
    {
        pixels = ReadLayerPixels(request.drawable, HandoverDepth(request.image));
        facts = ReadImageFacts(request.image);
        WriteEngineInput(pixels, facts, files.input);
    }

    // Runs dozerid; the progress names each step of its run as it begins and, over several
    // steps, fills the bar by the steps done (it pulses while there is nothing to count).
    EngineOutcome Engine(const std::vector<std::string>& arguments)
    {
        // counting is shared by both callbacks: once a step line announces more than one step, the
        // idle callback stops pulsing.
        bool counting = false;
        return RunEngine(
            arguments,
            [&] {
                if (!counting)
                    gimp_progress_pulse();
            },
            [&](const std::string& line) {
                const std::optional<RunStep> step = ParseStepLine(line);
                if (!step)
                    return;
                gimp_progress_set_text(("Dozerid: " + step->what + " (step " + std::to_string(step->number)
                    + " of " + std::to_string(step->total) + ")")
                                           .c_str());
                counting = step->total > 1;
                if (counting)
                    gimp_progress_update(double(step->number - 1) / step->total);
            });
    }

    std::vector<std::string> ReplayRun()
    {
        recordingFile = request.recordingFile;
        // A non-interactive run takes the request's file as given. A repeat with last values
        // reuses the last file without asking; any other run opens the chooser preset to it.
        if (request.mode != GIMP_RUN_NONINTERACTIVE) {
            const std::optional<std::string> last = LastRecordingFile(request.procedure);
            const std::optional<std::string> chosen
                = request.mode == GIMP_RUN_WITH_LAST_VALS && last ? last : ChooseRecording(last);
            if (!chosen)
                throw RunCancelled();
            recordingFile = *chosen;
        }
        if (recordingFile.empty())
            throw RunFailure("give the recording to replay (a file written by dozerid apply --record)");
        HandOver();
        return ReplayArguments(files, recordingFile);
    }

    std::vector<std::string> EffectRun()
    {
        HandOver();
        const std::optional<std::string> last
            = request.mode == GIMP_RUN_NONINTERACTIVE ? std::nullopt : LastRecording(request.procedure);
        // Repeating writes the stored recording text to last.json and replays it, so the effect
        // and its settings come back without the dialog.
        if (request.mode == GIMP_RUN_WITH_LAST_VALS && last) {
            const std::string repeated = folder.File("last.json");
            WriteText(repeated, *last);
            return ReplayArguments(files, repeated);
        }
        if (request.mode == GIMP_RUN_NONINTERACTIVE) {
            if (request.effect.set.empty() || request.effect.effect.empty())
                throw RunFailure("give the set and the effect to apply (dozerid list shows them)");
            return ApplyArguments(files, request.effect, false);
        }
        showsDialog = true;
        return ApplyArguments(files, Preselection(last), true);
    }

    // The effect the dialog opens on: the one the procedure's last run started with when it is
    // of the procedure's module and the image offers it, else the module's first.
    EffectChoice Preselection(const std::optional<std::string>& lastRecording)
    {
        // The dialog's choices come from a separate listing run of the engine, which must succeed
        // before the effect run starts.
        const EngineOutcome listing = Engine(ListArguments(files));
        if (!listing.exited || listing.status != 0)
            throw RunFailure(FailureMessage(listing, files));
        const std::vector<EffectChoice> offered = ParseEffectListing(listing.output);
        const std::optional<EffectChoice> last
            = lastRecording ? FirstRecordedEffect(*lastRecording) : std::nullopt;
        if (last && last->module == request.procedure.module
            && std::find(offered.begin(), offered.end(), *last) != offered.end())
            return *last;
        for (const EffectChoice& effect : offered) {
            if (effect.module == request.procedure.module)
                return effect;
        }
        throw RunFailure(std::string(request.procedure.module) + " offers no effect for the layer \""
            + layerName + "\" of this image");
    }

    void Remember()
    {
        // Only interactive runs update the last values; repeats and scripted calls leave them
        // untouched.
        if (request.mode != GIMP_RUN_INTERACTIVE)
            return;
        // A replay remembers its file path. An effect run remembers the recording's text, because
        // its file is removed with the temporary folder.
        if (IsReplay(request.procedure))
            KeepLastRecordingFile(request.procedure, recordingFile);
        else
            KeepLastRecording(request.procedure, ReadText(files.recording));
    }

    const RunRequest& request;
    TemporaryFolder folder;
    EngineFiles files;
    std::string layerName;
    LayerPixels pixels;
    ImageFacts facts;
    std::string recordingFile;
    bool showsDialog = false;
};

} // namespace

// CheckLayer runs before Run is built, so a refused layer costs no temporary folder and no engine
// lookup.
RunOutcome RunDozerid(const RunRequest& request)
{
    RunOutcome outcome;
    try {
        CheckLayer(request.image, request.drawable);
        Run run(request);
        run.Execute();
        if (request.mode == GIMP_RUN_INTERACTIVE)
            gimp_displays_flush();
    } catch (const RunCancelled&) {
        outcome.status = GIMP_PDB_CANCEL;
    } catch (const std::exception& failure) {
        outcome.status = GIMP_PDB_EXECUTION_ERROR;
        outcome.message = failure.what();
    }
    return outcome;
}

} // namespace gimpplugin
