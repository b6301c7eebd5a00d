/*
 * Runs the single-picture subcommands on a Session: listing plug-ins, showing a picture's facts,
 * playing one event and replaying a recorded action. Each checks its operands, and for play and
 * replay also its outputs, before it makes its Session. Play and replay then open the picture,
 * play through the host, and save only when every play succeeded and the document is still open.
 * Replay hands batch command lines to RunBatch. A failed play is printed with the event's name and
 * gives status 1.
 */
#include "Subcommands.h"

#include "DescriptorJson.h"
#include "EchoedText.h"
#include "FailureText.h"
#include "ImageFile.h"
#include "PITerms.h"
#include "ParallelApply.h"
#include "Properties.h"
#include "RecordedActions.h"
#include "ReplaceFile.h"
#include "Session.h"
#include "Terminology.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

using namespace platform;

const char* KindName(PluginKind kind)
{
    // Any kind other than Filter is shown as automation.
    return kind == PluginKind::Filter ? "filter" : "automation";
}

void RequireOperands(const CommandLine& line, std::size_t count, bool needsOutput)
{
    // The message matches the count: "info takes 1 operand", "play takes 2 operands". -o is asked
    // for only when needsOutput is set.
    if (line.operands.size() != count)
        throw UsageError(line.command + " takes " + std::to_string(count) + " operand"
            + (count == 1 ? "" : "s") + "; see dozerid " + line.command + " --help");
    if (needsOutput && line.Value("-o").empty())
        throw UsageError(line.command + " needs -o OUT, the file to save the result to");
}

// What can be known about writing the result and the recording, checked before any work.
void CheckOutputs(const CommandLine& line)
{
    CheckSaveTarget(line.Value("-o"));
    const std::string record = line.Value("--record");
    if (!record.empty())
        CheckReplaceable("write", record);
}

// Plays one event on the session; on failure prints what went wrong and returns the code.
PIErr PlayEvent(Session& session, const std::string& name, const ActionDescriptor* parameters,
    PIDialogPlayOptions options, std::unique_ptr<ActionDescriptor>* result)
{
    std::unique_ptr<ActionDescriptor> answer;
    // The descriptor handed back goes to FailureText with the code. When result is given, it is
    // also moved to the caller, whether the play succeeded or not.
    const PIErr code = session.host.Play(session.EventID(name), parameters, options, &answer);
    if (code != piNoErr)
        std::cerr << "dozerid: " << EchoedText(name) << ": " << FailureText(code, answer.get()) << "\n";
    if (result != nullptr)
        *result = std::move(answer);
    return code;
}

// Saves the opened document; it must still be open after the plays.
int SaveResult(Session& session, int documentID, const std::string& output,
    Session::Flattening flattening = Session::Flattening::AsStacked)
{
    // Looked up again by ID, since what was played may have closed the document.
    const Document* document = session.host.FindDocument(documentID);
    if (document == nullptr) {
        std::cerr << "dozerid: the image was closed by what was played; nothing saved\n";
        return 1;
    }
    session.Save(*document, output, flattening);
    return 0;
}

std::string PropertyText(const ActionDescriptor& document, const char* key)
{
    const std::string* text = document.Get<std::string>(FourCharCode(key));
    // An absent key gives an empty string.
    return text != nullptr ? *text : std::string();
}

// The camera tags the engine looks for in the EXIF text.
bool HasCameraTags(const std::string& exifText)
{
    std::istringstream pieces(exifText);
    std::string piece;
    // Pieces of the EXIF text are separated by carriage returns.
    while (std::getline(pieces, piece, '\r')) {
        int tag = 0;
        // The literal "EXIF tag 1" must match before %d, so "EXIF tag 133434" gives 33434. A tag
        // number not starting with 1 never matches.
        if (std::sscanf(piece.c_str(), "EXIF tag 1%d", &tag) == 1 && (tag == 33434 || tag == 34867))
            return true;
    }
    return false;
}

} // namespace

int RunPlugins(const CommandLine& line)
{
    RequireOperands(line, 0, false);
    Session session(line);
    // The folder is worked out from the line again, the same way the Session worked it out.
    std::cout << "Plug-ins in " << PluginsFolder(line) << " (host version "
              << session.host.application.majorVersion << "):\n";
    if (session.host.Plugins().empty())
        std::cout << "  none\n";
    for (const auto& plugin : session.host.Plugins()) {
        std::cout << "  " << plugin->name << " (" << KindName(plugin->kind) << ", event \""
                  << plugin->eventName << "\"): ";
        if (plugin->state == Plugin::State::Loaded)
            std::cout << "loaded from " << plugin->libraryPath << "\n";
        else
            std::cout << (plugin->state == Plugin::State::Refused ? "refused: " : "not loaded: ")
                      << plugin->problem << "\n";
    }
    return 0;
}

