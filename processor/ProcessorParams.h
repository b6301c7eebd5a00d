// A filter parameter with its curve: points from a domain value to a parameter value,
// the value read off the curve for a measurement, and the recorded form of the curve.
#pragma once

#include "NorvaneArrays.h"
#include "PIUObjects.h"

#include <cstdint>
#include <string>

namespace Norvane {

class paramDef;
class paramDefUnitFloat;
class paramDefInteger;
class paramDefEnum;

class param {
public:
    explicit param(paramDef* def);
    virtual ~param() = default;

    param(const param&) = delete;
    param& operator=(const param&) = delete;

    // A parameter stands for itself once.
    virtual int GetParamCount() const { return 1; }
    virtual int GetPointCount() const { return xs.Count(); }
    // The domain value of a point; 0 past the last point.
    virtual double GetX(int index) const { return xs[index]; }
    virtual param* GetParam(int index) { return index == 0 ? this : nullptr; }
    // The recorded form: the definition's name under 'Nm  ' and the points under 'Crv '.
    virtual PIUDescriptor CreateDescriptor() const = 0;
    // Appends the points of a recorded form after those already held.
    virtual void ParseDescriptor(PIActionDescriptor descriptor) = 0;
    // Puts the value for the domain value under the definition's key.
    virtual void AddToPlayDescriptor(PIActionDescriptor descriptor, double domainValue) const = 0;
    // The parameter's name and its value for the domain value, for messages: "Radius 1.5".
    virtual std::string ValueText(double domainValue) const = 0;

    paramDef* def;
    Array<double> xs;
};

// The parts every kind shares: points whose values have type Y, read, written and put
// in the kind's own descriptor form.
template <typename Y> class curveParam : public param {
public:
    using param::param;

    PIUDescriptor CreateDescriptor() const override;
    void ParseDescriptor(PIActionDescriptor descriptor) override;
    void AddToPlayDescriptor(PIActionDescriptor descriptor, double domainValue) const override;
    std::string ValueText(double domainValue) const override;

    virtual Y ComputeValue(double x) const = 0;

    Array<Y> ys;

protected:
    // A value in the kind's descriptor form, under key.
    virtual void PutValue(PIActionDescriptor descriptor, DescriptorKeyID key, Y value) const = 0;
    virtual PIErr GetValue(PIActionDescriptor descriptor, DescriptorKeyID key, Y* value) const = 0;
};

class paramUnitFloat : public curveParam<double> {
public:
    explicit paramUnitFloat(paramDefUnitFloat* def);
    // The straight line between the points around x; level beyond the end points; 0 without points.
    double ComputeValue(double x) const override;

protected:
    void PutValue(PIActionDescriptor descriptor, DescriptorKeyID key, double value) const override;
    PIErr GetValue(PIActionDescriptor descriptor, DescriptorKeyID key, double* value) const override;
};

class paramInteger : public curveParam<int32_t> {
public:
    explicit paramInteger(paramDefInteger* def);
    // As for unit floats, an interpolated value rounded by adding 0.5 and truncating
    // toward zero; the end values as they are.
    int32_t ComputeValue(double x) const override;

protected:
    void PutValue(PIActionDescriptor descriptor, DescriptorKeyID key, int32_t value) const override;
    PIErr GetValue(PIActionDescriptor descriptor, DescriptorKeyID key, int32_t* value) const override;
};

class paramEnum : public curveParam<uint32_t> {
public:
    explicit paramEnum(paramDefEnum* def);
    // The value of the point nearest to x, the earlier one on a tie; 0 without points.
    uint32_t ComputeValue(double x) const override;
    // The item's name in place of its number.
    std::string ValueText(double domainValue) const override;

protected:
    void PutValue(PIActionDescriptor descriptor, DescriptorKeyID key, uint32_t value) const override;
    PIErr GetValue(PIActionDescriptor descriptor, DescriptorKeyID key, uint32_t* value) const override;
};

} // namespace Norvane
