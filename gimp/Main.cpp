// dozerid-gimp: the Dozerid effects in GIMP 2.10. GIMP runs this program as a plug-in; it talks
// to GIMP through libgimp and runs the engine (the dozerid program, with its own dialog) as a
// child process, so that GIMP's toolkit and the engine's never share a process.
#include "DozeridRun.h"
#include "Procedures.h"

#include <libgimp/gimp.h>

#include <iterator>
#include <string>

namespace {

using namespace gimpplugin;

constexpr const char* kAuthor = "Norvane";
constexpr const char* kCopyright = "Copyright 2026 Norvane";
constexpr const char* kDate = "2026";
// GIMP's image-type pattern for RGB and grayscale images, each with or without alpha; indexed
// images do not enable the entries.
constexpr const char* kImageTypes = "RGB*, GRAY*";

// Effect procedures take run mode, image, drawable and three strings, and Run reads the strings at
// indexes 3 to 5.
const GimpParamDef kEffectArguments[] = {
    {GIMP_PDB_INT32, const_cast<gchar*>("run-mode"),
        const_cast<gchar*>("The run mode { RUN-INTERACTIVE (0), RUN-NONINTERACTIVE (1), RUN-WITH-LAST-VALS (2) }")},
    {GIMP_PDB_IMAGE, const_cast<gchar*>("image"), const_cast<gchar*>("The image")},
    {GIMP_PDB_DRAWABLE, const_cast<gchar*>("drawable"), const_cast<gchar*>("The layer the effect works on")},
    {GIMP_PDB_STRING, const_cast<gchar*>("module"),
        const_cast<gchar*>("The module; empty for the procedure's own (dozerid list shows the modules)")},
    {GIMP_PDB_STRING, const_cast<gchar*>("set"), const_cast<gchar*>("The set of effects")},
    {GIMP_PDB_STRING, const_cast<gchar*>("effect"), const_cast<gchar*>("The effect")},
};

// Replay shares the run-mode and image definitions and takes a single string, the recording path,
// at index 3.
const GimpParamDef kReplayArguments[] = {
    kEffectArguments[0],
    kEffectArguments[1],
    {GIMP_PDB_DRAWABLE, const_cast<gchar*>("drawable"), const_cast<gchar*>("The layer the recording plays on")},
    {GIMP_PDB_STRING, const_cast<gchar*>("recording"),
        const_cast<gchar*>("The recording: a file written by dozerid apply --record")},
};

const char* const kEffectHelp
    = "Opens the Dozerid dialog on the active layer (with its live preview and batches) and adds the result "
      "as new layers above it, in one undo step; with a selection the new layers are masked to it. Run "
      "non-interactively (Script-Fu, gimp-console -b) it applies the effect named by module, set and effect "
      "without a dialog.";
const char* const kReplayHelp
    = "Plays a recording made with dozerid apply --record on the active layer and adds the result as new "
      "layers above it, in one undo step.";

void Query()
{
    // The submenu first, so that the entries find it with its mnemonic.
    gimp_plugin_menu_branch_register("<Image>/Filters", kMenuBranchLabel);
    for (const Procedure& procedure : Procedures()) {
        const bool replay = IsReplay(procedure);
        // Each procedure gets the help text and argument table of its kind and declares no return
        // values.
        gimp_install_procedure(procedure.name, procedure.blurb, replay ? kReplayHelp : kEffectHelp, kAuthor,
            kCopyright, kDate, procedure.menuLabel, kImageTypes, GIMP_PLUGIN,
            replay ? std::size(kReplayArguments) : std::size(kEffectArguments), 0,
            replay ? kReplayArguments : kEffectArguments, nullptr);
        gimp_plugin_menu_register(procedure.name, kMenuPath);
    }
}

// An index past the arguments given and a null string both read as empty, so interactive calls may
// leave the strings out.
const char* StringArgument(const GimpParam* params, gint count, int index)
{
    return index < count && params[index].data.d_string != nullptr ? params[index].data.d_string : "";
}

void Run(const gchar* name, gint count, const GimpParam* params, gint* returnCount, GimpParam** returnValues)
{
    // Return values must outlive this call: GIMP reads them after it. A failure's message
    // travels as the second value.
    static GimpParam values[2];
    static std::string message;
    *returnValues = values;
    *returnCount = 1;
    values[0].type = GIMP_PDB_STATUS;

    const Procedure* procedure = FindProcedure(name);
    // The exact argument count is required only for non-interactive runs; the other modes need
    // only run mode, image and drawable.
    const gint expected = procedure != nullptr && IsReplay(*procedure) ? std::size(kReplayArguments)
                                                                       : std::size(kEffectArguments);
    // With no arguments at all, the mode counts as non-interactive, and the count check then
    // rejects the call.
    const auto mode = count > 0 ? static_cast<GimpRunMode>(params[0].data.d_int32) : GIMP_RUN_NONINTERACTIVE;
    if (procedure == nullptr || count < 3 || (mode == GIMP_RUN_NONINTERACTIVE && count != expected)) {
        values[0].data.d_status = GIMP_PDB_CALLING_ERROR;
        return;
    }

    // GEGL is initialised here, before any drawable buffer is read during the run.
    gegl_init(nullptr, nullptr);
    RunRequest request {*procedure, mode, params[1].data.d_image, params[2].data.d_drawable, {}, {}};
    if (IsReplay(*procedure)) {
        request.recordingFile = StringArgument(params, count, 3);
    } else {
        const std::string module = StringArgument(params, count, 3);
        // An empty module string selects the procedure's own module, while set and effect are
        // passed on as given, even when empty.
        request.effect = {module.empty() ? procedure->module : module, StringArgument(params, count, 4),
            StringArgument(params, count, 5)};
    }
    const RunOutcome outcome = RunDozerid(request);

    values[0].data.d_status = outcome.status;
    if (!outcome.message.empty()) {
        // The message is copied into the static string so that the pointer handed to GIMP stays
        // valid after Run returns.
        message = outcome.message;
        *returnCount = 2;
        values[1].type = GIMP_PDB_STRING;
        values[1].data.d_string = message.data();
    }
}

// No init or quit callbacks are given; GIMP calls Query to register the procedures and Run for
// each call.
const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, Query, Run};

} // namespace

// libgimp's macro that defines main and hands PLUG_IN_INFO to gimp_main.
MAIN()
