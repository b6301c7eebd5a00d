// A command's parameters as data: each one's key, type, unit, range, whether it is required
// and its value when absent. The checker below reads these declarations, and so do the
// validation tests and the check of the vocabulary's tables, so each range is written once.
#pragma once

#include "ActionValues.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace platform {

enum class ParameterType {
    UnitFloat, // a finite unit float in one of the declared units
    Integer, // a long
    Number, // a finite double
    Flag, // a boolean
    Text, // a text
    Alias, // a file's path
    IntegerList, // a list of exactly `count` longs, each within the range
};

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

struct Parameter {
    uint32_t key;
    ParameterType type;
    double minimum = -kUnbounded;
    double maximum = kUnbounded;
    std::vector<uint32_t> units {}; // UnitFloat only
    std::size_t count = 0; // IntegerList only
    bool required = true;
    double fallback = 0; // an optional number's or flag's value when it is absent

    // The same parameter, optional, worth fallback when absent.
    Parameter Optional(double whenAbsent = 0) const
    {
        Parameter optional = *this;
        optional.required = false;
        optional.fallback = whenAbsent;
        return optional;
    }
};

inline Parameter UnitFloatIn(uint32_t key, uint32_t unit, double minimum, double maximum)
{
    return {key, ParameterType::UnitFloat, minimum, maximum, {unit}};
}
// A unit float in any of units, of any finite value.
inline Parameter UnitFloatOf(uint32_t key, std::vector<uint32_t> units)
{
    return {key, ParameterType::UnitFloat, -kUnbounded, kUnbounded, std::move(units)};
}
inline Parameter IntegerIn(uint32_t key, int32_t minimum, int32_t maximum)
{
    return {key, ParameterType::Integer, double(minimum), double(maximum)};
}
inline Parameter NumberIn(uint32_t key, double minimum, double maximum)
{
    return {key, ParameterType::Number, minimum, maximum};
}
inline Parameter IntegersIn(uint32_t key, std::size_t count, int32_t minimum, int32_t maximum)
{
    return {key, ParameterType::IntegerList, double(minimum), double(maximum), {}, count};
}
inline Parameter OptionalFlag(uint32_t key, bool whenAbsent = false)
{
    return Parameter {key, ParameterType::Flag}.Optional(whenAbsent ? 1 : 0);
}
inline Parameter OptionalText(uint32_t key)
{
    return Parameter {key, ParameterType::Text}.Optional();
}
inline Parameter RequiredAlias(uint32_t key)
{
    return {key, ParameterType::Alias};
}

// The parameters of a command (owner: its event) or of an object inside its descriptor
// (owner: the object's class).
struct ParameterSet {
    uint32_t owner;
    std::vector<Parameter> parameters;
};

// The declaration of key in set; throws std::logic_error when the set has none.
const Parameter& DeclaredParameter(const ParameterSet& set, uint32_t key);

// Throws CommandError(piParamErr) naming key unless value is finite and minimum <= value <= maximum.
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
    // A unit float's unit (given, so present).
    uint32_t Unit(uint32_t key) const;
    int32_t Integer(uint32_t key) const;
    bool Flag(uint32_t key) const;
    // A list's longs; empty when absent.
    std::vector<int32_t> Integers(uint32_t key) const;
    // A text's or an alias's characters; empty when absent.
    std::string Text(uint32_t key) const;
    bool Has(uint32_t key) const { return parameters.Has(key); }

private:
    const Parameter& Declared(uint32_t key) const { return DeclaredParameter(declaration, key); }

    const ActionDescriptor& parameters;
    const ParameterSet& declaration;
};

} // namespace platform
