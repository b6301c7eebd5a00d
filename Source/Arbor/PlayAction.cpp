/*
 * Turns the parsed action model back into host descriptors, references and lists, and plays each
 * step's event. Each host object is registered in freeList as soon as it is made, before anything
 * that can throw is put into it. Put and Append recurse through Play and PlayList for nested
 * objects, references and lists. A failed suite call becomes a PlayFailure, which the set-level
 * Play catches, logs with the step number and returns as its code. An optional processor is called
 * before and after each step, and CS6ActionPlayer installs one on newer hosts.
 */
#include "PlayAction.h"

#include "PITerms.h"
#include "PIUGetInfo.h"
#include "host/HostQueries.h"
#include "run/RunLog.h"

#include <cstring>

namespace {

// Raises the code of a failed suite call.
void Check(PIErr code)
{
    if (code != piNoErr)
        throw PlayFailure {code};
}

// Code 1: an item, list element or reference form that cannot be played.
constexpr PIErr kCannotPlay = 1;

} // namespace

DescriptorTypeID TYPEID(const char* identifier)
{
    // Exactly four characters are packed as they are, so a four-letter string identifier is never
    // looked up by name. Any other length, including empty, is resolved by the host, and a failed
    // lookup throws.
    if (std::strlen(identifier) == 4)
        return PI_CODE(identifier[0], identifier[1], identifier[2], identifier[3]);
    DescriptorTypeID id = 0;
    Check(sPSActionControl->StringIDToTypeID(identifier, &id));
    return id;
}

ActionPlayer::FreeItem::~FreeItem()
{
    if (descriptor != nullptr)
        sPSActionDescriptor->Free(descriptor);
    if (reference != nullptr)
        sPSActionReference->Free(reference);
    if (list != nullptr)
        sPSActionList->Free(list);
}

PIActionDescriptor ActionPlayer::Play(const Descriptor* model)
{
    PIActionDescriptor descriptor = nullptr;
    Check(sPSActionDescriptor->Make(&descriptor));
    freeList.Add(new FreeItem(descriptor)); // freed even when building fails
    for (const DescriptorItem* item : model->items) {
        // Null items in the model are skipped silently.
        if (item != nullptr)
            Put(descriptor, item);
    }
    return descriptor;
}

PIActionReference ActionPlayer::Play(const Itemobj* model)
{
    PIActionReference reference = nullptr;
    Check(sPSActionReference->Make(&reference));
    freeList.Add(new FreeItem(reference));
    for (const RefItem* element : model->references) {
        if (element == nullptr)
            continue;
        // The class is resolved before the form is checked, so an unknown class name throws even
        // for a form that would then be rejected.
        const DescriptorClassID desired = TYPEID(element->classID.c_str());
        switch (element->form) {
        case refClass: Check(sPSActionReference->PutClass(reference, desired)); break;
        case refEnumerated: {
            const auto* e = static_cast<const RefEnmr*>(element);
            Check(sPSActionReference->PutEnumerated(
                reference, desired, TYPEID(e->enumType.c_str()), TYPEID(e->value.c_str())));
            break;
        }
        case refIndex:
            // The model's index is cast to the host's unsigned index type.
            Check(sPSActionReference->PutIndex(
                reference, desired, static_cast<uint32_t>(static_cast<const Refindx*>(element)->index)));
            break;
        case refName:
            Check(sPSActionReference->PutName(
                reference, desired, static_cast<const Refname*>(element)->name.c_str()));
            break;
        case refProperty:
            Check(sPSActionReference->PutProperty(
                reference, desired, TYPEID(static_cast<const Refprop*>(element)->key.c_str())));
            break;
        case refOffset:
            Check(sPSActionReference->PutOffset(
                reference, desired, static_cast<const Refrele*>(element)->offset));
            break;
        // Any form not handled above throws kCannotPlay.
        default: throw PlayFailure {kCannotPlay};
        }
    }
    return reference;
}

