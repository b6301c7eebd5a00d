#include "ProcessorDefs.h"

#include "PIUGetInfo.h"
#include "ProcessorParams.h"

#include <cstring>

namespace Norvane {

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

int funcDef::GetParamDefCount(bool expand) const
{
    if (!expand)
        return params.Count();
    int count = 0;
    for (const paramDef* definition : params)
        count += definition != nullptr ? definition->GetParamDefCount() : 0;
    return count;
}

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

constexpr DescriptorUnitID kPixels = PI_CODE('#', 'P', 'x', 'l');
constexpr DescriptorUnitID kPercent = PI_CODE('#', 'P', 'r', 'c');
constexpr DescriptorKeyID kRadius = PI_CODE('R', 'd', 's', ' ');

// The blend modes a fade may use, in menu order; codes, or string identifiers for the
// modes that have no code.
struct ModeItem {
    const char* name;
    DescriptorEnumID code;
    const char* stringID;
};

const ModeItem kModes[] = {
    {"Normal", PI_CODE('N', 'r', 'm', 'l'), nullptr},
    {"Dissolve", PI_CODE('D', 's', 'l', 'v'), nullptr},
    {"Darken", PI_CODE('D', 'r', 'k', 'n'), nullptr},
    {"Multiply", PI_CODE('M', 'l', 't', 'p'), nullptr},
    {"Color Burn", PI_CODE('C', 'B', 'r', 'n'), nullptr},
    {"Linear Burn", 0, "linearBurn"},
    {"Darker Color", 0, "darkerColor"},
    {"Lighten", PI_CODE('L', 'g', 'h', 'n'), nullptr},
    {"Screen", PI_CODE('S', 'c', 'r', 'n'), nullptr},
    {"Color Dodge", PI_CODE('C', 'D', 'd', 'g'), nullptr},
    {"Linear Dodge", 0, "linearDodge"},
    {"Lighter Color", 0, "lighterColor"},
    {"Overlay", PI_CODE('O', 'v', 'r', 'l'), nullptr},
    {"Soft Light", PI_CODE('S', 'f', 't', 'L'), nullptr},
    {"Hard Light", PI_CODE('H', 'r', 'd', 'L'), nullptr},
    {"Vivid Light", 0, "vividLight"},
    {"Linear Light", 0, "linearLight"},
    {"Pin Light", 0, "pinLight"},
    {"Hard Mix", 0, "hardMix"},
    {"Difference", PI_CODE('D', 'f', 'r', 'n'), nullptr},
    {"Exclusion", PI_CODE('X', 'c', 'l', 'u'), nullptr},
    {"Hue", PI_CODE('H', ' ', ' ', ' '), nullptr},
    {"Saturation", PI_CODE('S', 't', 'r', 't'), nullptr},
    {"Color", PI_CODE('C', 'l', 'r', ' '), nullptr},
    {"Luminosity", PI_CODE('L', 'm', 'n', 's'), nullptr},
};

funcDef* AddFunction(const char* name, DescriptorEventID event)
{
    auto* function = new funcDef(name, event);
    AddGrowingByFive(funcs, function);
    return function;
}

paramDef* Radius()
{
    return new paramDefUnitFloat("Radius", kRadius, kPixels, 0.1, 250);
}

paramDef* BlendMode()
{
    auto* mode = new paramDefEnum("Mode", PI_CODE('M', 'd', ' ', ' '), PI_CODE('B', 'l', 'n', 'M'));
    for (const ModeItem& item : kModes)
        mode->AddItem(item.name, item.stringID != nullptr ? PIUTypeID(item.stringID) : item.code);
    return mode;
}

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
    if (funcs.Count() > 0)
        return;
    AddGrowingByFive(domains, new domainDef {"Width", PI_CODE('W', 'd', 't', 'h'), 1, 30000});
    AddGrowingByFive(domains, new domainDef {"Resolution", PI_CODE('R', 's', 'l', 't'), 10, 1000});
    AddGrowingByFive(domains, new domainDef {"Edge Width", PI_CODE('E', 'd', 'g', 'W'), 0, 255});

    AddGrowingByFive(AddFunction("Gaussian Blur", PI_CODE('G', 's', 'n', 'B'))->params, Radius());
    AddGrowingByFive(AddFunction("High Pass", PI_CODE('H', 'g', 'h', 'P'))->params, Radius());
    funcDef* unsharp = AddFunction("Unsharp Mask", PI_CODE('U', 'n', 's', 'M'));
    AddGrowingByFive(
        unsharp->params, new paramDefUnitFloat("Amount", PI_CODE('A', 'm', 'n', 't'), kPercent, 1, 500));
    AddGrowingByFive(unsharp->params, Radius());
    AddGrowingByFive(unsharp->params, new paramDefInteger("Threshold", PI_CODE('T', 'h', 's', 'h'), 0, 255));
    funcDef* fade = AddFunction("Fade", PI_CODE('F', 'a', 'd', 'e'));
    AddGrowingByFive(
        fade->params, new paramDefUnitFloat("Opacity", PI_CODE('O', 'p', 'c', 't'), kPercent, 0, 100));
    AddGrowingByFive(fade->params, BlendMode());
}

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
