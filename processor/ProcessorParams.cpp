/*
 * Holds a filter parameter whose value is read off a curve of points, each mapping a domain value
 * to a parameter value. curveParam does the shared work of recording points, reading them back,
 * putting a value into the event descriptor and formatting it. For all of this it relies on each
 * kind's ComputeValue, PutValue and GetValue. Float and integer kinds interpolate with CurveAt,
 * while enums take the nearest point. Member templates are defined here and instantiated for the
 * three value types.
 */
#include "ProcessorParams.h"

#include "ProcessorDefs.h"
#include "ProcessorKeys.h"

#include <cmath>
#include <cstdio>

namespace Norvane {

namespace {

using namespace script;

// The curve's value at x: the first point's value left of the first point, the last
// point's value from the last point on, else the straight line between the two points
// around x (and *between is set). Needs at least one point.
template <typename Y>
double CurveAt(const Array<double>& xs, const Array<Y>& ys, int count, double x, bool* between)
{
    *between = false;
    // Points are taken in stored order, and the first point lying right of x decides the segment.
    // With points (10,1) and (20,3), x = 5 gives 1 and x = 15 gives 1 + 5 × 2 / 10 = 2. Both x =
    // 20 and x = 25 end the loop and give 3.
    if (xs[0] > x)
        return ys[0];
    for (int i = 1; i < count; ++i) {
        if (xs[i] > x) {
            *between = true;
            const double x0 = xs[i - 1];
            const double y0 = ys[i - 1];
            // The line is computed in double whatever Y is, so integer kinds round afterwards.
            return y0 + (x - x0) * (static_cast<double>(ys[i]) - y0) / (xs[i] - x0);
        }
    }
    return ys[count - 1];
}

} // namespace

param::param(paramDef* def)
    : def(def)
{
}

template <typename Y> PIUDescriptor curveParam<Y>::CreateDescriptor() const
{
    PIUDescriptor descriptor = PIUDescriptor::Make();
    // The definition's name under kName is what ReadRecordedParameters matches on when read back.
    sPSActionDescriptor->PutString(descriptor, kName, def->name);
    PIUList points = PIUList::Make();
    for (int i = 0; i < GetPointCount(); ++i) {
        PIUDescriptor point = PIUDescriptor::Make();
        sPSActionDescriptor->PutFloat(point, kHorizontal, xs[i]);
        PutValue(point, kVertical, ys[i]);
        sPSActionList->PutObject(points, kPoint, point);
    }
    sPSActionDescriptor->PutList(descriptor, kCurve, points);
    return descriptor;
}

template <typename Y> void curveParam<Y>::ParseDescriptor(PIActionDescriptor descriptor)
{
    PIUList points;
    // With no descriptor or no curve the points held stay as they are.
    if (descriptor == nullptr || sPSActionDescriptor->GetList(descriptor, kCurve, points.Out()) != piNoErr)
        return;
    uint32_t count = 0;
    // Should the count fail it stays 0 and nothing is added.
    sPSActionList->GetCount(points, &count);
    for (uint32_t i = 0; i < count; ++i) {
        PIUDescriptor point;
        double x = 0;
        Y y {};
        // A point without both coordinates is no point of the curve.
        if (sPSActionList->GetObject(points, i, nullptr, point.Out()) != piNoErr
            || sPSActionDescriptor->GetFloat(point, kHorizontal, &x) != piNoErr
            || GetValue(point, kVertical, &y) != piNoErr)
            continue;
        // xs and ys grow together so their counts stay equal, which GetPointCount, counting only
        // xs, relies on; points are appended unsorted.
        AddGrowingByFive(xs, x);
        AddGrowingByFive(ys, y);
    }
}

template <typename Y>
void curveParam<Y>::AddToPlayDescriptor(PIActionDescriptor descriptor, double domainValue) const
{
    PutValue(descriptor, def->key, ComputeValue(domainValue));
}

template <typename Y> std::string curveParam<Y>::ValueText(double domainValue) const
{
    char value[32];
    // %g drops trailing zeros: integer 3 prints "3" and float 1.5 prints "1.5".
    std::snprintf(value, sizeof value, "%g", static_cast<double>(ComputeValue(domainValue)));
    return std::string(def->name) + " " + value;
}

// Needed because the member templates are defined only in this file; these are the value types of
// the three kinds.
template class curveParam<double>;
template class curveParam<int32_t>;
template class curveParam<uint32_t>;

paramUnitFloat::paramUnitFloat(paramDefUnitFloat* def)
    : curveParam(def)
{
}

double paramUnitFloat::ComputeValue(double x) const
{
    // Without points the answer is 0, and CurveAt, which reads the first point, is not called.
    if (GetPointCount() == 0)
        return 0;
    bool between = false;
    return CurveAt(xs, ys, GetPointCount(), x, &between);
}

void paramUnitFloat::PutValue(PIActionDescriptor descriptor, DescriptorKeyID key, double value) const
{
    sPSActionDescriptor->PutUnitFloat(
        descriptor, key, static_cast<const paramDefUnitFloat*>(def)->unit, value);
}

PIErr paramUnitFloat::GetValue(PIActionDescriptor descriptor, DescriptorKeyID key, double* value) const
{
    DescriptorUnitID unit = 0;
    // The recorded unit is read and dropped; the number is kept as it stands.
    return sPSActionDescriptor->GetUnitFloat(descriptor, key, &unit, value);
}

paramInteger::paramInteger(paramDefInteger* def)
    : curveParam(def)
{
}

int32_t paramInteger::ComputeValue(double x) const
{
    if (GetPointCount() == 0)
        return 0;
    bool between = false;
    const double value = CurveAt(xs, ys, GetPointCount(), x, &between);
    // Between two integers the line stays within the range of 32-bit integers.
    return between ? static_cast<int32_t>(value + 0.5) : static_cast<int32_t>(value);
}

void paramInteger::PutValue(PIActionDescriptor descriptor, DescriptorKeyID key, int32_t value) const
{
    sPSActionDescriptor->PutInteger(descriptor, key, value);
}

PIErr paramInteger::GetValue(PIActionDescriptor descriptor, DescriptorKeyID key, int32_t* value) const
{
    return sPSActionDescriptor->GetInteger(descriptor, key, value);
}

paramEnum::paramEnum(paramDefEnum* def)
    : curveParam(def)
{
}

std::string paramEnum::ValueText(double domainValue) const
{
    // A value no item has gives an empty name, as in "Mode ".
    return std::string(def->name) + " "
        + static_cast<const paramDefEnum*>(def)->GetName(ComputeValue(domainValue));
}

uint32_t paramEnum::ComputeValue(double x) const
{
    uint32_t nearest = 0;
    // Starting from infinity lets the first point always win, and the strict comparison keeps the
    // earlier point on a tie. With points at 10 and 20, x = 15 takes the first.
    double distance = INFINITY;
    for (int i = 0; i < GetPointCount(); ++i) {
        const double d = std::fabs(xs[i] - x);
        if (d < distance) {
            distance = d;
            nearest = ys[i];
        }
    }
    return nearest;
}

void paramEnum::PutValue(PIActionDescriptor descriptor, DescriptorKeyID key, uint32_t value) const
{
    sPSActionDescriptor->PutEnumerated(
        descriptor, key, static_cast<const paramDefEnum*>(def)->enumType, value);
}

PIErr paramEnum::GetValue(PIActionDescriptor descriptor, DescriptorKeyID key, uint32_t* value) const
{
    DescriptorEnumTypeID type = 0;
    // The enum type found is dropped; only the value is kept.
    return sPSActionDescriptor->GetEnumerated(descriptor, key, &type, value);
}

} // namespace Norvane
