/*
 * Validates command descriptors against declared parameter sets and reads their values. The
 * constructor walks each declaration and checks every required or present key by type, range, unit
 * and list length, throwing CommandError for bad input. The accessors look up the declaration
 * again, return its fallback or an empty value when the key is absent, and throw std::logic_error
 * when the caller asks for an undeclared key or reads it as the wrong type. That separates faults
 * in the input from mismatches between a command and its own declaration.
 */
#include "Parameters.h"

#include "CommandSupport.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace platform {
namespace {

// Uses the default stream formatting, so 100.0 prints as "100" and 0.5 as "0.5", to at most six
// significant digits.
std::string Number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string KeyText(uint32_t key)
{
    return "\"" + IdentifierText(key) + "\"";
}

// The longs of the list under key, each checked to be a long.
std::vector<int32_t> ListedIntegers(const ActionDescriptor& parameters, uint32_t key)
{
    std::vector<int32_t> integers;
    for (const ActionValue& value : Required<Boxed<ActionList>>(parameters, key)->values) {
        const auto* integer = std::get_if<int32_t>(&value);
        if (integer == nullptr)
            throw CommandError(piWrongTypeErr, "the list " + KeyText(key) + " must hold integers only");
        integers.push_back(*integer);
    }
    return integers;
}

void CheckUnitFloat(const ActionDescriptor& parameters, const Parameter& declared)
{
    const UnitFloat& value = Required<UnitFloat>(parameters, declared.key);
    const auto& units = declared.units;
    // The unit must be one of the declared units, and an empty unit list accepts none; the range
    // is checked only after the unit passes.
    if (std::find(units.begin(), units.end(), value.unit) == units.end()) {
        std::string names;
        for (const uint32_t unit : units)
            names += (names.empty() ? "" : ", ") + IdentifierText(unit);
        throw CommandError(piParamErr,
            "the parameter " + KeyText(declared.key) + " is in " + KeyText(value.unit) + "; it takes "
                + names);
    }
    CheckRange(value.value, declared.key, declared.minimum, declared.maximum);
}

void CheckIntegerList(const ActionDescriptor& parameters, const Parameter& declared)
{
    const std::vector<int32_t> integers = ListedIntegers(parameters, declared.key);
    // The length must match exactly, so a list of 2 fails when 3 are declared; values are then
    // checked in order, and the message counts them from 1.
    if (integers.size() != declared.count)
        throw CommandError(piParamErr,
            "the list " + KeyText(declared.key) + " holds " + std::to_string(integers.size())
                + " values; it must hold " + std::to_string(declared.count));
    for (std::size_t i = 0; i < integers.size(); ++i) {
        if (integers[i] < declared.minimum || integers[i] > declared.maximum)
            throw CommandError(piParamErr,
                "the value " + std::to_string(i + 1) + " of " + KeyText(declared.key) + " is "
                    + std::to_string(integers[i]) + "; it must be from " + Number(declared.minimum) + " to "
                    + Number(declared.maximum));
    }
}

// Flags, texts and aliases are checked only for presence and type; they have no range.
void Check(const ActionDescriptor& parameters, const Parameter& declared)
{
    switch (declared.type) {
    case ParameterType::UnitFloat: return CheckUnitFloat(parameters, declared);
    case ParameterType::Integer:
        return CheckRange(
            Required<int32_t>(parameters, declared.key), declared.key, declared.minimum, declared.maximum);
    case ParameterType::Number:
        return CheckRange(
            Required<double>(parameters, declared.key), declared.key, declared.minimum, declared.maximum);
    case ParameterType::Flag: Required<bool>(parameters, declared.key); return;
    case ParameterType::Text: Required<std::string>(parameters, declared.key); return;
    case ParameterType::Alias: Required<AliasValue>(parameters, declared.key); return;
    case ParameterType::IntegerList: return CheckIntegerList(parameters, declared);
    }
}

} // namespace

