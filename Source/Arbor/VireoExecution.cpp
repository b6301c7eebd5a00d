/*
 * Runs the batch on the host's documents. RunBatch may first duplicate the front document merged,
 * then plays every entry inside one history state through ReallyExecute, which for each entry adds
 * a background layer if needed, resizes and finds the effects again at the new size, plays the
 * effect and adds a mask; with merged results it ends by copying the merged image. ExecuteFlatten
 * then runs on the user's document in a second history state, repeating the resizes so that the
 * sizes match, pasting that copy as a named front layer and optionally masking it.
 * ColorSettingsGuard keeps the profile-mismatch prompts off for the run.
 */
#include "VireoExecution.h"

#include "PITerms.h"
#include "PIUGetInfo.h"
#include "PIUSuites.h"
#include "PlayAction.h"
#include "Vireo.h"
#include "VireoParams.h"
#include "host/HostPlays.h"
#include "host/HostQueries.h"
#include "host/PreviewDocumentPlays.h"
#include "run/CollectedErrors.h"
#include "run/RunLog.h"

#include <cstring>
#include <string>

namespace {

// The history state's name when the batch has more than one entry, and the pasted layer's name in
// that case.
constexpr const char* kBatchName = "Norvane Dozerid";
constexpr const char* kMergedLayerName = "Norvane Dozerid Layer";

// Selects the whole canvas, so that the merged copy in ReallyExecute takes every pixel.
PIErr SelectAll()
{
    PIUDescriptor descriptor = On(Property(classChannel, keySelection));
    sPSActionDescriptor->PutEnumerated(descriptor, keyTo, typeOrdinal, enumAll);
    return PlaySilently(eventSet, descriptor);
}

// Sets the foreground or background colour to a grey with the same level in red, green and blue:
// 255 gives white, 0 black. Its result is not checked.
void SetColor(DescriptorKeyID property, double level)
{
    PIUDescriptor color = PIUDescriptor::Make();
    sPSActionDescriptor->PutFloat(color, keyRed, level);
    sPSActionDescriptor->PutFloat(color, keyGreen, level);
    sPSActionDescriptor->PutFloat(color, keyBlue, level);
    PIUDescriptor descriptor = On(Property(classColor, property));
    sPSActionDescriptor->PutObject(descriptor, keyTo, classRGBColor, color);
    PlaySilently(eventSet, descriptor);
}

// The colour settings a run switches the profile prompts off in, and restores.
class ColorSettingsGuard {
public:
    // Named settings are always switched to no prompts, and Restore applies them again by name;
    // "Custom" settings are switched only when one of the three options was on, and only then are
    // those options restored.
    ColorSettingsGuard()
    {
        GetColorSettingsName(name, sizeof name);
        if (std::strcmp(name, "Custom") == 0)
            GetProfileMismatchOptions(&opening, &pasting, &missing);
        if (std::strcmp(name, "Custom") != 0 || opening || pasting || missing)
            SetProfileMismatchOptions(0, 0, 0);
    }

    void Restore() const
    {
        if (std::strcmp(name, "Custom") != 0)
            SetColorSettings(name);
        else if (opening || pasting || missing)
            SetProfileMismatchOptions(opening, pasting, missing);
    }

private:
    char name[256] = "Custom";
    unsigned char opening = 0;
    unsigned char pasting = 0;
    unsigned char missing = 0;
};

// Finds the effects of the entries from index on again after a regeneration.
bool ResolveFrom(VireoParams& params, int index)
{
    // Entries are looked up again by their three names, since regeneration can replace the effects
    // they held; LastIndex is included. Null entries are skipped, and the first name not found is
    // logged and ends the search with false.
    for (int i = index; i <= params.batch.LastIndex(); ++i) {
        VireoAction* action = params.batch[i];
        if (action == nullptr)
            continue;
        action->effect = params.GetEffect(
            action->moduleName.c_str(), action->setName.c_str(), action->effectName.c_str());
        if (action->effect == nullptr) {
            LogError("The effect %s/%s/%s is not available at the new size.", action->moduleName,
                action->setName, action->effectName);
            return false;
        }
    }
    return true;
}

// Plays the entry's resize step; when the host refuses it, says which entry and size.
bool Resized(const VireoAction& action)
{
    // The host's reason, if any, ends the message after a colon; without one the message ends with
    // a full stop.
    std::string why;
    if (action.resize->ResizeImage(&why) == piNoErr)
        return true;
    LogError("The resize to %s before %s/%s/%s could not be made%s", action.resize->Text(), action.moduleName,
        action.setName, action.effectName, why.empty() ? "." : ": " + why + ".");
    return false;
}

void LogImageError()
{
    char mode[32];
    GetMode(mode, sizeof mode);
    LogError("Image: %g x %g (%g ppi) %d-bit %s", GetImageWidth(), GetImageHeight(), GetImageResolution(),
        GetImageDepth(), mode);
}

// Tells the host that step done + 1 of total begins; a host without progress is not told.
void ReportStep(int done, int total, const VireoAction& action)
{
    // done counts from 0, so entry i is reported as step i + 1 of total; a host without the
    // progress suite throws SuiteUnavailable, which is caught so that the run goes on.
    const std::string what = action.moduleName + " / " + action.setName + " / " + action.effectName;
    try {
        sPIProgress->StepBegins(done, total, what.c_str());
    } catch (const SuiteUnavailable&) {
    }
}

} // namespace

