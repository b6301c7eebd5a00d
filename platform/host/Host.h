// The platform in one object: application state, open documents, the descriptor
// registry, the loaded plug-ins and the commands, and the plays that run them.
//
// One host exists per process; the suites handed to plug-ins reach it through
// TheHost(). Plays nest: a plug-in may play events (other plug-ins included) while
// it is being played.
#pragma once

#include "ActionValues.h"
#include "Application.h"
#include "Document.h"
#include "Plugin.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Host;

// A platform command: reads its parameters, changes the host, may answer in result.
// Fails by throwing CommandError.
using Command = std::function<void(
    Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions options, ActionDescriptor& result)>;

struct RegistryEntry {
    ActionDescriptor descriptor;
    bool persistent = false;
};

// Told when a plug-in's run begins step done + 1 of total, named what.
using ProgressListener = std::function<void(int done, int total, const std::string& what)>;

class Host {
public:
    Host();
    explicit Host(Application application);
    ~Host();

    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Whoever shows the progress of plug-ins' runs; none by default.
    ProgressListener progress;

    // ---- documents ----
    // Takes the document in, gives it an ID, a first history state and a snapshot of that state
    // named after its title, and puts it in front.
    Document& AddDocument(Document document, const std::string& openingState = "Open");
    Document* FrontDocument();
    Document* FindDocument(int id);
    void BringToFront(int id);
    void CloseDocument(int id);
    const std::vector<std::unique_ptr<Document>>& Documents() const { return documents; }

    // Records a change of the document as a history state named stateName, or, while a
    // history suspension of the document runs, as part of the suspension's one state.
    void Changed(Document& document, const std::string& stateName);

    // ---- plays ----
    // Plays an event: the plug-in declared for it, else the platform command. *result
    // receives what the played plug-in hands back for recording or what the command
    // answers; on failure, the error text under keyMessage.
    PIErr Play(uint32_t event, const ActionDescriptor* parameters, PIDialogPlayOptions options,
        std::unique_ptr<ActionDescriptor>* result);
    // Reads the object or property a reference names.
    PIErr Get(const ActionReference& reference, std::unique_ptr<ActionDescriptor>* result);
    // Runs callback; all it changes on the document forms one history state named name.
    PIErr SuspendHistory(
        const ActionReference& document, PIHistoryCallback callback, void* data, const std::string& name);

    // Returns the command it replaces (empty when none), so that a caller may wrap it.
    Command AddCommand(uint32_t event, Command command);

    // ---- plug-ins ----
    // Loads every plug-in declared in folder; automation plug-ins are asked whether they
    // agree to load on this host.
    void LoadPlugins(const std::string& folder);
    const std::vector<std::unique_ptr<Plugin>>& Plugins() const { return plugins; }
    Plugin* FindPluginByEvent(uint32_t event);

    // The basic suite handed to plug-ins.
    SPBasicSuite* BasicSuite();

    Application application;
    std::map<std::string, RegistryEntry> registry;

private:
    PIErr PlayPlugin(Plugin& plugin, const ActionDescriptor* parameters, PIDialogPlayOptions options,
        std::unique_ptr<ActionDescriptor>* result);

    struct Suspension {
        int documentID;
        std::string name;
        bool changed = false;
    };

    std::vector<std::unique_ptr<Document>> documents;
    int frontDocumentID = 0;
    int nextDocumentID = 1;
    std::vector<Suspension> suspensions;
    std::map<uint32_t, Command> commands;
    std::vector<std::unique_ptr<Plugin>> plugins;
};

// The host of this process; set while one exists.
Host& TheHost();

// An ActionDescriptor with the message of a failure, as a play's result.
std::unique_ptr<ActionDescriptor> ErrorResult(const std::string& message);

} // namespace platform
