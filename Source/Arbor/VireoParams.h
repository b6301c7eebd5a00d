// One engine run's parameters: the user's choice of module, set and effect, the run
// options, the batch, and the module registry built from the module plug-ins' data.
#pragma once

#include "ActionModel.h"
#include "Arrays.h"
#include "ModuleData.h"
#include "PISDK.h"
#include "VireoResize.h"

#include <memory>
#include <string>
#include <vector>

// One batch entry: an effect by its three names, with an optional resize before it and
// an optional layer mask after it.
class VireoAction {
public:
    // Copies the names and, when given, the resize.
    VireoAction(const char* moduleName, const char* setName, const char* effectName, ActionSet* effect,
        const VireoResize* resize, int maskMode);

    std::string moduleName;
    std::string setName;
    std::string effectName;
    ActionSet* effect; // in the current registry; null until resolved
    std::unique_ptr<VireoResize> resize;
    int32_t maskMode; // 0 no mask, 1 a mask that shows the effect, 2 one that hides it
};

class VireoParams {
public:
    // Builds the registry for the current image: the starting module's record first,
    // then the other known module plug-ins.
    void GenerateModules();
    // Rebuilds the registry for other image facts; false when they are the ones it was
    // last built for.
    bool RegenerateModules(double width, double height, double resolution);
    // Rebuilds the registry for the front document's facts as they are now (after a resize,
    // or when it was last built for a previewed size); false when it was built for them.
    bool RegenerateForImage();

    // Finds every batch entry's effect in the registry built for the front document as it is
    // now (a preview may have left it built for another size); false, with a message that
    // names the entry and the closest names offered, when one is not there.
    bool ResolveBatch();

    bool HasModule(const char* name) const;
    // The registered module of that name, or a new one inserted after every module of an
    // equal or lower type.
    ActionModule* GetModuleByName(
        int type, const char* name, const char* guideDocument, const char* infoAddress);
    ActionSet* GetEffect(const char* module, const char* set, const char* effect) const;

    std::string moduleName;
    std::string setName;
    std::string effectName;
    std::vector<unsigned char> aboutImage; // the About road only
    std::vector<unsigned char> altAboutImage; // the About road only
    bool showBatch = false;
    bool mergeResults = false;
    bool createMask = false;
    bool hideEffect = false;
    PtrArray<VireoAction> batch;
    PtrArray<ActionModule> modules; // sorted by type
    double generatedWidth = 0;
    double generatedHeight = 0;
    double generatedResolution = 0;
    PtrArray<std::string> messages; // effects point at these texts
    PROCESSMODULEDATA* moduleData = nullptr; // the starting module's record; not owned

private:
    void TakeModulesIn();
};

// User defaults kept between runs in the preferences store.
void GetDefParams(VireoParams* params);
void SetDefParams(VireoParams* params);

// Recorded parameters: read from the descriptor a play brings (null: nothing changes),
// and written into a new descriptor that replaces *slot.
PIErr ReadScriptParams(PIActionDescriptor descriptor, VireoParams* params);
PIErr WriteScriptParams(PIActionDescriptor* slot, VireoParams* params);
