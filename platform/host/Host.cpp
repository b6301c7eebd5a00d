/*
 * Implements the single Host. Construction registers it as the instance TheHost() returns and
 * installs the crash report; destruction unloads plug-ins and clears that registration. Play sends
 * an event first to a plug-in declared for it, else to a registered command, and turns a
 * CommandError into an error code plus an ErrorResult message. Document changes go through
 * Changed, which records a history state unless a suspension of that document is running.
 * SuspendHistory pushes such a suspension around its callback and records one state afterwards if
 * anything changed.
 */
#include "Host.h"

#include "CommandError.h"
#include "CrashReport.h"
#include "EchoedText.h"
#include "FilterSession.h"
#include "PITerms.h"
#include "PluginLoader.h"
#include "Properties.h"
#include "Suites.h"
#include "Terminology.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {

Host* theHost = nullptr;

} // namespace

Host& TheHost()
{
    // Calling this with no host alive is a programming error, and the assert catches it only in
    // builds that keep asserts.
    assert(theHost != nullptr);
    return *theHost;
}

std::unique_ptr<ActionDescriptor> ErrorResult(const std::string& message)
{
    auto result = std::make_unique<ActionDescriptor>();
    result->Put(keyMessage, message);
    return result;
}

Host::Host()
{
    // Constructing a second Host while one exists trips this assert.
    assert(theHost == nullptr);
    theHost = this;
    InstallCrashReport();
}

Host::Host(Application application)
    : Host()
{
    this->application = std::move(application);
}

Host::~Host()
{
    UnloadPlugins(plugins);
    theHost = nullptr;
}

Document& Host::AddDocument(Document document, const std::string& openingState)
{
    // IDs only grow: after document 2 is closed, the next document added still gets 3.
    document.id = nextDocumentID++;
    int nextLayerID = 1;
    // Layers without a positive ID are numbered in order, while others keep theirs; IDs {0, 7, -1}
    // become {1, 7, 2}.
    for (Layer& layer : document.content.layers)
        layer.id = std::max(layer.id, 0) == 0 ? nextLayerID++ : layer.id;
    // History starts over with one state holding the content as added, plus one snapshot. Any
    // history the document brought along is dropped.
    document.history = {HistoryState {openingState, document.content}};
    document.currentState = 0;
    document.snapshots = {Snapshot {document.title, document.content}};
    documents.push_back(std::make_unique<Document>(std::move(document)));
    frontDocumentID = documents.back()->id;
    return *documents.back();
}

Document* Host::FrontDocument()
{
    return FindDocument(frontDocumentID);
}

Document* Host::FindDocument(int id)
{
    for (const auto& document : documents) {
        if (document->id == id)
            return document.get();
    }
    return nullptr;
}

void Host::BringToFront(int id)
{
    if (FindDocument(id) == nullptr)
        throw CommandError(piNoSuchObjectErr, "there is no document with ID " + std::to_string(id));
    frontDocumentID = id;
}

void Host::CloseDocument(int id)
{
    // Suspensions of the document are dropped as well, so a SuspendHistory still running for it
    // finds none and records nothing.
    std::erase_if(documents, [id](const auto& document) { return document->id == id; });
    std::erase_if(suspensions, [id](const Suspension& suspension) { return suspension.documentID == id; });
    if (frontDocumentID == id)
        frontDocumentID = documents.empty() ? 0 : documents.back()->id;
}

void Host::Changed(Document& document, const std::string& stateName)
{
    document.dirty = true;
    // Only the first, oldest suspension of the document is marked, and no separate state is added
    // while it runs.
    for (Suspension& suspension : suspensions) {
        if (suspension.documentID == document.id) {
            suspension.changed = true;
            return;
        }
    }
    // Redo states after the current one are discarded first. With states 0..4 and current 2,
    // states 3 and 4 go and the new state becomes 3.
    document.history.resize(document.currentState + 1);
    document.history.push_back(HistoryState {stateName, document.content});
    document.currentState = static_cast<int>(document.history.size()) - 1;
}

PIErr Host::Play(uint32_t event, const ActionDescriptor* parameters, PIDialogPlayOptions options,
    std::unique_ptr<ActionDescriptor>* result)
{
    // A plug-in takes precedence over a command for the same event.
    if (Plugin* plugin = FindPluginByEvent(event))
        return PlayPlugin(*plugin, parameters, options, result);

    const auto command = commands.find(event);
    if (command == commands.end()) {
        if (result != nullptr)
            *result = ErrorResult(
                "no command or plug-in answers the event \"" + EchoedText(IdentifierText(event)) + "\"");
        return piEventNotHandledErr;
    }
    auto answer = std::make_unique<ActionDescriptor>();
    try {
        // Commands always get a descriptor: a null parameters pointer becomes an empty one.
        const ActionDescriptor none;
        command->second(*this, parameters != nullptr ? *parameters : none, options, *answer);
    } catch (const CommandError& error) {
        if (result != nullptr)
            *result = ErrorResult(error.what());
        return error.code;
    }
    if (result != nullptr)
        *result = std::move(answer);
    return piNoErr;
}

