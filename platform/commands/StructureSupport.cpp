/*
 * Helpers the structural commands share: typed reading and checking of parameters, the mode and
 * depth check on a document, the target reference, and names and identifiers for new items. Each
 * failing check throws CommandError with a message that shows the given value and the accepted
 * ones in IdentifierText form.
 */
#include "StructureSupport.h"
#include "CommandParameters.h"
#include "PITerms.h"

#include <algorithm>
#include <charconv>

namespace platform {

uint32_t EnumeratedValue(const ActionDescriptor& parameters, uint32_t key, uint32_t type,
    std::initializer_list<uint32_t> values, uint32_t fallback)
{
    // A fallback of 0 means the key is required: when it is absent, Required throws the
    // missing-key error. So an enumeration whose default code is 0 cannot be made optional this
    // way.
    if (fallback != 0 && !parameters.Has(key))
        return fallback;
    const Enumerated& given = Required<Enumerated>(parameters, key);
    // Both the type and the value must match. For example, Ordn / None passes only when type is
    // Ordn and None is among values.
    const bool known = std::find(values.begin(), values.end(), given.value) != values.end();
    if (given.type == type && known)
        return given.value;
    std::string names;
    for (uint32_t value : values)
        names += (names.empty() ? "" : ", ") + IdentifierText(value);
    throw CommandError(piParamErr,
        "the parameter \"" + IdentifierText(key) + "\" is \"" + IdentifierText(given.type) + "\" / \""
            + IdentifierText(given.value) + "\"; it takes \"" + IdentifierText(type) + "\" with " + names);
}

const ObjectValue& RequiredObject(
    const ActionDescriptor& parameters, uint32_t key, std::initializer_list<uint32_t> classes)
{
    const ObjectValue& object = Required<ObjectValue>(parameters, key);
    // Only the object's class is checked here; its descriptor's keys are left to the caller.
    if (std::find(classes.begin(), classes.end(), object.classID) != classes.end())
        return object;
    std::string names;
    for (uint32_t classID : classes)
        names += (names.empty() ? "" : ", ") + IdentifierText(classID);
    throw CommandError(piParamErr,
        "the parameter \"" + IdentifierText(key) + "\" is an object of class \""
            + IdentifierText(object.classID) + "\"; it takes " + names);
}

std::string NumberText(double value)
{
    char buffer[32];
    // General format with six significant digits: 0.5 gives "0.5" and 1234567 gives "1.23457e+06",
    // which fits the 32-byte buffer.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6).ptr;
    return {buffer, end};
}

RGBColor ReadRGBColor(const ActionDescriptor& color)
{
    const CheckedParameters values(color, ParametersOf(classRGBColor));
    // Each channel is read through the checked parameters of the RGBC class; the values are not
    // clamped here.
    return {values.Number(keyRed), values.Number(keyGreen), values.Number(keyBlue)};
}

void Check(bool condition, const std::string& message)
{
    if (!condition)
        throw CommandError(piParamErr, message);
}

void RequireWorkableDocument(const Document& document, const std::string& commandName)
{
    const DocumentContent& content = document.content;
    // Mode is checked before depth, so a document failing both reports its mode.
    if (content.mode != ColorMode::RGB && content.mode != ColorMode::Grayscale)
        throw CommandError(piModeNotSupportedErr,
            commandName + " works on RGB and Grayscale documents; \"" + document.title + "\" is "
                + ColorModeName(content.mode));
    if (content.depth != 8 && content.depth != 16)
        throw CommandError(piModeNotSupportedErr,
            commandName + " works on 8- and 16-bit documents; \"" + document.title + "\" has "
                + std::to_string(content.depth) + " bits per channel");
}

ActionReference TargetReference(const ActionDescriptor& parameters)
{
    // An absent "null" gives an empty reference, so callers must check elements before reading the
    // first one.
    const ActionReference* target = OptionalTyped<ActionReference>(parameters, keyNull);
    return target != nullptr ? *target : ActionReference {};
}

ReferenceElement TargetElement(const ActionDescriptor& parameters, uint32_t defaultClass)
{
    const ActionReference target = TargetReference(parameters);
    if (!target.elements.empty())
        return target.elements.front();
    // With no target, a class element of defaultClass stands in.
    return ClassElement(defaultClass);
}

std::string UnusedName(const std::string& prefix, const std::vector<std::string>& taken)
{
    // The loop ends after at most taken.size() + 1 tries: with "Layer 1" and "Layer 3" taken,
    // "Layer 2" is returned.
    for (int number = 1;; ++number) {
        std::string name = prefix + " " + std::to_string(number);
        if (std::find(taken.begin(), taken.end(), name) == taken.end())
            return name;
    }
}

std::vector<std::string> LayerNames(const DocumentContent& content)
{
    std::vector<std::string> names;
    for (const Layer& layer : content.layers)
        names.push_back(layer.name);
    return names;
}

int NewLayerID(const DocumentContent& content)
{
    // Starting from 0 gives 1 for content with no layers. Identifiers are never reused below the
    // maximum: ids 1 and 4 give 5.
    int highest = 0;
    for (const Layer& layer : content.layers)
        highest = std::max(highest, layer.id);
    return highest + 1;
}

int TargetAfterRemoval(int target, int removed)
{
    // For layers 0 to 3 with target 2: removing 0 gives 1, removing 2 gives 1, and removing 3
    // gives 2. Removing layer 0 while it is the target stays at 0.
    if (target > removed)
        return target - 1;
    if (target == removed)
        return std::max(0, removed - 1);
    return target;
}

} // namespace platform
