/*
 * Builds and serves the processor's global tables: the domains an image can be measured on and the
 * host filters, each with its parameter definitions. InitFuncs fills funcs and domains once, and
 * the lookups read them by position or by exact name. Each parameter definition makes a run-time
 * param of its own kind through CreateParam, which is how a func gets its parameters. Enum
 * definitions keep name and value pairs that turn values into names for messages and back.
 */
#include "ProcessorDefs.h"

#include "PITerms.h"
#include "PIUGetInfo.h"
#include "ProcessorKeys.h"
#include "ProcessorParams.h"

#include <cstring>

namespace Norvane {

// Positions follow the order InitFuncs adds entries; index 0 of each is the default that
// GetDefaultFunction and store runs use.
PtrArray<funcDef> funcs;
PtrArray<domainDef> domains;

paramDef::paramDef(paramType type, const char* name, DescriptorKeyID key)
    : type(type)
    , name(name)
    , key(key)
{
}

paramDefUnitFloat::paramDefUnitFloat(
    const char* name, DescriptorKeyID key, DescriptorUnitID unit, double minimum, double maximum)
    : paramDef(paramTypeUnitFloat, name, key)
    , unit(unit)
    , minimum(minimum)
    , maximum(maximum)
{
}

// The new param keeps this definition's pointer, so the definition must outlive it.
param* paramDefUnitFloat::CreateParam()
{
    return new paramUnitFloat(this);
}

paramDefInteger::paramDefInteger(const char* name, DescriptorKeyID key, int32_t minimum, int32_t maximum)
    : paramDef(paramTypeInteger, name, key)
    , minimum(minimum)
    , maximum(maximum)
{
}

param* paramDefInteger::CreateParam()
{
    return new paramInteger(this);
}

paramDefEnum::paramDefEnum(const char* name, DescriptorKeyID key, DescriptorEnumTypeID enumType)
    : paramDef(paramTypeEnum, name, key)
    , enumType(enumType)
{
}

param* paramDefEnum::CreateParam()
{
    return new paramEnum(this);
}

// Items stay in the order added and duplicates are kept, so both lookups below see only the first
// match.
void paramDefEnum::AddItem(const char* itemName, unsigned value)
{
    AddGrowingByFive(items, new enumItem {itemName, value});
}

const char* paramDefEnum::GetName(unsigned value) const
{
    for (const enumItem* item : items) {
        if (item != nullptr && item->value == value)
            return item->name.c_str();
    }
    return "";
}

unsigned paramDefEnum::GetEnum(const char* itemName) const
{
    for (const enumItem* item : items) {
        // A name match is exact and case-sensitive, and a miss answers 0, which cannot be told
        // apart from an item whose value is 0.
        if (item != nullptr && item->name == itemName)
            return item->value;
    }
    return 0;
}

funcDef::funcDef(const char* name, DescriptorEventID eventID)
    : name(name)
    , eventID(eventID)
{
}

// With expansion each definition adds its own count and null entries add nothing; Unsharp Mask's
// three single definitions give 3.
int funcDef::GetParamDefCount(bool expand) const
{
    if (!expand)
        return params.Count();
    int count = 0;
    for (const paramDef* definition : params)
        count += definition != nullptr ? definition->GetParamDefCount() : 0;
    return count;
}

// Without expansion the index goes straight to the array. With it the index is worn down by each
// definition's count: for Unsharp Mask, index 2 passes Amount (2 becomes 1) and Radius (1 becomes
// 0), then Threshold yields itself.
paramDef* funcDef::GetParamDef(int index, bool expand) const
{
    if (!expand)
        return params[index];
    if (index < 0)
        return nullptr;
    for (paramDef* definition : params) {
        if (definition == nullptr)
            continue;
        const int count = definition->GetParamDefCount();
        if (index < count)
            return definition->GetParamDef(index);
        index -= count;
    }
    return nullptr;
}

namespace {

// The blend modes a fade may use, in menu order; codes, or string identifiers for the
// modes that have no code.
struct ModeItem {
    const char* name;
    DescriptorEnumID code;
    const char* stringID;
};

// Entries with code 0 take their value from the string identifier when BlendMode builds the enum.
const ModeItem kModes[] = {
    {"Normal", enumNormal, nullptr},
    {"Dissolve", enumDissolve, nullptr},
    {"Darken", enumDarken, nullptr},
    {"Multiply", enumMultiply, nullptr},
    {"Color Burn", enumColorBurn, nullptr},
    {"Linear Burn", 0, "linearBurn"},
    {"Darker Color", 0, "darkerColor"},
    {"Lighten", enumLighten, nullptr},
    {"Screen", enumScreen, nullptr},
    {"Color Dodge", enumColorDodge, nullptr},
    {"Linear Dodge", 0, "linearDodge"},
    {"Lighter Color", 0, "lighterColor"},
    {"Overlay", enumOverlay, nullptr},
    {"Soft Light", enumSoftLight, nullptr},
    {"Hard Light", enumHardLight, nullptr},
    {"Vivid Light", 0, "vividLight"},
    {"Linear Light", 0, "linearLight"},
    {"Pin Light", 0, "pinLight"},
    {"Hard Mix", 0, "hardMix"},
    {"Difference", enumDifference, nullptr},
    {"Exclusion", enumExclusion, nullptr},
    {"Hue", enumHue, nullptr},
    {"Saturation", enumSaturation, nullptr},
    {"Color", enumColor, nullptr},
    {"Luminosity", enumLuminosity, nullptr},
};

// Appending here fixes each function's position, so the order of calls in InitFuncs sets
// GetFuncDef(0).
funcDef* AddFunction(const char* name, DescriptorEventID event)
{
    auto* function = new funcDef(name, event);
    AddGrowingByFive(funcs, function);
    return function;
}

// A fresh definition each call, so every function owns its own Radius; 0.1 to 250 pixels.
paramDef* Radius()
{
    return new paramDefUnitFloat("Radius", keyRadius, unitPixels, 0.1, 250);
}

paramDef* BlendMode()
{
    auto* mode = new paramDefEnum("Mode", keyMode, typeBlendMode);
    for (const ModeItem& item : kModes)
        mode->AddItem(item.name, item.stringID != nullptr ? PIUTypeID(item.stringID) : item.code);
    return mode;
}

// A linear scan for the first entry whose name matches exactly by strcmp; a null name or no match
// gives null, and null entries are skipped.
template <typename Item> Item* Find(const PtrArray<Item>& table, const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (Item* item : table) {
        if (item != nullptr && std::strcmp(item->name, name) == 0)
            return item;
    }
    return nullptr;
}

} // namespace

void InitFuncs()
{
    // Only funcs is checked, so calling again after a build adds no duplicates to either table.
    if (funcs.Count() > 0)
        return;
    // Width comes first and is the default domain; ProcessorRun measures it in pixels.
    AddGrowingByFive(domains, new domainDef {"Width", keyWidth, 1, 30000});
    AddGrowingByFive(domains, new domainDef {"Resolution", keyResolution, 10, 1000});
    AddGrowingByFive(domains, new domainDef {"Edge Width", Norvane::script::kEdgeWidth, 0, 255});

    // Parameters are recorded and played in this order; Unsharp Mask has Amount, Radius, then
    // Threshold.
    AddGrowingByFive(AddFunction("Gaussian Blur", eventGaussianBlur)->params, Radius());
    AddGrowingByFive(AddFunction("High Pass", eventHighPass)->params, Radius());
    funcDef* unsharp = AddFunction("Unsharp Mask", eventUnsharpMask);
    AddGrowingByFive(unsharp->params, new paramDefUnitFloat("Amount", keyAmount, unitPercent, 1, 500));
    AddGrowingByFive(unsharp->params, Radius());
    AddGrowingByFive(unsharp->params, new paramDefInteger("Threshold", keyThreshold, 0, 255));
    funcDef* fade = AddFunction("Fade", eventFade);
    AddGrowingByFive(fade->params, new paramDefUnitFloat("Opacity", keyOpacity, unitPercent, 0, 100));
    AddGrowingByFive(fade->params, BlendMode());
}

// By position in the order InitFuncs added them, with no range check here.
funcDef* GetFuncDef(int index)
{
    return funcs[index];
}

funcDef* GetFuncDef(const char* name)
{
    return Find(funcs, name);
}

int GetFuncDefCount()
{
    return funcs.Count();
}

domainDef* GetDomainDef(int index)
{
    return domains[index];
}

domainDef* GetDomainDef(const char* name)
{
    return Find(domains, name);
}

int GetDomainDefCount()
{
    return domains.Count();
}

} // namespace Norvane
