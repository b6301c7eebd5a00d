#include "VireoExecution.h"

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

constexpr DescriptorKeyID kTo = PI_CODE('T', ' ', ' ', ' ');
constexpr DescriptorClassID kDocument = PI_CODE('D', 'c', 'm', 'n');
constexpr DescriptorClassID kLayer = PI_CODE('L', 'y', 'r', ' ');
constexpr DescriptorClassID kChannel = PI_CODE('C', 'h', 'n', 'l');
constexpr DescriptorEnumTypeID kOrdinal = PI_CODE('O', 'r', 'd', 'n');
constexpr DescriptorEnumID kTarget = PI_CODE('T', 'r', 'g', 't');
constexpr const char* kBatchName = "Norvane Dozerid";
constexpr const char* kMergedLayerName = "Norvane Dozerid Layer";

PIErr SelectAll()
{
    PIUDescriptor descriptor = On(Property(kChannel, PI_CODE('f', 's', 'e', 'l')));
    sPSActionDescriptor->PutEnumerated(descriptor, kTo, kOrdinal, PI_CODE('A', 'l', ' ', ' '));
    return PlaySilently(PI_CODE('s', 'e', 't', 'd'), descriptor);
}

void SetColor(DescriptorKeyID property, double level)
{
    PIUDescriptor color = PIUDescriptor::Make();
    sPSActionDescriptor->PutFloat(color, PI_CODE('R', 'd', ' ', ' '), level);
    sPSActionDescriptor->PutFloat(color, PI_CODE('G', 'r', 'n', ' '), level);
    sPSActionDescriptor->PutFloat(color, PI_CODE('B', 'l', ' ', ' '), level);
    PIUDescriptor descriptor = On(Property(PI_CODE('C', 'l', 'r', ' '), property));
    sPSActionDescriptor->PutObject(descriptor, kTo, PI_CODE('R', 'G', 'B', 'C'), color);
    PlaySilently(PI_CODE('s', 'e', 't', 'd'), descriptor);
}

// The colour settings a run switches the profile prompts off in, and restores.
class ColorSettingsGuard {
public:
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
    const std::string what = action.moduleName + " / " + action.setName + " / " + action.effectName;
    try {
        sPIProgress->StepBegins(done, total, what.c_str());
    } catch (const SuiteUnavailable&) {
    }
}

} // namespace

void InitializeAction()
{
    PIUDescriptor deselect = On(Property(kChannel, PI_CODE('f', 's', 'e', 'l')));
    sPSActionDescriptor->PutEnumerated(deselect, kTo, kOrdinal, PI_CODE('N', 'o', 'n', 'e'));
    PlaySilently(PI_CODE('s', 'e', 't', 'd'), deselect);

    PIUDescriptor layer = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(layer, PI_CODE('N', 'm', ' ', ' '), "~tmp");
    sPSActionDescriptor->PutUnitFloat(layer, PI_CODE('O', 'p', 'c', 't'), PI_CODE('#', 'P', 'r', 'c'), 0);
    PIUReference newLayer = PIUReference::Make();
    sPSActionReference->PutClass(newLayer, kLayer);
    PIUDescriptor make = On(newLayer);
    sPSActionDescriptor->PutObject(make, PI_CODE('U', 's', 'n', 'g'), kLayer, layer);
    PlaySilently(PI_CODE('M', 'k', ' ', ' '), make);

    PIUDescriptor select = On(Ordinal(kLayer, PI_CODE('F', 'r', 'n', 't')));
    sPSActionDescriptor->PutBoolean(select, PI_CODE('M', 'k', 'V', 's'), false);
    PlaySilently(PI_CODE('s', 'l', 'c', 't'), select);

    PIUReference temporary = PIUReference::Make();
    sPSActionReference->PutName(temporary, kLayer, "~tmp");
    PlaySilently(PI_CODE('D', 'l', 't', ' '), On(temporary));
}

void CreateBackground()
{
    PlaySilently(PI_CODE('s', 'l', 'c', 't'), On(LayerIndex(1)));

    PIUReference newLayer = PIUReference::Make();
    sPSActionReference->PutClass(newLayer, kLayer);
    PIUDescriptor below = On(newLayer);
    sPSActionDescriptor->PutBoolean(below, PIUTypeID("below"), true);
    PlaySilently(PI_CODE('M', 'k', ' ', ' '), below);

    PIUReference background = PIUReference::Make();
    sPSActionReference->PutClass(background, PI_CODE('B', 'c', 'k', 'L'));
    PIUDescriptor make = On(background);
    sPSActionDescriptor->PutReference(make, PI_CODE('U', 's', 'n', 'g'), LayerIndex(1));
    PlaySilently(PI_CODE('M', 'k', ' ', ' '), make);
}

