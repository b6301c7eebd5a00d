/*
 * Holds one run's function. The constructor makes one param per definition. GetParam reaches
 * params by their flattened index or by name. The two Create methods build the event descriptor
 * handed to the filter and the descriptor returned for recording.
 */
#include "ProcessorFunc.h"

#include "ProcessorDefs.h"
#include "ProcessorKeys.h"
#include "ProcessorParams.h"

#include <cstring>

namespace Norvane {

using namespace script;

func::func(funcDef* def, domainDef* domain, bool store, bool useStored)
    : def(def)
    , domain(domain)
    , store(store)
    , useStored(useStored)
{
    // Null definitions are skipped, so params can hold fewer entries than def->params.
    for (paramDef* definition : def->params) {
        if (definition != nullptr)
            AddGrowingByFive(params, definition->CreateParam());
    }
}

param* func::GetParam(int index)
{
    if (index < 0)
        return nullptr;
    // Each param yields GetParamCount entries, and the index is reduced by that count until it
    // falls inside one.
    for (param* parameter : params) {
        const int count = parameter->GetParamCount();
        if (index < count)
            return parameter->GetParam(index);
        index -= count;
    }
    return nullptr;
}

param* func::GetParam(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (param* parameter : params) {
        // Matches the definition's name exactly, which is how recorded parameters find their param
        // when read back.
        if (std::strcmp(parameter->def->name, name) == 0)
            return parameter;
    }
    return nullptr;
}

PIUDescriptor func::CreatePlayDescriptor(double domainValue) const
{
    PIUDescriptor descriptor = PIUDescriptor::Make();
    for (const param* parameter : params)
        parameter->AddToPlayDescriptor(descriptor, domainValue);
    return descriptor;
}

PIUDescriptor func::CreateDescriptor() const
{
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(descriptor, kDomain, domain->name);
    // A store run stops after the flag, so no function, use-stored flag or curves are recorded;
    // when read back it gets function 0 again.
    if (store) {
        sPSActionDescriptor->PutBoolean(descriptor, kStoreOnly, true);
        return descriptor;
    }
    sPSActionDescriptor->PutString(descriptor, kFunction, def->name);
    sPSActionDescriptor->PutBoolean(descriptor, kUseStored, useStored);
    PIUList recorded = PIUList::Make();
    for (const param* parameter : params)
        sPSActionList->PutObject(recorded, kParameter, parameter->CreateDescriptor());
    sPSActionDescriptor->PutList(descriptor, kParameters, recorded);
    return descriptor;
}

std::unique_ptr<func> GetDefaultFunction()
{
    // Needs InitFuncs first, since index 0 of both tables must exist.
    return std::make_unique<func>(GetFuncDef(0), GetDomainDef(0), false, false);
}

} // namespace Norvane
