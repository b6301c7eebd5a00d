// A command's parameters as data: each one's key, type, unit, range, whether it is required
// and its value when absent. The checker below reads these declarations, and so do the
// validation tests and the check of the vocabulary's tables, so each range is written once.
#pragma once

#include "ActionValues.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

enum class ParameterType {
    UnitFloat, // a unit float in the declared unit
    Integer, // a long
    Number, // a double
    Flag, // a boolean
    IntegerList, // a list of exactly `count` longs, each within the range
};

struct Parameter {
    uint32_t key;
    ParameterType type;
    double minimum = 0;
    double maximum = 0;
    uint32_t unit = 0; // UnitFloat only
    std::size_t count = 0; // IntegerList only
    bool required = true;
    double fallback = 0; // an optional number's or flag's value when it is absent

    // The same parameter, optional, worth fallback when absent.
    constexpr Parameter Optional(double whenAbsent = 0) const
    {
        Parameter optional = *this;
        optional.required = false;
        optional.fallback = whenAbsent;
        return optional;
    }
};

constexpr Parameter UnitFloatIn(uint32_t key, uint32_t unit, double minimum, double maximum)
{
    return {key, ParameterType::UnitFloat, minimum, maximum, unit};
}
constexpr Parameter IntegerIn(uint32_t key, int32_t minimum, int32_t maximum)
{
    return {key, ParameterType::Integer, double(minimum), double(maximum)};
}
constexpr Parameter NumberIn(uint32_t key, double minimum, double maximum)
{
    return {key, ParameterType::Number, minimum, maximum};
}
constexpr Parameter IntegersIn(uint32_t key, std::size_t count, int32_t minimum, int32_t maximum)
{
    return {key, ParameterType::IntegerList, double(minimum), double(maximum), 0, count};
}
constexpr Parameter OptionalFlag(uint32_t key, bool whenAbsent = false)
{
    return Parameter {key, ParameterType::Flag}.Optional(whenAbsent ? 1 : 0);
}

// The parameters of a command (owner: its event) or of an object inside its descriptor
// (owner: the object's class).
struct ParameterSet {
    uint32_t owner;
    std::vector<Parameter> parameters;
};

// Throws CommandError(piParamErr) naming key unless minimum <= value <= maximum.
void CheckRange(double value, uint32_t key, double minimum, double maximum);

// A descriptor checked against its declaration: every declared parameter present when
// required, of its type (and unit), within its range. The constructor throws CommandError
// naming the key: piKeyNotFoundErr, piWrongTypeErr or piParamErr. Keys the declaration does not
// name are left to the command.
class CheckedParameters {
public:
    CheckedParameters(const ActionDescriptor& parameters, const ParameterSet& declaration);

    // A unit float's, long's or double's value; the fallback when absent.
    double Number(uint32_t key) const;
    int32_t Integer(uint32_t key) const;
    bool Flag(uint32_t key) const;
    // A list's longs; empty when absent.
    std::vector<int32_t> Integers(uint32_t key) const;
    bool Has(uint32_t key) const { return parameters.Has(key); }

private:
    const Parameter& Declared(uint32_t key) const;

    const ActionDescriptor& parameters;
    const ParameterSet& declaration;
};

} // namespace platform
