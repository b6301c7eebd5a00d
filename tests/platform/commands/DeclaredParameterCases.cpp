/*
 * Builds test inputs from a ParameterSet's declarations. AllAtLimit fills a descriptor with each
 * parameter at its least or greatest value. BadValues lists wrong values, each with the error and
 * message piece it must produce, and WithBadValue plants one of them into the least-valued
 * descriptor. DocumentedPieces gives the strings a vocabulary file should hold for a parameter,
 * VocabularySection collects the lines under the event's "### " heading, and Stated checks that a
 * single line holds every piece. The local helpers format numbers, make per-type limit values and
 * match a term in either of its two written forms.
 */
#include "DeclaredParameterCases.h"

#include "Terminology.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace platform {
namespace {

// Uses default stream formatting, six significant digits with no trailing zeros, so 0.5 gives
// "0.5" and 100 gives "100"; range messages and vocabulary ranges are both built in this form.
std::string NumberText(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// A range counts only when both ends are finite; otherwise ValueAtLimit falls back to 0, and the
// UnitFloat and Number range cases and the range piece are skipped.
bool Bounded(const Parameter& parameter)
{
    return std::isfinite(parameter.minimum) && std::isfinite(parameter.maximum);
}

// A list of count longs from minimum to maximum and back, as far as they go.
ActionValue IntegersBetween(std::size_t count, double minimum, double maximum)
{
    std::vector<ActionValue> values;
    // Even positions take minimum and odd ones take maximum, each truncated to int32_t, so count 3
    // gives {minimum, maximum, minimum} and count 0 gives an empty list.
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(static_cast<int32_t>(i % 2 == 0 ? minimum : maximum));
    return Boxed<ActionList>(ActionList {values});
}

ActionValue ValueAtLimit(const Parameter& parameter, bool greatest)
{
    // Unbounded parameters get 0 whichever end is asked for; with both ends finite, greatest picks
    // maximum and otherwise minimum.
    const double limit = !Bounded(parameter) ? 0.0 : greatest ? parameter.maximum : parameter.minimum;
    switch (parameter.type) {
    // Takes the first declared unit, so a UnitFloat parameter needs at least one unit.
    case ParameterType::UnitFloat: return UnitFloat {parameter.units.front(), limit};
    case ParameterType::Integer: return static_cast<int32_t>(limit);
    case ParameterType::Number: return limit;
    // A flag is true at its greatest and false at its least.
    case ParameterType::Flag: return greatest;
    case ParameterType::Text: return std::string("Declared");
    // The path is built under gtest's temporary directory.
    case ParameterType::Alias: return AliasValue {::testing::TempDir() + "declared.png"};
    case ParameterType::IntegerList:
        // The list has exactly count entries, alternating between the declared ends.
        return IntegersBetween(parameter.count, parameter.minimum, parameter.maximum);
    }
    // Reached only for a type value outside the cases above; it returns a default-constructed
    // value.
    return {};
}

// A term as the vocabulary writes it: `'Code'` (quote ' for keys, none for events) or its
// `"stringID"`, the two forms separated by a newline.
std::string DocumentedTerm(uint32_t id, const std::string& quote)
{
    std::vector<std::string> forms;
    // The code form is added only when IdentifierText gives exactly four characters, e.g. `'Abcd'`
    // with quote "'" or `Abcd` with an empty quote.
    if (const std::string code = IdentifierText(id); code.size() == 4)
        forms.push_back("`" + quote + code + quote + "`");
    // The stringID form is added only when the id maps to a non-empty string ID.
    if (const std::string stringID = TypeIDToStringID(id); !stringID.empty())
        forms.push_back("`\"" + stringID + "\"`");
    std::string piece;
    // Joins the forms with newlines so that Holds can split them again; with neither form the
    // piece is empty.
    for (const std::string& form : forms)
        piece += (piece.empty() ? "" : "\n") + form;
    return piece;
}

// Whether line holds one of the piece's forms.
bool Holds(const std::string& line, const std::string& piece)
{
    // Each newline-separated form is searched as a substring and the first match ends the search;
    // an empty piece has no forms and never holds.
    std::istringstream forms(piece);
    for (std::string form; std::getline(forms, form);) {
        if (line.find(form) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

ActionDescriptor AllAtLimit(const ParameterSet& set, bool greatest)
{
    ActionDescriptor descriptor;
    // Every declared parameter is put, optional ones included.
    for (const Parameter& parameter : set.parameters)
        descriptor.Put(parameter.key, ValueAtLimit(parameter, greatest));
    return descriptor;
}

std::vector<BadValue> BadValues(const Parameter& parameter)
{
    // Messages name the key as its identifier text in double quotes.
    const std::string key = "\"" + IdentifierText(parameter.key) + "\"";
    // E.g. minimum 0 and maximum 100 give "from 0 to 100".
    const std::string range
        = "from " + NumberText(parameter.minimum) + " to " + NumberText(parameter.maximum);
    // Fractional types step 0.01 past an end and the others step 1, so a Number on 0..1 is tried
    // at -0.01 and 1.01, and an Integer on 1..10 at 0 and 11.
    const double step
        = parameter.type == ParameterType::Number || parameter.type == ParameterType::UnitFloat ? 0.01 : 1.0;
    const double below = parameter.minimum - step;
    const double above = parameter.maximum + step;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::string finite = key + " is not a finite number";
    std::vector<BadValue> bad;
    // Text is given a number as its wrong-typed value, and every other type is given a string.
    const ActionValue otherType
        = parameter.type == ParameterType::Text ? ActionValue {4.0} : std::string("text");
    // The wrong-type case comes first for every type.
    bad.push_back({otherType, piWrongTypeErr, key + " has the wrong type"});
    // Only required parameters get the left-out case, marked by an empty value.
    if (parameter.required)
        bad.push_back({std::nullopt, piKeyNotFoundErr, key + " is missing"});
    switch (parameter.type) {
    case ParameterType::UnitFloat: {
        const uint32_t unit = parameter.units.front();
        const auto& units = parameter.units;
        // A parameter taking '#Ang' is offered '#Pxl', and any other is offered '#Ang'.
        const bool takesAngles = std::find(units.begin(), units.end(), FourCharCode("#Ang")) != units.end();
        const uint32_t otherUnit = FourCharCode(takesAngles ? "#Pxl" : "#Ang");
        // The message must name the first declared unit.
        bad.push_back({UnitFloat {otherUnit, 0.0}, piParamErr, "it takes " + IdentifierText(unit)});
        // NaN is tried whether or not the parameter is bounded.
        bad.push_back({UnitFloat {unit, nan}, piParamErr, finite});
        if (Bounded(parameter)) {
            // Only bounded parameters get these, one step outside each end.
            bad.push_back({UnitFloat {unit, below}, piParamErr, range});
            bad.push_back({UnitFloat {unit, above}, piParamErr, range});
        }
        break;
    }
    case ParameterType::Integer:
        // Integers get no NaN case; the values one below and one above the ends are cast to
        // int32_t.
        bad.push_back({static_cast<int32_t>(below), piParamErr, range});
        bad.push_back({static_cast<int32_t>(above), piParamErr, range});
        break;
    case ParameterType::Number:
        bad.push_back({nan, piParamErr, finite});
        if (Bounded(parameter)) {
            bad.push_back({below, piParamErr, range});
            bad.push_back({above, piParamErr, range});
        }
        break;
    // The integer 1 given for a flag is a type error, not true; the message piece is only the key.
    case ParameterType::Flag: bad.push_back({int32_t {1}, piWrongTypeErr, key}); break;
    // Text has only the wrong-type and missing cases.
    case ParameterType::Text: break;
    // A plain path string where an alias is wanted is a type error.
    case ParameterType::Alias: bad.push_back({std::string("/tmp/declared.png"), piWrongTypeErr, key}); break;
    case ParameterType::IntegerList: {
        const std::size_t count = parameter.count;
        const std::string holds = "it must hold " + std::to_string(count);
        // Lists one entry short and one entry long, with every value in range; e.g. count 4 gives
        // lists of 3 and 5, and the message must say "it must hold 4".
        bad.push_back({IntegersBetween(count - 1, parameter.minimum, parameter.maximum), piParamErr, holds});
        bad.push_back({IntegersBetween(count + 1, parameter.minimum, parameter.maximum), piParamErr, holds});
        // Lists of the right length: first with the even positions one step below minimum, then
        // with the odd positions one step above maximum.
        bad.push_back({IntegersBetween(count, below, parameter.maximum), piParamErr, range});
        bad.push_back({IntegersBetween(count, parameter.minimum, above), piParamErr, range});
        // The right length, but every entry is the non-integer 1.5.
        bad.push_back({Boxed<ActionList>(ActionList {std::vector<ActionValue>(count, 1.5)}), piWrongTypeErr,
            "integers only"});
        break;
    }
    }
    return bad;
}

ActionDescriptor WithBadValue(const ParameterSet& set, const Parameter& parameter, const BadValue& bad)
{
    // Starts from every parameter at its least, so that only the one bad value can cause the
    // error.
    ActionDescriptor own = AllAtLimit(set, false);
    // An empty value stands for the parameter left out, so the key is erased instead of put.
    if (bad.value)
        own.Put(parameter.key, *bad.value);
    else
        own.Erase(parameter.key);
    return own;
}

std::vector<std::string> DocumentedPieces(const Parameter& parameter, bool withRequirement)
{
    // Negatives are written with the U+2212 minus sign before the absolute value, e.g. -5 becomes
    // "−5".
    const auto number
        = [](double value) { return (value < 0 ? "\u2212" : "") + NumberText(std::abs(value)); };
    // The key piece holds the single-quoted code form, the stringID form, or both.
    std::vector<std::string> pieces {DocumentedTerm(parameter.key, "'")};
    switch (parameter.type) {
    case ParameterType::UnitFloat:
        pieces.push_back("unit float");
        // Each declared unit is a separate backticked piece, so every unit must appear on the same
        // line.
        for (const uint32_t unit : parameter.units)
            pieces.push_back("`" + IdentifierText(unit) + "`");
        break;
    case ParameterType::Integer: pieces.push_back("long"); break;
    case ParameterType::Number: pieces.push_back("double"); break;
    case ParameterType::Flag: pieces.push_back("boolean"); break;
    case ParameterType::Text: pieces.push_back("text"); break;
    case ParameterType::Alias: pieces.push_back("alias"); break;
    case ParameterType::IntegerList:
        pieces.push_back("list of " + std::to_string(parameter.count) + " longs");
        break;
    }
    if (Bounded(parameter))
        pieces.push_back(number(parameter.minimum) + " \u2026 " + number(parameter.maximum));
    if (withRequirement)
        pieces.push_back(parameter.required ? "required" : "default");
    return pieces;
}

std::vector<std::string> VocabularySection(const std::string& file, uint32_t event)
{
    // Event headings are matched by the unquoted code form or by the stringID form.
    const std::string heading = DocumentedTerm(event, "");
    std::ifstream text(file);
    // A file that fails to open records a test failure, and the scan then returns no lines.
    EXPECT_TRUE(text) << file;
    std::vector<std::string> lines;
    bool inSection = false;
    // Any line starting with '#' ends the current section, and only a "### " heading holding one
    // of the event's forms starts one; heading lines are never collected, and matching sections
    // are all gathered.
    for (std::string line; std::getline(text, line);) {
        if (line.starts_with("#"))
            inSection = line.starts_with("### ") && Holds(line, heading);
        else if (inSection)
            lines.push_back(line);
    }
    return lines;
}

bool Stated(const std::vector<std::string>& lines, const std::vector<std::string>& pieces)
{
    // True only when a single line holds every piece, so pieces spread over several lines do not
    // count; an empty pieces list is stated by any non-empty lines.
    return std::any_of(lines.begin(), lines.end(), [&pieces](const std::string& line) {
        return std::all_of(
            pieces.begin(), pieces.end(), [&line](const std::string& piece) { return Holds(line, piece); });
    });
}

} // namespace platform