PIActionList ActionPlayer::PlayList(const ItemVlLs* model)
{
    PIActionList list = nullptr;
    Check(sPSActionList->Make(&list));
    freeList.Add(new FreeItem(list));
    for (const DescriptorItem* element : model->items) {
        if (element != nullptr)
            Append(list, element);
    }
    return list;
}

void ActionPlayer::Put(PIActionDescriptor target, const DescriptorItem* item)
{
    // The key is resolved before the type is checked, so a bad key throws even for an item that
    // cannot be played.
    const DescriptorKeyID key = TYPEID(item->key.c_str());
    switch (item->itemType) {
    case itemBoolean:
        Check(sPSActionDescriptor->PutBoolean(target, key, static_cast<const Itembool*>(item)->value));
        break;
    case itemDouble:
        Check(sPSActionDescriptor->PutFloat(target, key, static_cast<const Itemdoub*>(item)->value));
        break;
    case itemEnumerated: {
        const auto* e = static_cast<const Itemenum*>(item);
        Check(sPSActionDescriptor->PutEnumerated(
            target, key, TYPEID(e->enumType.c_str()), TYPEID(e->value.c_str())));
        break;
    }
    case itemInteger:
        Check(sPSActionDescriptor->PutInteger(target, key, static_cast<const Itemlong*>(item)->value));
        break;
    case itemReference:
        // The nested reference is built first and stays registered in freeList; the descriptor
        // only receives it.
        Check(sPSActionDescriptor->PutReference(target, key, Play(static_cast<const Itemobj*>(item))));
        break;
    case itemObject: {
        const Descriptor* nested = static_cast<const ItemObjc*>(item)->descriptor.get();
        // The nested descriptor's own class ID becomes the object's class; descriptor must be
        // non-null, since it is dereferenced without a check.
        Check(sPSActionDescriptor->PutObject(target, key, TYPEID(nested->classID.c_str()), Play(nested)));
        break;
    }
    case itemText:
        Check(sPSActionDescriptor->PutString(target, key, static_cast<const ItemTEXT*>(item)->value.c_str()));
        break;
    case itemClass:
        Check(sPSActionDescriptor->PutClass(
            target, key, TYPEID(static_cast<const Itemtype*>(item)->classID.c_str())));
        break;
    case itemUnitFloat: {
        const auto* u = static_cast<const ItemUntF*>(item);
        Check(sPSActionDescriptor->PutUnitFloat(target, key, TYPEID(u->unit.c_str()), u->value));
        break;
    }
    case itemList:
        Check(sPSActionDescriptor->PutList(target, key, PlayList(static_cast<const ItemVlLs*>(item))));
        break;
    default: throw PlayFailure {kCannotPlay}; // aliases and anything unknown
    }
}

void ActionPlayer::Append(PIActionList target, const DescriptorItem* item)
{
    // Lists take fewer types than descriptors: only integers, references, objects and text, and
    // booleans, floats, enumerations and the rest throw kCannotPlay.
    switch (item->itemType) {
    case itemInteger:
        Check(sPSActionList->PutInteger(target, static_cast<const Itemlong*>(item)->value));
        break;
    case itemReference:
        Check(sPSActionList->PutReference(target, Play(static_cast<const Itemobj*>(item))));
        break;
    case itemObject: {
        const Descriptor* nested = static_cast<const ItemObjc*>(item)->descriptor.get();
        Check(sPSActionList->PutObject(target, TYPEID(nested->classID.c_str()), Play(nested)));
        break;
    }
    case itemText:
        Check(sPSActionList->PutString(target, static_cast<const ItemTEXT*>(item)->value.c_str()));
        break;
    default: throw PlayFailure {kCannotPlay};
    }
}

