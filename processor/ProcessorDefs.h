// The processor's static tables: the measurable properties of an image (domains), the
// host filters it plays (functions) and their parameters, with the lookups callers use.
#pragma once

#include "NorvaneArrays.h"
#include "PISDK.h"
#include "PITerms.h"

#include <cstdint>
#include <string>

namespace Norvane {

class param;

// Kinds of parameter, by the descriptor type of their values.
enum paramType : uint32_t {
    paramTypeUnitFloat = typeUnitFloat,
    paramTypeInteger = typeInteger,
    paramTypeEnum = PI_CODE('l', 'o', 'n', 'h'),
};

// One measurable property of the image; the range is declared, not enforced.
struct domainDef {
    const char* name; // as script parameters name it
    DescriptorKeyID key; // where its measurement is cached
    double minimum;
    double maximum;
};

// A parameter of a host filter: its kind, its name in script parameters and its key in
// the filter's event descriptor.
class paramDef {
public:
    paramDef(paramType type, const char* name, DescriptorKeyID key);
    virtual ~paramDef() = default;

    paramDef(const paramDef&) = delete;
    paramDef& operator=(const paramDef&) = delete;

    // A definition stands for itself once.
    virtual int GetParamDefCount() const { return 1; }
    virtual paramDef* GetParamDef(int index) { return index == 0 ? this : nullptr; }
    // A new parameter of the matching class, without points; the caller owns it.
    virtual param* CreateParam() = 0;

    paramType type;
    const char* name;
    DescriptorKeyID key;
};

class paramDefUnitFloat : public paramDef {
public:
    paramDefUnitFloat(
        const char* name, DescriptorKeyID key, DescriptorUnitID unit, double minimum, double maximum);
    param* CreateParam() override;

    DescriptorUnitID unit;
    double minimum;
    double maximum;
};

class paramDefInteger : public paramDef {
public:
    paramDefInteger(const char* name, DescriptorKeyID key, int32_t minimum, int32_t maximum);
    param* CreateParam() override;

    int32_t minimum;
    int32_t maximum;
};

struct enumItem {
    std::string name;
    unsigned value;
};

class paramDefEnum : public paramDef {
public:
    paramDefEnum(const char* name, DescriptorKeyID key, DescriptorEnumTypeID enumType);
    param* CreateParam() override;

    void AddItem(const char* itemName, unsigned value);
    // The first item's name with this value; "" when none has it.
    const char* GetName(unsigned value) const;
    // The value of the first item with exactly this name; 0 when none has it.
    unsigned GetEnum(const char* itemName) const;

    DescriptorEnumTypeID enumType;
    PtrArray<enumItem> items;
};

// One host filter and its parameters, in the order they are recorded.
struct funcDef {
    funcDef(const char* name, DescriptorEventID eventID);

    funcDef(const funcDef&) = delete;
    funcDef& operator=(const funcDef&) = delete;

    // Without expansion the definitions as listed; with it, what each definition yields.
    int GetParamDefCount(bool expand) const;
    paramDef* GetParamDef(int index, bool expand) const;

    const char* name;
    DescriptorEventID eventID;
    PtrArray<paramDef> params;
};

extern PtrArray<funcDef> funcs;
extern PtrArray<domainDef> domains;

// Builds the tables on the first call of the plug-in's life (string identifiers are
// converted through the host, so a host call must be under way); later calls keep them.
void InitFuncs();

funcDef* GetFuncDef(int index);
funcDef* GetFuncDef(const char* name);
int GetFuncDefCount();
domainDef* GetDomainDef(int index);
domainDef* GetDomainDef(const char* name);
int GetDomainDefCount();

} // namespace Norvane