void InitializeAction()
{
    // Leaves no selection and the front layer selected without making it visible; the temporary
    // ~tmp layer, made at 0 % opacity, is deleted again by its name, so no extra layer stays.
    PIUDescriptor deselect = On(Property(classChannel, keySelection));
    sPSActionDescriptor->PutEnumerated(deselect, keyTo, typeOrdinal, enumNone);
    PlaySilently(eventSet, deselect);

    PIUDescriptor layer = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(layer, keyName, "~tmp");
    sPSActionDescriptor->PutUnitFloat(layer, keyOpacity, unitPercent, 0);
    PIUReference newLayer = PIUReference::Make();
    sPSActionReference->PutClass(newLayer, classLayer);
    PIUDescriptor make = On(newLayer);
    sPSActionDescriptor->PutObject(make, keyUsing, classLayer, layer);
    PlaySilently(eventMake, make);

    PIUDescriptor select = On(Ordinal(classLayer, enumFront));
    sPSActionDescriptor->PutBoolean(select, keyMakeVisible, false);
    PlaySilently(eventSelect, select);

    PIUReference temporary = PIUReference::Make();
    sPSActionReference->PutName(temporary, classLayer, "~tmp");
    PlaySilently(eventDelete, On(temporary));
}

void CreateBackground()
{
    // ReallyExecute runs this only when the entry's effect needs a background the document lacks,
    // and removes it with DeleteBackground after the play.
    PlaySilently(eventSelect, On(LayerIndex(1)));

    PIUReference newLayer = PIUReference::Make();
    sPSActionReference->PutClass(newLayer, classLayer);
    PIUDescriptor below = On(newLayer);
    sPSActionDescriptor->PutBoolean(below, PIUTypeID("below"), true);
    PlaySilently(eventMake, below);

    PIUReference background = PIUReference::Make();
    sPSActionReference->PutClass(background, classBackgroundLayer);
    PIUDescriptor make = On(background);
    sPSActionDescriptor->PutReference(make, keyUsing, LayerIndex(1));
    PlaySilently(eventMake, make);
}

void DeleteBackground()
{
    PlaySilently(eventDelete, On(LayerIndex(0)));
}

void ExecuteCreateMask(bool hide)
{
    // hide gives a mask hiding everything with white as foreground and black as background;
    // otherwise a mask revealing everything with the colours swapped, the paintbrush being
    // selected in both cases.
    PIUDescriptor make = PIUDescriptor::Make();
    sPSActionDescriptor->PutClass(make, keyNew, classChannel);
    PIUReference mask = PIUReference::Make();
    sPSActionReference->PutEnumerated(mask, classChannel, classChannel, enumMask);
    sPSActionDescriptor->PutReference(make, keyAt, mask);
    sPSActionDescriptor->PutEnumerated(make, keyUsing, keyUserMask, hide ? enumHideAll : enumRevealAll);
    PlaySilently(eventMake, make);

    PIUReference paintbrush = PIUReference::Make();
    sPSActionReference->PutClass(paintbrush, classPaintbrushTool);
    PlaySilently(eventSelect, On(paintbrush));

    SetColor(keyForegroundColor, hide ? 255 : 0);
    SetColor(keyBackgroundColor, hide ? 0 : 255);
}

