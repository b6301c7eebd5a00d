// Reading a command's parameters: typed values under keys, with errors that say what
// is missing or wrong.
#pragma once

#include "ActionValues.h"
#include "CommandError.h"
#include "Host.h"
#include "Terminology.h"

#include <string>

namespace platform {

// The value of type T under key; throws CommandError when it is missing or of another type.
template <typename T> const T& Required(const ActionDescriptor& parameters, uint32_t key)
{
    const ActionValue* value = parameters.Find(key);
    if (value == nullptr)
        throw CommandError(piKeyNotFoundErr, "the parameter \"" + IdentifierText(key) + "\" is missing");
    const T* typed = std::get_if<T>(value);
    if (typed == nullptr)
        throw CommandError(
            piWrongTypeErr, "the parameter \"" + IdentifierText(key) + "\" has the wrong type");
    return *typed;
}

// The value of type T under key, or fallback when there is none.
template <typename T> T Optional(const ActionDescriptor& parameters, uint32_t key, T fallback)
{
    const T* value = parameters.Get<T>(key);
    return value != nullptr ? *value : fallback;
}

// Changes the document as one history state named stateName. change works on a copy of
// the content and refuses by throwing CommandError; only when it returns does the copy
// become the document's content, so a refused command leaves the document as it was.
// The fade source is dropped (a filter or adjustment sets it again after this).
template <typename Change>
void ChangeDocument(Host& host, Document& document, const std::string& stateName, Change change)
{
    DocumentContent content = document.content;
    change(content);
    document.content = std::move(content);
    document.fadeSource.reset();
    host.Changed(document, stateName);
}

// The reference under key "null" (the object a command acts on); an empty reference when absent.
ActionReference Target(const ActionDescriptor& parameters);

} // namespace platform
