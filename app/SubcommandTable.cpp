/*
 * Keeps every subcommand in one table, kSubcommands, which both dispatch and help read.
 * RunSubcommand finds the command by exact name. With no command, or with --help, it prints help;
 * otherwise it calls the entry's run function. HelpText gives either a command's usage followed by
 * the options common to every command, or the program's table with each command's synopsis and
 * summary in one column. help has no usage of its own, so it and unknown names fall back to the
 * program's help.
 */
#include "SubcommandTable.h"

#include "EchoedText.h"
#include "Subcommands.h"

#include <algorithm>
#include <iostream>
#include <string>

namespace {

// Declared ahead because the table names it before it is defined.
int RunHelp(const CommandLine& line);

struct Subcommand {
    const char* name;
    int (*run)(const CommandLine& line);
    const char* operands; // as the program's help shows them after the name
    const char* summary; // what it does, in the program's help
    const char* usage; // its own help, before the options of every command; none for help
};

// The program's help lists commands in this order. FindSubcommand returns the first entry with a
// matching name.
const Subcommand kSubcommands[] = {
    {"plugins", RunPlugins, "", "list the plug-ins",
        "usage: dozerid plugins\n\n"
        "Lists the plug-ins found, with those that were refused or could not be loaded, and why.\n"},
    {"info", RunInfo, "IMAGE", "show an image's facts",
        "usage: dozerid info IMAGE\n\n"
        "Shows the facts of IMAGE as the plug-ins read them: mode, depth, size, resolution, colour profile, "
        "EXIF, layers and channels.\n"},
    {"play", RunPlay, "EVENT IMAGE -o OUT", "play one event on an image and save the result",
        "usage: dozerid play EVENT IMAGE -o OUT [--params FILE.json] [--dialog] [--record ACTION.json]\n"
        "                    [--tiff-compression C]\n\n"
        "Opens IMAGE, plays EVENT (a plug-in's event, a string identifier or a four-character code)\n"
        "with the parameters of FILE.json, and saves the image to OUT (\".ora\" keeps the layers).\n"
        "  --dialog            let the played plug-in show its dialog\n"
        "  --record FILE       write what was played to FILE, for dozerid replay\n"
        "  --tiff-compression fast|smallest|compatible   as for dozerid apply\n"},
    {"replay", RunReplay, "ACTION.json IMAGE -o OUT", "play recorded steps on an image and save the result",
        "usage: dozerid replay ACTION.json IMAGE|FOLDER... -o OUT\n\n"
        "Opens IMAGE, plays the recorded steps of ACTION.json without dialogs, and saves the image to OUT.\n"
        "Several pictures, folders and lists are replayed as batches, with the options of dozerid apply\n"
        "--help for them: --jobs, --memory, --list, --name, --shard and --overwrite; and --tiff-compression.\n"},
    {"list", RunList, "[IMAGE]", "list the effects offered (for IMAGE)",
        "usage: dozerid list [IMAGE]\n\n"
        "Lists the modules, sets and effects the effects engine offers for IMAGE (conditions\n"
        "applied), with their preview, resize type and message.\n"},
    {"apply", RunApply, "IMAGE... -o OUT", "apply an effect or a batch to images",
        "usage: dozerid apply IMAGE|FOLDER... -o OUT "
        "[--module M --set S --effect E | --batch NAME|FILE.vrs]\n"
        "                     [--resize SIZE] [--mask show|hide] [--merge] [--layers] "
        "[--record ACTION.json]\n"
        "                     [--dialog]\n\n"
        "Applies an effect (or a batch set, or the last effect chosen) to each image and saves the result\n"
        "to OUT (a folder when there are several images, each result under its image's file name).\n"
        "A run that would write two results to one file (a/pic.png and b/pic.png into one folder, or\n"
        "x.png and x.jpg with --layers) is refused before any work, naming the clash; so is --record\n"
        "pointed at a picture or a result. A picture's transparency is kept exactly in a flat result;\n"
        "with --layers each effect layer carries it, as in an editor's layers.\n"
        "  --resize SIZE       a new size before the effect, as its resize type allows: 1200px, h=800px,\n"
        "                      8in, 576pt, 300ppi, or several separated by commas (8in,300ppi)\n"
        "  --mask show|hide    a layer mask that shows or hides the effect\n"
        "  --merge             run on a merged copy and bring the result back as one new layer\n"
        "  --layers            keep the layers (saves OpenRaster, .ora)\n"
        "  --record FILE       write the run's recorded action, for dozerid replay on other images\n"
        "  --dialog            choose in the dialog (needs a display); a named effect is preselected\n"
        "  --tiff-compression fast|smallest|compatible\n"
        "                      how TIFF results are compressed: Zstandard, quick (default) or at its\n"
        "                      smallest, or deflate for readers not built on libtiff\n"
        "\nBatches: several pictures, folders (searched below) or a list are applied each by a worker\n"
        "process of its own; results already there are skipped, so a stopped run is resumed by the\n"
        "same command. A summary ends the run; the exit status is 1 when any picture failed.\n"
        "  --jobs N            pictures at once (default: the cores this process may use)\n"
        "  --memory SIZE       memory the workers take together, such as 8G (default: what is free);\n"
        "                      a picture that needs more than is free waits for running ones\n"
        "  --list FILE         pictures and folders to apply to, one a line (- reads standard input)\n"
        "  --name PATTERN      the results' names under OUT from {dir} (the picture's subfolder),\n"
        "                      {name} and {ext}; default {dir}/{name}.{ext}\n"
        "  --shard I/N         only part I of N of the sorted list, for array jobs on many machines\n"
        "  --overwrite         apply again where a result is there\n"
        "\nExit status: 0 when every picture was written, 1 when one could not be read, run or saved,\n"
        "2 for a wrong command line, 3 when the dialog was cancelled (\"cancelled, nothing written\")\n"
        "and nothing failed.\n"},
    {"help", RunHelp, "[COMMAND]", "this text, or a command's", nullptr},
};

// The width of a command with its operands in the program's help, before the summary.
constexpr std::size_t kSynopsisWidth = 32;

// Matches exactly and with case; gives nullptr for no match, the empty name included.
const Subcommand* FindSubcommand(const std::string& name)
{
    const auto found = std::find_if(std::begin(kSubcommands), std::end(kSubcommands),
        [&name](const Subcommand& subcommand) { return name == subcommand.name; });
    return found != std::end(kSubcommands) ? &*found : nullptr;
}

// The help text of a subcommand, or of the program for an empty or unknown name and for help.
std::string HelpText(const std::string& command)
{
    static const std::string common
        = "\nOptions for every command:\n"
          "  --plugins DIR       the plug-ins folder (default: the one beside dozerid)\n"
          "  --host-version N    the host major version the plug-ins see (default 13)\n"
          "  --                  ends the options: what follows are operands, even \"-name.png\"\n";
    const Subcommand* subcommand = FindSubcommand(command);
    // help's usage is nullptr, so help itself falls through to the program's text.
    if (subcommand != nullptr && subcommand->usage != nullptr)
        return subcommand->usage + common;
    std::string text = "usage: dozerid COMMAND [OPTIONS]\n\nCommands:\n";
    for (const Subcommand& each : kSubcommands) {
        std::string synopsis = each.name;
        if (*each.operands != '\0')
            synopsis += std::string(" ") + each.operands;
        // Pads to 32 characters, or adds one space to a longer synopsis. "apply IMAGE... -o OUT"
        // is 21 characters and gets 11 spaces; "replay ACTION.json IMAGE -o OUT" is 31 and gets
        // one.
        synopsis.resize(std::max(kSynopsisWidth, synopsis.size() + 1), ' ');
        text += "  " + synopsis + each.summary + "\n";
    }
    return text + common;
}

int RunHelp(const CommandLine& line)
{
    // "help COMMAND" shows that command's help; plain "help" shows the program's.
    std::cout << HelpText(line.operands.empty() ? std::string() : line.operands[0]);
    return 0;
}

} // namespace

int RunSubcommand(const CommandLine& line)
{
    // With no command, the program's help is shown. The status is 0 when --help asked for it and
    // 2, the wrong-command-line status, otherwise.
    if (line.command.empty()) {
        std::cout << HelpText(line.command);
        return line.help ? 0 : 2;
    }
    const Subcommand* subcommand = FindSubcommand(line.command);
    // --help shows the help of the command it follows, known or not; help shows its own.
    if (line.help && (subcommand == nullptr || subcommand->run != RunHelp)) {
        // So "dozerid frobnicate --help" prints the program's help with status 0 instead of an
        // error. "help --help" goes on to RunHelp.
        std::cout << HelpText(line.command);
        return 0;
    }
    if (subcommand == nullptr)
        throw UsageError("unknown command \"" + EchoedText(line.command) + "\"");
    return subcommand->run(line);
}
