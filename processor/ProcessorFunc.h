// One run's function: a host filter with a curve per parameter over one domain, whether
// the run only stores the measurement or may use a stored one, and its two descriptors:
// the event descriptor for a domain value and the recorded form of the run.
#pragma once

#include "NorvaneArrays.h"
#include "PIUObjects.h"
#include "ProcessorParams.h"

#include <memory>

namespace Norvane {

struct funcDef;
struct domainDef;

class func {
public:
    // One parameter without points per definition of the function, in order.
    func(funcDef* def, domainDef* domain, bool store, bool useStored);

    func(const func&) = delete;
    func& operator=(const func&) = delete;

    // The parameter at index among what each parameter yields; null past the end.
    param* GetParam(int index);
    // The first parameter whose definition has exactly this name; null when none has.
    param* GetParam(const char* name);

    // The filter's event descriptor: every parameter's value for the domain value.
    PIUDescriptor CreatePlayDescriptor(double domainValue) const;
    // The recorded form: 'Domn', then 'PCmp' for a store run, else 'Func', 'UCmp' and
    // 'PLst' with one 'Parm' object per parameter.
    PIUDescriptor CreateDescriptor() const;

    funcDef* def;
    domainDef* domain;
    bool store;
    bool useStored;
    PtrArray<param> params;
};

// "Gaussian Blur" on "Width" without points, neither storing nor using a stored value.
std::unique_ptr<func> GetDefaultFunction();

} // namespace Norvane
