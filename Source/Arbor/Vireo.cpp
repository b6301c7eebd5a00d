/*
 * Runs the engine's event for the host. PluginMain answers only the host's do-it call and hands it
 * to Run. Run starts the GUI library and the run log, logs the image and host, and refuses 16-bit
 * images on old hosts. Otherwise it calls Execute with the tabs preference turned off and turns
 * exceptions into a cancel code. Execute reads the parameters and builds the module registry. It
 * then shows the About box, lists the registry, or shows the dialog and runs the batch, and on
 * success writes the parameters back for recording. After a failure, the GUI library's error lines
 * go back to the host in the result's message.
 */
#include "Vireo.h"

#include "AboutDlg.h"
#include "EngineKeys.h"
#include "PITerms.h"
#include "PIUGetInfo.h"
#include "VireoDlg.h"
#include "VireoExecution.h"
#include "VireoParams.h"
#include "VireoParamsListing.h"
#include "host/HostPlays.h"
#include "host/HostQueries.h"
#include "run/CommandLineRequest.h"
#include "run/GuiLibrary.h"
#include "run/RunLog.h"
#include "run/SaveCheck.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include <cstdio>

namespace {

// The run log: lines appended to the user's "DODadoroz-Log.txt" in the documents
// folder, only while that file exists (the engine never creates it). Every line goes to
// the file; errors and warnings go on to the user's view as well.
class RunLogFile : public wxLog {
public:
    // The timestamp format is set even when the file is absent. In that case nothing else changes,
    // and Enabled stays false.
    RunLogFile()
    {
        const wxFileName path(wxStandardPaths::Get().GetDocumentsDir(), "DODadoroz-Log", "txt");
        wxLog::SetTimestamp("%Y/%m/%d %H:%M:%S");
        if (!path.FileExists())
            return;
        // Mode "a" appends to the user's file and keeps what it already holds.
        file = std::fopen(path.GetFullPath().utf8_string().c_str(), "a");
        if (file == nullptr)
            return;
        fileTarget = std::make_unique<wxLogStderr>(file);
        // The old target is kept so that the destructor can put it back and DoLogRecord can pass
        // errors on to it.
        previous = wxLog::SetActiveTarget(this);
        wasVerbose = wxLog::GetVerbose();
        // LogInfo writes verbose records, so verbose logging is switched on for the run and the
        // user's setting is restored afterwards.
        wxLog::SetVerbose(true);
    }

    ~RunLogFile() override
    {
        // A log that never opened its file changed nothing, so there is nothing to undo.
        if (fileTarget == nullptr)
            return;
        // Records still queued are flushed before the old target returns, so they reach the file.
        wxLog::FlushActive();
        wxLog::SetActiveTarget(previous);
        wxLog::SetVerbose(wasVerbose);
        // The stderr-style target writes into the FILE, so it goes before the file is closed.
        fileTarget.reset();
        std::fclose(file);
    }

    RunLogFile(const RunLogFile&) = delete;
    RunLogFile& operator=(const RunLogFile&) = delete;

