#include "VireoParams.h"

#include "HostQueries.h"
#include "ModuleIntake.h"

#include <cstring>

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
    if (moduleData != nullptr)
        ProcessModuleData(moduleData);
    ProcessModules(
        ProcessModuleData, this, moduleData != nullptr ? static_cast<int>(moduleData->moduleType) : 0);
}

void VireoParams::GenerateModules()
{
    TakeModulesIn();
    generatedWidth = GetImageWidth();
    generatedHeight = GetImageHeight();
    generatedResolution = GetImageResolution();
}

bool VireoParams::RegenerateModules(double width, double height, double resolution)
{
    if (width == generatedWidth && height == generatedHeight && resolution == generatedResolution)
        return false;
    SetTemporaryImageSize(width, height, resolution);
    modules.Clear(true, true);
    messages.Clear(true, true);
    TakeModulesIn();
    generatedWidth = width;
    generatedHeight = height;
    generatedResolution = resolution;
    SetTemporaryImageSize(0, 0, 0);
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
    for (ActionModule* module : modules) {
        if (module != nullptr && module->name == name)
            return module;
    }
    auto* module = new ActionModule(type, name, guideDocument, infoAddress);
    int position = 0;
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