void ActionPlayer::Play(const Action* step)
{
    // Disabled steps are skipped entirely, and the processor is not called for them.
    if (!step->enabled)
        return;
    if (processor != nullptr)
        processor->PreprocessAction(step);
    // A step without a descriptor plays its event with a null descriptor.
    PIActionDescriptor descriptor = step->descriptor ? Play(step->descriptor.get()) : nullptr;
    DescriptorTypeID event = 0;
    // The event name always goes through StringIDToTypeID rather than TYPEID, so even a
    // four-character name is looked up by the host.
    Check(sPSActionControl->StringIDToTypeID(step->eventName.c_str(), &event));
    PIUDescriptor result;
    const PIErr code = sPSActionControl->Play(
        result.Out(), event, descriptor, step->withDialog ? plugInDialogDisplay : plugInDialogDontDisplay);
    if (code != piNoErr) {
        std::string text;
        // When the result descriptor carries error text, that text is logged before the code is
        // thrown.
        if (PIUGetErrorString(result, &text, 1024))
            LogError("%s", text);
        throw PlayFailure {code};
    }
    // The result is released before PostprocessAction runs, since that hook may play an event of
    // its own.
    result.Reset();
    if (processor != nullptr)
        processor->PostprocessAction(step);
}

int ActionPlayer::Play(const ActionSet* set, bool (*interrupt)(void*), void* context)
{
    const int count = set->steps.Count();
    // Steps are numbered from 1 for the log; for example, a failure in the third of five steps
    // logs "Step 3 of 5 returned" followed by the code.
    for (int i = 1; i <= count; ++i) {
        // The check comes before each step, so an interrupt raised after the last step is not seen
        // and the result stays 0.
        if (interrupt != nullptr && interrupt(context))
            return 1;
        try {
            // Null steps are skipped and count as played.
            if (const Action* step = set->steps[i - 1])
                Play(step);
        } catch (const PlayFailure& failure) {
            LogError("Step %d of %d returned %d", i, count, failure.code);
            // Steps after the failing one are not played.
            return failure.code;
        }
    }
    return 0;
}

int ActionPlayer::Play(const ActionSet* set, bool* cancel)
{
    // The lambda captures nothing, so it converts to the plain function pointer; a null cancel
    // never interrupts.
    return Play(
        set, [](void* flag) { return flag != nullptr && *static_cast<bool*>(flag); }, cancel);
}

namespace {

bool IsClass(const Action* step, const char* classID)
{
    return step->descriptor && step->descriptor->classID == classID;
}

} // namespace

void CS6ActionProcessor::PreprocessAction(const Action* step)
{
    // Only steps whose descriptor class is "Dplc" are examined, and only a reference item keyed
    // "null" with an enumerated "Dcmn" element leads to the capture.
    if (!IsClass(step, "Dplc"))
        return;
    for (const DescriptorItem* item : step->descriptor->items) {
        if (item == nullptr || item->itemType != itemReference || item->key != "null")
            continue;
        for (const RefItem* element : static_cast<const Itemobj*>(item)->references) {
            if (element != nullptr && element->form == refEnumerated && element->classID == "Dcmn") {
                // Records the front document's ID before the step runs, for PostprocessAction; one
                // match is enough, so the search stops here.
                PIUGetInfo(classDocument, keyDocumentID, &documentID);
                return;
            }
        }
    }
}

void CS6ActionProcessor::PostprocessAction(const Action* step)
{
    // After a "Cls " step, this selects the document whose ID was last recorded; none of these
    // calls is checked, so a failure here does not fail the step.
    if (!IsClass(step, "Cls "))
        return;
    PIUReference reference = PIUReference::Make();
    // If no matching step has run yet, documentID still holds 0.
    sPSActionReference->PutIdentifier(reference, classDocument, static_cast<uint32_t>(documentID));
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutReference(descriptor, keyNull, reference);
    PIUDescriptor result;
    sPSActionControl->Play(result.Out(), eventSelect, descriptor, plugInDialogSilent);
}

CS6ActionPlayer::CS6ActionPlayer()
{
    // Below major version 13 no processor is attached, and steps play without hooks.
    if (GetHostMajorVersion() >= 13) {
        cs6Processor = new CS6ActionProcessor;
        processor = cs6Processor;
    }
}

CS6ActionPlayer::~CS6ActionPlayer()
{
    // The processor is owned here; the base class only holds the same pointer.
    delete cs6Processor;
}