void CheckRange(double value, uint32_t key, double minimum, double maximum)
{
    // Non-finite values are tested first: NaN fails every comparison, and infinity would otherwise
    // pass an unbounded range.
    if (!std::isfinite(value))
        throw CommandError(piParamErr, "the parameter " + KeyText(key) + " is not a finite number");
    if (value >= minimum && value <= maximum)
        return;
    throw CommandError(piParamErr,
        "the parameter " + KeyText(key) + " is " + Number(value) + "; it must be from " + Number(minimum)
            + " to " + Number(maximum));
}

// Only references are kept, so the descriptor and the declaration must outlive this object.
// Optional parameters that are absent are not checked at all.
CheckedParameters::CheckedParameters(const ActionDescriptor& parameters, const ParameterSet& declaration)
    : parameters(parameters)
    , declaration(declaration)
{
    for (const Parameter& declared : declaration.parameters) {
        if (declared.required || parameters.Has(declared.key))
            Check(parameters, declared);
    }
}

const Parameter& DeclaredParameter(const ParameterSet& set, uint32_t key)
{
    // A linear search; if a key were declared twice, the first declaration wins.
    const auto& all = set.parameters;
    const auto found
        = std::find_if(all.begin(), all.end(), [key](const Parameter& p) { return p.key == key; });
    if (found == all.end())
        throw std::logic_error("the parameter " + KeyText(key) + " is not declared");
    return *found;
}

double CheckedParameters::Number(uint32_t key) const
{
    const Parameter& declared = Declared(key);
    // Required keys were confirmed present by the constructor, so the fallback is reached only for
    // optional ones.
    if (!parameters.Has(key))
        return declared.fallback;
    switch (declared.type) {
    case ParameterType::UnitFloat: return Required<UnitFloat>(parameters, key).value;
    case ParameterType::Integer: return Required<int32_t>(parameters, key);
    case ParameterType::Number: return Required<double>(parameters, key);
    default: throw std::logic_error("the parameter " + KeyText(key) + " is not a number");
    }
}

uint32_t CheckedParameters::Unit(uint32_t key) const
{
    if (Declared(key).type != ParameterType::UnitFloat)
        throw std::logic_error("the parameter " + KeyText(key) + " is not a unit float");
    // There is no fallback here, so an absent optional unit float is left to Required to report.
    return Required<UnitFloat>(parameters, key).unit;
}

int32_t CheckedParameters::Integer(uint32_t key) const
{
    if (Declared(key).type != ParameterType::Integer)
        throw std::logic_error("the parameter " + KeyText(key) + " is not a long");
    // Reads through Number, so an absent key yields the fallback truncated toward zero; for
    // example, 2.7 gives 2.
    return static_cast<int32_t>(Number(key));
}

bool CheckedParameters::Flag(uint32_t key) const
{
    const Parameter& declared = Declared(key);
    if (declared.type != ParameterType::Flag)
        throw std::logic_error("the parameter " + KeyText(key) + " is not a boolean");
    // Any nonzero fallback counts as true.
    return parameters.Has(key) ? Required<bool>(parameters, key) : declared.fallback != 0;
}

std::vector<int32_t> CheckedParameters::Integers(uint32_t key) const
{
    if (Declared(key).type != ParameterType::IntegerList)
        throw std::logic_error("the parameter " + KeyText(key) + " is not a list of longs");
    return parameters.Has(key) ? ListedIntegers(parameters, key) : std::vector<int32_t> {};
}

std::string CheckedParameters::Text(uint32_t key) const
{
    // The declaration is looked up before the presence test, so an undeclared key throws even when
    // it is absent.
    const ParameterType type = Declared(key).type;
    if (!parameters.Has(key))
        return {};
    if (type == ParameterType::Text)
        return Required<std::string>(parameters, key);
    if (type == ParameterType::Alias)
        return Required<AliasValue>(parameters, key).path;
    throw std::logic_error("the parameter " + KeyText(key) + " is not a text");
}

} // namespace platform