PIErr ReallyExecute(void* data)
{
    // Returns piNoErr when every entry played, piUserCanceledErr when a play or a resize failed,
    // and errEffectNotFound when an effect is missing after a resize; each exit calls
    // colorSettings.Restore itself, since the guard has no destructor that would.
    VireoParams& params = *static_cast<VireoParams*>(data);
    PurgeClipboard();
    SetChannel();
    const ColorSettingsGuard colorSettings;

    CS6ActionPlayer player;
    PIErr result = piNoErr;
    const int count = params.batch.Count();
    for (int i = 0; i < count; ++i) {
        VireoAction* action = params.batch[i];
        if (action == nullptr || action->effect == nullptr)
            continue;
        bool createdBackground = false;
        if (action->effect->needsBackground && !HasBackgroundLayer()) {
            CreateBackground();
            createdBackground = true;
        }
        if (action->effect->initializeFirst)
            InitializeAction();
        if (action->resize != nullptr) {
            // A size the host refuses stops the batch: what follows was chosen for that size.
            const bool resized = Resized(*action);
            // The registry follows the picture's new size, however many resize steps come.
            if (resized)
                params.RegenerateForImage();
            // ResolveFrom starts at i itself, because this entry's effect is played after its own
            // resize; a background made for it is removed before leaving.
            if (!resized || !ResolveFrom(params, i)) {
                if (createdBackground)
                    DeleteBackground();
                colorSettings.Restore();
                return resized ? static_cast<PIErr>(errEffectNotFound) : PIErr {piUserCanceledErr};
            }
        }
        LogInfo("Processing: %s/%s/%s", action->moduleName, action->setName, action->effectName);
        ReportStep(i, count, *action);
        int code = 0;
        {
            const CollectedErrors errors;
            code = player.Play(action->effect, nullptr);
            if (code != 0) {
                LogImageError();
                LogError("Error executing %s/%s/%s", action->moduleName, action->setName, action->effectName);
            }
        }
        // The mask and the background's removal happen even when the play failed, before the batch
        // stops.
        if (action->maskMode > 0)
            ExecuteCreateMask(action->maskMode == 2);
        if (createdBackground)
            DeleteBackground();
        // Any play code other than 0 ends the batch as cancelled, and later entries are not
        // played.
        if (code != 0) {
            result = piUserCanceledErr;
            break;
        }
    }
    colorSettings.Restore();
    // The merged image goes to the clipboard, from where ExecuteFlatten pastes it into the user's
    // document.
    if (params.mergeResults) {
        SelectAll();
        PlaySilently(eventCopyMerged, nullptr);
    }
    return result;
}

PIErr ExecuteFlatten(void* data)
{
    VireoParams& params = *static_cast<VireoParams*>(data);
    // Every resize is played again here on the user's document, so that it has the copy's size
    // before the paste; the first one refused cancels the step.
    for (const VireoAction* action : params.batch) {
        if (action != nullptr && action->resize != nullptr && !Resized(*action))
            return piUserCanceledErr;
    }
    PlaySilently(eventSelect, On(Property(classLayer, keyBackground)));

    PIUDescriptor paste = PIUDescriptor::Make();
    sPSActionDescriptor->PutEnumerated(paste, keyAntiAlias, typeAntiAlias, enumAntiAliasNone);
    PlaySilently(eventPaste, paste);

    // One entry names the layer after its effect; more entries use kMergedLayerName.
    const std::string name = params.batch.Count() == 1 ? params.batch[0]->effectName : kMergedLayerName;
    PIUDescriptor layer = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(layer, keyName, name.c_str());
    PIUDescriptor rename = On(Ordinal(classLayer, enumTarget));
    sPSActionDescriptor->PutObject(rename, keyTo, classLayer, layer);
    PlaySilently(eventSet, rename);

    PIUDescriptor move = On(Ordinal(classLayer, enumTarget));
    sPSActionDescriptor->PutReference(move, keyTo, Ordinal(classLayer, enumFront));
    PlaySilently(eventMove, move);

    if (params.createMask)
        ExecuteCreateMask(params.hideEffect);
    return piNoErr;
}

int32_t RunBatch(VireoParams* params, int32_t sourceDocumentID)
{
    int32_t copyID = 0;
    if (params->mergeResults) {
        PIUDescriptor duplicate = On(Ordinal(classDocument, enumFirst));
        sPSActionDescriptor->PutBoolean(duplicate, keyMerged, true);
        const PIErr duplicated = PlaySilently(eventDuplicate, duplicate);
        copyID = TargetDocumentID();
        // Without its own copy the batch would run on the user's document, and the copy's
        // closing would then close that document unsaved.
        if (duplicated != piNoErr || copyID == 0 || copyID == sourceDocumentID) {
            LogError(
                "The merged copy of the document could not be made (code %d); the document is unchanged.",
                duplicated);
            SelectDocument(sourceDocumentID);
            return duplicated != piNoErr ? duplicated : PIErr {piUserCanceledErr};
        }
    }
    const std::string name = params->batch.Count() == 1 ? params->batch[0]->effectName : kBatchName;
    // All entries form one history state, named after the single effect or kBatchName.
    PIErr result = SuspendHistoryOfTarget(ReallyExecute, params, name);
    // Only after a successful run: the copy is closed unsaved by its ID, the user's document is
    // brought back, and the paste forms a second history state with the same name.
    if (result == piNoErr && params->mergeResults) {
        CloseWithoutSaving(copyID);
        SelectDocument(sourceDocumentID);
        result = SuspendHistoryOfTarget(ExecuteFlatten, params, name);
    }
    return result;
}