void DeleteBackground()
{
    PlaySilently(PI_CODE('D', 'l', 't', ' '), On(LayerIndex(0)));
}

void ExecuteCreateMask(bool hide)
{
    PIUDescriptor make = PIUDescriptor::Make();
    sPSActionDescriptor->PutClass(make, PI_CODE('N', 'w', ' ', ' '), kChannel);
    PIUReference mask = PIUReference::Make();
    sPSActionReference->PutEnumerated(mask, kChannel, kChannel, PI_CODE('M', 's', 'k', ' '));
    sPSActionDescriptor->PutReference(make, PI_CODE('A', 't', ' ', ' '), mask);
    sPSActionDescriptor->PutEnumerated(make, PI_CODE('U', 's', 'n', 'g'), PI_CODE('U', 's', 'r', 'M'),
        hide ? PI_CODE('H', 'd', 'A', 'l') : PI_CODE('R', 'v', 'l', 'A'));
    PlaySilently(PI_CODE('M', 'k', ' ', ' '), make);

    PIUReference paintbrush = PIUReference::Make();
    sPSActionReference->PutClass(paintbrush, PI_CODE('P', 'b', 'T', 'l'));
    PlaySilently(PI_CODE('s', 'l', 'c', 't'), On(paintbrush));

    SetColor(PI_CODE('F', 'r', 'g', 'C'), hide ? 255 : 0);
    SetColor(PI_CODE('B', 'c', 'k', 'C'), hide ? 0 : 255);
}

PIErr ReallyExecute(void* data)
{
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
        if (action->maskMode > 0)
            ExecuteCreateMask(action->maskMode == 2);
        if (createdBackground)
            DeleteBackground();
        if (code != 0) {
            result = piUserCanceledErr;
            break;
        }
    }
    colorSettings.Restore();
    if (params.mergeResults) {
        SelectAll();
        PlaySilently(PI_CODE('C', 'p', 'y', 'M'), nullptr);
    }
    return result;
}

PIErr ExecuteFlatten(void* data)
{
    VireoParams& params = *static_cast<VireoParams*>(data);
    for (const VireoAction* action : params.batch) {
        if (action != nullptr && action->resize != nullptr && !Resized(*action))
            return piUserCanceledErr;
    }
    PlaySilently(PI_CODE('s', 'l', 'c', 't'), On(Property(kLayer, PI_CODE('B', 'c', 'k', 'g'))));

    PIUDescriptor paste = PIUDescriptor::Make();
    sPSActionDescriptor->PutEnumerated(
        paste, PI_CODE('A', 'n', 't', 'A'), PI_CODE('A', 'n', 'n', 't'), PI_CODE('A', 'n', 'n', 'o'));
    PlaySilently(PI_CODE('p', 'a', 's', 't'), paste);

    const std::string name = params.batch.Count() == 1 ? params.batch[0]->effectName : kMergedLayerName;
    PIUDescriptor layer = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(layer, PI_CODE('N', 'm', ' ', ' '), name.c_str());
    PIUDescriptor rename = On(Ordinal(kLayer, kTarget));
    sPSActionDescriptor->PutObject(rename, kTo, kLayer, layer);
    PlaySilently(PI_CODE('s', 'e', 't', 'd'), rename);

    PIUDescriptor move = On(Ordinal(kLayer, kTarget));
    sPSActionDescriptor->PutReference(move, kTo, Ordinal(kLayer, PI_CODE('F', 'r', 'n', 't')));
    PlaySilently(PI_CODE('m', 'o', 'v', 'e'), move);

    if (params.createMask)
        ExecuteCreateMask(params.hideEffect);
    return piNoErr;
}

int32_t RunBatch(VireoParams* params, int32_t sourceDocumentID)
{
    int32_t copyID = 0;
    if (params->mergeResults) {
        PIUDescriptor duplicate = On(Ordinal(kDocument, PI_CODE('F', 'r', 's', 't')));
        sPSActionDescriptor->PutBoolean(duplicate, PI_CODE('M', 'r', 'g', 'd'), true);
        const PIErr duplicated = PlaySilently(PI_CODE('D', 'p', 'l', 'c'), duplicate);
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
    PIErr result = SuspendHistoryOfTarget(ReallyExecute, params, name);
    if (result == piNoErr && params->mergeResults) {
        CloseWithoutSaving(copyID);
        SelectDocument(sourceDocumentID);
        result = SuspendHistoryOfTarget(ExecuteFlatten, params, name);
    }
    return result;
}