int RunInfo(const CommandLine& line)
{
    RequireOperands(line, 1, false);
    Session session(line);
    // Only the header is read: the facts need no pixels.
    const Document& document = session.OpenHeader(line.operands[0]);

    // Read the facts as a plug-in would: through the document's properties.
    const ActionReference reference {{IdentifierElement(classDocument, static_cast<uint32_t>(document.id))}};
    const ActionDescriptor facts = ReadReference(session.host, reference);
    const double resolution = facts.Get<UnitFloat>(keyResolution)->value;
    const double width = facts.Get<UnitFloat>(keyWidth)->value;
    const double height = facts.Get<UnitFloat>(keyHeight)->value;
    const std::string exif = PropertyText(facts, "EXIF");
    // n carriage returns separate n + 1 pieces, and empty text has none: "a\rb" counts 2.
    const int pieces = exif.empty() ? 0 : static_cast<int>(std::count(exif.begin(), exif.end(), '\r')) + 1;

    // Mode and pixel size come from the document itself; the rest comes from the properties read
    // through the reference.
    std::cout << "File:        " << PropertyText(facts, "Ttl ") << " (" << PropertyText(facts, "Fmt ")
              << ")\n"
              << "Mode:        " << ColorModeName(document.content.mode) << "\n"
              << "Depth:       " << *facts.Get<int32_t>(keyDepth) << " bits per channel\n"
              << "Size:        " << document.content.width << " x " << document.content.height << " pixels, "
              << width << " x " << height << " points\n"
              << "Resolution:  " << resolution << " pixels per inch\n"
              << "Profile:     " << *facts.Get<std::string>(StringIDToTypeID("profile")) << "\n"
              << "EXIF:        " << pieces << " tags, camera data " << (HasCameraTags(exif) ? "yes" : "no")
              << "\n"
              << "Layers:      " << *facts.Get<int32_t>(keyNumberOfLayers) << "\n"
              << "Channels:    " << *facts.Get<int32_t>(keyNumberOfChannels) << "\n";
    return 0;
}

int RunPlay(const CommandLine& line)
{
    RequireOperands(line, 2, true);
    CheckOutputs(line);
    const std::string& event = line.operands[0];
    std::optional<ActionDescriptor> parameters;
    const std::string paramsPath = line.Value("--params");
    if (!paramsPath.empty()) {
        std::ifstream in(paramsPath);
        // A folder is refused as well as a file that cannot be opened.
        if (!in || std::filesystem::is_directory(paramsPath))
            throw std::runtime_error(paramsPath + ": cannot be opened as a file");
        try {
            parameters = DescriptorFromJson(Json::parse(in), "descriptor");
        } catch (const std::exception& error) {
            // A JSON or descriptor error is rethrown with the file's path in front.
            throw std::runtime_error(paramsPath + ": " + error.what());
        }
    }

    Session session(line);
    const int documentID = session.Open(line.operands[1]).id;
    std::unique_ptr<ActionDescriptor> result;
    // The plug-in shows its dialog only with --dialog.
    const PIDialogPlayOptions options = line.dialog ? plugInDialogDisplay : plugInDialogDontDisplay;
    // A failed play writes neither the recording nor the result.
    if (PlayEvent(session, event, parameters ? &*parameters : nullptr, options, &result) != piNoErr)
        return 1;

    const std::string recordPath = line.Value("--record");
    if (!recordPath.empty()) {
        // A plug-in records what it hands back; a command, the parameters it was played with.
        const bool plugin = session.host.FindPluginByEvent(session.EventID(event)) != nullptr;
        // A plug-in that hands back nothing is recorded without a descriptor. A command records
        // its --params, or none.
        RecordedStep step {event, std::nullopt};
        if (plugin && result)
            step.descriptor = *result;
        else if (!plugin)
            step.descriptor = parameters;
        WriteRecordedActions(recordPath, {step});
    }
    // The recording is written before the result is saved, so it is there even when saving throws.
    return SaveResult(session, documentID, line.Value("-o"));
}

int RunReplay(const CommandLine& line)
{
    // Batches are checked first, since a batch takes any number of operands.
    if (IsBatchRun(line))
        return RunBatch(line);
    RequireOperands(line, 2, true);
    CheckOutputs(line);
    const std::vector<RecordedStep> steps = ReadRecordedActions(line.operands[0]);
    Session session(line);
    const int documentID = session.Open(line.operands[1]).id;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const RecordedStep& step = steps[i];
        const ActionDescriptor* parameters = step.descriptor ? &*step.descriptor : nullptr;
        // Steps play in order with dialogs off, and the first failure stops the run: a failure in
        // the third of five steps prints "step 3 of 5".
        if (PlayEvent(session, step.event, parameters, plugInDialogDontDisplay, nullptr) != piNoErr) {
            std::cerr << "dozerid: replay stopped at step " << i + 1 << " of " << steps.size()
                      << "; nothing saved\n";
            return 1;
        }
    }
    // A recorded run of effects saves as the run itself did.
    return SaveResult(session, documentID, line.Value("-o"), Session::Flattening::KeepingTransparency);
}
