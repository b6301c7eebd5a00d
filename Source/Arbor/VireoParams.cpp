/*
 * Builds and queries the run's module registry. TakeModulesIn feeds the starting module's record
 * first, then the other module plug-ins' answers, through ProcessModuleData, which files each
 * parsed set under its module by calling GetModuleByName. The width, height and resolution the
 * registry was built for are kept, so RegenerateModules rebuilds only when they differ. It clears
 * the modules, and the messages their effects point at, before taking modules in again.
 * ResolveBatch rebuilds for the front document and then binds every batch entry to an effect by
 * its three names, logging close alternatives when one is missing.
 */
#include "VireoParams.h"

#include "NameSuggestions.h"
#include "VireoParamsIntake.h"
#include "host/HostQueries.h"
#include "run/RunLog.h"

#include <cstring>

// The resize is deep-copied into an owned VireoResize, so the caller's object may be a temporary;
// a null resize leaves the entry without one.
VireoAction::VireoAction(const char* moduleName, const char* setName, const char* effectName,
    ActionSet* effect, const VireoResize* resize, int maskMode)
    : moduleName(moduleName)
    , setName(setName)
    , effectName(effectName)
    , effect(effect)
    , resize(resize != nullptr ? std::make_unique<VireoResize>(*resize) : nullptr)
    , maskMode(maskMode)
{
}

void VireoParams::TakeModulesIn()
{
    // The starting module's own record goes in first, so its modules come before others of the
    // same type, and ProcessModule later skips any module name it already registered.
    if (moduleData != nullptr)
        ProcessModuleData(moduleData);
    // With no starting record the type passed is 0, which ProcessModules treats as asking every
    // known module plug-in.
    ProcessModules(
        ProcessModuleData, this, moduleData != nullptr ? static_cast<int>(moduleData->moduleType) : 0);
}

void VireoParams::GenerateModules()
{
    TakeModulesIn();
    // Records the facts this registry was built for; RegenerateModules compares against them to
    // skip a rebuild.
    generatedWidth = GetImageWidth();
    generatedHeight = GetImageHeight();
    generatedResolution = GetImageResolution();
}

bool VireoParams::RegenerateModules(double width, double height, double resolution)
{
    // Exact equality: built for 3000 x 2000 at 300, a request for those same three values returns
    // false and leaves modules untouched.
    if (width == generatedWidth && height == generatedHeight && resolution == generatedResolution)
        return false;
    // Sets the requested facts as the temporary image size for the rebuild only; the call with
    // zeros at the end clears it again.
    SetTemporaryImageSize(width, height, resolution);
    // Messages are cleared with the modules because effects hold raw pointers into those texts.
    modules.Clear(true, true);
    messages.Clear(true, true);
    TakeModulesIn();
    generatedWidth = width;
    generatedHeight = height;
    generatedResolution = resolution;
    SetTemporaryImageSize(0, 0, 0);
    return true;
}

bool VireoParams::RegenerateForImage()
{
    return RegenerateModules(GetImageWidth(), GetImageHeight(), GetImageResolution());
}

namespace {

// Collects the names of the non-null items in their order, for the suggestion text.
template <class Item> std::vector<std::string> Names(const PtrArray<Item>& items)
{
    std::vector<std::string> names;
    for (const Item* item : items) {
        if (item != nullptr)
            names.push_back(item->name);
    }
    return names;
}

// The names offered for this image where the entry's names stop matching: the closest
// module, set or effect names, or what is offered at that level.
std::string MissingEffectHint(const VireoParams& params, const VireoAction& action)
{
    // Walks the levels outermost first and stops at the first name not found, so a wrong module
    // name gets module suggestions even when the set and effect names exist elsewhere.
    const ActionModule* module = FindNamed(params.modules, action.moduleName);
    if (module == nullptr)
        return SuggestionText(action.moduleName, Names(params.modules));
    const ActionFile* set = FindNamed(module->files, action.setName);
    if (set == nullptr)
        return SuggestionText(action.setName, Names(module->files));
    return SuggestionText(action.effectName, Names(set->sets));
}

} // namespace

bool VireoParams::ResolveBatch()
{
    // The registry may have been built for a previewed size, so it is rebuilt for the current
    // document before any lookup.
    RegenerateForImage();
    for (VireoAction* action : batch) {
        if (action == nullptr)
            continue;
        // Every non-null entry is looked up again, replacing any pointer into an earlier registry.
        action->effect
            = GetEffect(action->moduleName.c_str(), action->setName.c_str(), action->effectName.c_str());
        if (action->effect == nullptr) {
            LogError("The effect %s/%s/%s is not available for this image.%s", action->moduleName,
                action->setName, action->effectName, MissingEffectHint(*this, *action));
            // Stops at the first entry not found; entries before it are already bound to the new
            // registry.
            return false;
        }
    }
    return true;
}

bool VireoParams::HasModule(const char* name) const
{
    for (const ActionModule* module : modules) {
        if (module != nullptr && module->name == name)
            return true;
    }
    return false;
}

ActionModule* VireoParams::GetModuleByName(
    int type, const char* name, const char* guideDocument, const char* infoAddress)
{
    // An existing module of that name is returned as is; its type, guide and info address are not
    // updated.
    for (ActionModule* module : modules) {
        if (module != nullptr && module->name == name)
            return module;
    }
    auto* module = new ActionModule(type, name, guideDocument, infoAddress);
    int position = 0;
    // Scans from the end for the last non-null module whose type is at most the new one and
    // inserts after it: types [10, 10, 20] with a new 10 give position 2, before the 20. With none
    // found it goes first.
    for (int i = modules.LastIndex(); i >= 0; --i) {
        if (modules[i] != nullptr && modules[i]->type <= type) {
            position = i + 1;
            break;
        }
    }
    modules.InsertItemAt(module, position);
    return module;
}

ActionSet* VireoParams::GetEffect(const char* module, const char* set, const char* effect) const
{
    // Exact names at each level; the first match in registry order wins, so a duplicate further on
    // is never returned.
    for (const ActionModule* candidate : modules) {
        if (candidate == nullptr || candidate->name != module)
            continue;
        for (const ActionFile* file : candidate->files) {
            if (file == nullptr || file->name != set)
                continue;
            for (ActionSet* found : file->sets) {
                if (found != nullptr && found->name == effect)
                    return found;
            }
        }
    }
    return nullptr;
}
