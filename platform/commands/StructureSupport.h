// What the structural commands share: typed reading of optional parameters, the
// checks every command makes on its document, and the naming and numbering of new items.
#pragma once

#include "CommandSupport.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace platform {

// The value of type T under key, or null when there is none; throws CommandError when the
// value has another type.
template <typename T> const T* OptionalTyped(const ActionDescriptor& parameters, uint32_t key)
{
    if (!parameters.Has(key))
        return nullptr;
    return &Required<T>(parameters, key);
}

// The value of the enumeration under key, after checking its type and that the value is one of
// values; fallback when the key is absent and fallback is not 0, else a missing-key error.
uint32_t EnumeratedValue(const ActionDescriptor& parameters, uint32_t key, uint32_t type,
    std::initializer_list<uint32_t> values, uint32_t fallback = 0);

// The class of the object under key, which must be one of classes, and its descriptor.
const ObjectValue& RequiredObject(
    const ActionDescriptor& parameters, uint32_t key, std::initializer_list<uint32_t> classes);

// A number as messages show it: at most six significant digits, no trailing zeros.
std::string NumberText(double value);

// The colour of an RGBC object: Rd, Grn and Bl, doubles from 0 to 255.
RGBColor ReadRGBColor(const ActionDescriptor& color);

// Throws CommandError(piParamErr) with the message when the condition fails.
void Check(bool condition, const std::string& message);

// Refuses documents the structural commands cannot work on: other modes than RGB and Grayscale
// (piModeNotSupportedErr) and other depths than 8 and 16 bits.
void RequireWorkableDocument(const Document& document, const std::string& commandName);

// The reference under "null" (what the command acts on); an empty reference when there is none.
// Throws CommandError when "null" holds another type.
ActionReference TargetReference(const ActionDescriptor& parameters);

// The first element of the reference under "null"; a class element of defaultClass when there is none.
ReferenceElement TargetElement(const ActionDescriptor& parameters, uint32_t defaultClass);

// "<prefix> N" with the smallest N from 1 that no name in taken has.
std::string UnusedName(const std::string& prefix, const std::vector<std::string>& taken);

// Names of the layers, bottom first.
std::vector<std::string> LayerNames(const DocumentContent& content);

// An identifier for a new layer of the content: one above every layer's.
int NewLayerID(const DocumentContent& content);

// Keeps the target on the same layer when the layer at position `removed` goes away.
int TargetAfterRemoval(int target, int removed);

} // namespace platform