PIErr Host::PlayPlugin(Plugin& plugin, const ActionDescriptor* parameters, PIDialogPlayOptions options,
    std::unique_ptr<ActionDescriptor>* result)
{
    if (plugin.state != Plugin::State::Loaded) {
        if (result != nullptr)
            *result = ErrorResult("the plug-in \"" + plugin.name + "\" is not loaded: " + plugin.problem);
        return piEventNotHandledErr;
    }
    // Marks this plug-in and event for the crash report until the play returns, filters included.
    const PlayingScope playing(plugin.name, plugin.eventName);
    if (plugin.kind == PluginKind::Filter) {
        Document* document = FrontDocument();
        if (document == nullptr) {
            if (result != nullptr)
                *result = ErrorResult("the filter \"" + plugin.name + "\" needs an open document");
            return piNoSuchObjectErr;
        }
        return PlayFilter(*this, plugin, *document, parameters, options, result);
    }

    // The platform owns the descriptor it hands over; a descriptor the plug-in leaves in
    // its place instead becomes the platform's too.
    const auto handedOver = parameters != nullptr ? std::make_unique<ActionDescriptor>(*parameters) : nullptr;
    PIActionParameters actionParameters {options, plugInDialogNone, ToHandle(handedOver.get())};
    PSActionsPlugInMessage message {BasicSuite(), plugin.Ref(), &actionParameters};
    const int32_t code = plugin.automationEntry(kPSHostCaller, kPSDoIt, &message);

    // If the plug-in left a descriptor other than the one handed over, replacement takes ownership
    // of it. handedOver frees its own descriptor either way.
    ActionDescriptor* left = FromHandle(actionParameters.descriptor);
    std::unique_ptr<ActionDescriptor> replacement(left != handedOver.get() ? left : nullptr);
    if (result != nullptr && actionParameters.recordInfo != plugInDialogNone && left != nullptr)
        *result = replacement ? std::move(replacement) : std::make_unique<ActionDescriptor>(*left);
    // The 32-bit code is clamped into the 16-bit range, so 70000 becomes 32767.
    return static_cast<PIErr>(std::clamp<int32_t>(code, INT16_MIN, INT16_MAX));
}

PIErr Host::Get(const ActionReference& reference, std::unique_ptr<ActionDescriptor>* result)
{
    // result must point to storage here; *result is set only on success.
    try {
        *result = std::make_unique<ActionDescriptor>(ReadReference(*this, reference));
        return piNoErr;
    } catch (const CommandError& error) {
        return error.code;
    }
}

PIErr Host::SuspendHistory(
    const ActionReference& reference, PIHistoryCallback callback, void* data, const std::string& name)
{
    int documentID = 0;
    try {
        documentID = ReferencedDocument(*this, reference).id;
    } catch (const CommandError& error) {
        return error.code;
    }
    // Nested suspensions of the same document are allowed. Changed marks the oldest one, so the
    // changes end up in the outermost suspension's single state.
    suspensions.push_back(Suspension {documentID, name});
    const PIErr code = callback(data);

    // The suspension may have ended with its document (closed by the callback).
    const auto mine = std::find_if(suspensions.rbegin(), suspensions.rend(),
        [documentID](const Suspension& s) { return s.documentID == documentID; });
    if (mine == suspensions.rend())
        return code;
    const Suspension ended = *mine;
    // std::next(mine).base() is the forward iterator at the same element as the reverse iterator
    // mine.
    suspensions.erase(std::next(mine).base());
    if (ended.changed) {
        if (Document* document = FindDocument(documentID))
            Changed(*document, ended.name);
    }
    return code;
}

Command Host::AddCommand(uint32_t event, Command command)
{
    // After the swap, command holds the previous command, or an empty function when the event had
    // none, and that is what is returned.
    std::swap(commands[event], command);
    return command;
}

void Host::LoadPlugins(const std::string& folder)
{
    // The qualified name calls the free loader function rather than this member.
    for (auto& plugin : platform::LoadPlugins(folder, *this))
        plugins.push_back(std::move(plugin));
}

Plugin* Host::FindPluginByEvent(uint32_t event)
{
    for (const auto& plugin : plugins) {
        if (plugin->event == event)
            return plugin.get();
    }
    return nullptr;
}

SPBasicSuite* Host::BasicSuite()
{
    return TheBasicSuite();
}

} // namespace platform