    bool Enabled() const { return fileTarget != nullptr; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override
    {
        fileTarget->LogRecord(level, message, info);
        // Fatal, error and warning levels have the lowest values, so those reach the old target as
        // well. Info and verbose lines stay in the file only. There may have been no old target,
        // in which case nothing is forwarded.
        if (previous != nullptr && level <= wxLOG_Warning)
            previous->LogRecord(level, message, info);
    }

private:
    FILE* file = nullptr;
    std::unique_ptr<wxLog> fileTarget;
    wxLog* previous = nullptr;
    bool wasVerbose = false;
};

// The moment prefix tells the before and after lines apart, as "Initial" and "Final" in Run.
void LogImageFacts(const char* moment)
{
    char mode[64];
    GetMode(mode, sizeof mode);
    LogInfo("%s Image: %g x %g (%g ppi) %d-bit %s", moment, GetImageWidth(), GetImageHeight(),
        GetImageResolution(), GetImageDepth(), mode);
}

void LogDocumentFacts()
{
    std::string text;
    int32_t number = 0;
    bool flag = false;
    // Each fact is logged only when its query succeeds, and strings are limited to 1024
    // characters.
    if (PIUGetInfo(classDocument, keyTitle, &text, 1024) == piNoErr)
        LogInfo("    File name: %s", text);
    if (PIUGetInfo(classDocument, keyFormat, &text, 1024) == piNoErr)
        LogInfo("    Format: %s", text);
    if (PIUGetInfo(classDocument, keyNumberOfLayers, &number) == piNoErr)
        LogInfo("    Layers: %d", number);
    if (PIUGetInfo(classDocument, keyNumberOfChannels, &number) == piNoErr)
        LogInfo("    Channels: %d", number);
    if (PIUGetInfo(classDocument, keyIsDirty, &flag) == piNoErr)
        LogInfo("    Dirty: %d", flag ? 1 : 0);
}

// The starting module's record, when a module plug-in handed its address over.
PROCESSMODULEDATA* StartingModule(PIActionDescriptor descriptor)
{
    int32_t length = 0;
    // The descriptor carries the pointer value itself, so data of any other length than a pointer
    // is not a module record.
    if (descriptor == nullptr
        || sPSActionDescriptor->GetDataLength(descriptor, vireo::kModuleData, &length) != piNoErr
        || length != sizeof(PROCESSMODULEDATA*))
        return nullptr;
    PROCESSMODULEDATA* record = nullptr;
    // The pointer's bytes are copied into the record variable.
    sPSActionDescriptor->GetData(descriptor, vireo::kModuleData, &record);
    return record;
}

// The plays the processor made with an edge width it could not measure, which the user
// must know of: their values are those for soft edges.
void ReportUnmeasuredEdgeWidth()
{
    PIUDescriptor entry;
    std::string plays;
    // Returns silently when the processor left no registry entry or no list of such plays, so the
    // warning appears only when there is something to report.
    if (sPSRegistry->Get("NV-Processor", entry.Out()) != piNoErr
        || PIUGetSingleItemFromDescriptor(entry, PIUTypeID("unmeasuredEdgeWidth"), &plays, 4096) != piNoErr)
        return;
    LogWarning(
        "The edge width of the picture could not be measured; the values for soft edges were played:\n%s",
        plays);
}

// A failed run's error lines, handed back in the result's message, which the host shows
// with what it was working on.
void HandErrorsToHost(PIActionParameters* parameters, const std::vector<std::string>& lines)
{
    // Without parameters there is nowhere to put the message, and without lines there is nothing
    // to say.
    if (parameters == nullptr || lines.empty())
        return;
    std::string text;
    // Lines are joined with newlines, so {"a", "b"} becomes "a\nb".
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    PIUDescriptor message = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(message, keyMessage, text.c_str());
    // The descriptor's ownership passes to the parameters for the host.
    parameters->descriptor = message.release();
    parameters->recordInfo = plugInDialogOptional;
}

// The user's cancel, handed back so that the host can tell it from a failure.
void HandCancelToHost(PIActionParameters* parameters)
{
    // Needs non-null parameters, which Execute has already used by the time it calls this.
    PIUDescriptor cancelled = PIUDescriptor::Make();
    sPSActionDescriptor->PutBoolean(cancelled, vireo::kUserCancelled, true);
    parameters->descriptor = cancelled.release();
    parameters->recordInfo = plugInDialogOptional;
}

int32_t Run(const char* caller, const char* selector, PIActionParameters* parameters)
{
    // Only a play that asks for the dialog needs windows from the GUI library.
    const bool interactive = parameters != nullptr && parameters->playInfo == plugInDialogDisplay;
    GuiLibrary gui(interactive);
    if (!gui.Started())
        return errNeedsDisplay;
    int32_t result = 0;
    {
        // The log lives in this block only, so it restores the old log target before errors are
        // handed to the host.
        RunLogFile log;
        LogInfo("NV Dozerid entry: %s/%s", caller, selector);
        std::string build;
        int32_t bits = 0;
        // The results of these two queries are not checked, so on failure the line shows an empty
        // build and 0.
        PIUGetInfo(classApplication, PIUTypeID("buildNumber"), &build, 1024);
        PIUGetInfo(classApplication, keySize, &bits);
        LogInfo("Host %s x%d", build, bits);
        LogImageFacts("Initial");

        // 16-bit images are refused on hosts whose major version is 7 or lower, and Execute never
        // runs for them.
        if (GetImageDepth() == 16 && GetHostMajorVersion() <= 7) {
            result = piErr16BitOldHost;
        } else {
            // The tabs preference is turned back on after every outcome of Execute, because both
            // catch clauses return to this point.
            const bool tabs = OpenNewDocsAsTabs();
            if (tabs)
                SetOpenNewDocsAsTabs(false);
            try {
                result = Execute(parameters, gui.HasWindows());
            } catch (const std::exception& error) {
                // A failure is never reported as success.
                LogError("***Caught exception*** %s", error.what());
                // Every exception becomes the cancel code, so the host never sees a throw.
                result = piUserCanceledErr;
            } catch (...) {
                LogError("***Caught exception***");
                result = piUserCanceledErr;
            }
            if (tabs)
                SetOpenNewDocsAsTabs(true);
        }
        // The processor's registry entry is reported and erased whatever the result, so a later
        // run does not find a stale one.
        ReportUnmeasuredEdgeWidth();
        sPSRegistry->Erase("NV-Processor");

        // The final facts and the save test run only after success. A failed save test adds a dump
        // of the document.
        if (log.Enabled()) {
            bool saved = true;
            if (result == 0) {
                LogImageFacts("Final");
                LogDocumentFacts();
                saved = LogSaveTest();
            }
            LogInfo("Return value: %d", result);
            LogInfo("NV Dozerid exit:  %s/%s\n", caller, selector);
            if (!saved)
                LogDocumentDump();
        }
    }
    if (result != 0)
        HandErrorsToHost(parameters, gui.TakeErrors());
    return result;
}

} // namespace

int32_t Execute(PIActionParameters* parameters, bool hasWindows)
{
    VireoParams params;
    GetDefParams(&params);
    // Needs non-null parameters.
    PIActionDescriptor descriptor = parameters->descriptor;
    const CommandLineRequest request = ReadCommandLineRequest(descriptor);
    const bool dialog = parameters->playInfo == plugInDialogDisplay;
    // A dialog asked to start from the user's last choice keeps it; otherwise what the
    // descriptor names (a recorded run, or the module whose command started it) is chosen.
    if (!(dialog && request.lastChoice)) {
        // A descriptor that cannot be read ends the run with that error before any module is
        // loaded.
        const PIErr read = ReadScriptParams(descriptor, &params);
        if (read != piNoErr)
            return read;
    }
    // The About box is shown for a descriptor that holds no command-line request, no action list
    // and no module. A null descriptor never leads here.
    const bool aboutRoad = descriptor != nullptr && !request.present
        && !PIUHasKey(descriptor, vireo::kActionList) && !PIUHasKey(descriptor, vireo::kModule);
    if (aboutRoad) {
        if (!hasWindows) {
            LogError("The About box needs a display.");
            return errNeedsDisplay;
        }
        DoAbout(nullptr, &params);
        return 0;
    }

    params.moduleData = StartingModule(descriptor);
    // The module's record points back at these parameters, which live only until Execute returns.
    if (params.moduleData != nullptr)
        params.moduleData->callbackData = &params;
    params.GenerateModules();
    // Without any module there is nothing to choose or run, so the run stops with errNoModules.
    if (params.modules.Count() == 0) {
        if (hasWindows)
            wxMessageBox("No Vireo modules available.", "Norvane Dozerid", wxOK | wxICON_ERROR);
        else
            LogError("No Vireo modules available.");
        return errNoModules;
    }

    if (request.list) {
        // A list request replaces the result's descriptor with the registry listing and runs
        // nothing.
        parameters->descriptor = ListRegistry(params).release();
        parameters->recordInfo = plugInDialogOptional;
        return 0;
    }

    int32_t documentID = 0;
    // The user's document is noted before the dialog, and SelectDocument brings it back to the
    // front before the batch runs.
    PIUGetInfo(classDocument, keyDocumentID, &documentID);
    if (dialog) {
        if (!hasWindows) {
            LogError("The Dozerid dialog needs a display; play the effect with recorded parameters instead.");
            return errNeedsDisplay;
        }
        // A false return means the user cancelled, which is handed back as a cancel rather than as
        // a failure.
        if (!DoUI(nullptr, &params)) {
            HandCancelToHost(parameters);
            return piUserCanceledErr;
        }
    }
    SelectDocument(documentID);
    // The dialog's choice is the batch; otherwise the command line may make it.
    if (!dialog && !ApplyRequestToBatch(request, params))
        return piParamErr;
    if (!params.ResolveBatch())
        return errEffectNotFound;
    if (!dialog && !ApplyRequestedSize(request, params))
        return piParamErr;
    int32_t result = RunBatch(&params, documentID);
    if (result == 0) {
        // Only a successful run becomes the new defaults and is written back as the recorded
        // parameters.
        SetDefParams(&params);
        result = WriteScriptParams(&parameters->descriptor, &params);
        parameters->recordInfo = plugInDialogOptional;
    }
    return result;
}

int32_t PluginMain(const char* caller, const char* selector, void* message)
{
    auto* plugin = static_cast<PSActionsPlugInMessage*>(message);
    const PIUCall call(plugin->basic, plugin->plugInRef);
    // Any caller or selector other than the host's do-it call is answered with 0 and does nothing.
    if (!sSPBasic->IsEqual(caller, kPSHostCaller) || !sSPBasic->IsEqual(selector, kPSDoIt))
        return 0;
    try {
        return Run(caller, selector, plugin->actionParameters);
    } catch (const std::exception& error) {
        // Exceptions thrown before Run's own handlers, such as while starting the GUI library, go
        // to stderr and become the cancel code.
        std::fprintf(stderr, "Dozerid: %s\n", error.what());
        return piUserCanceledErr;
    }
}
