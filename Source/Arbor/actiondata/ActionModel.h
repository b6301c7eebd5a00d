// The effects of a module as read from its action-file images: a module holds files
// (shown as sets), a file holds recorded actions (shown as effects), an action holds
// steps. Ownership runs strictly downwards.
#pragma once

#include "Arrays.h"
#include "Descriptor.h"

#include <cstdint>
#include <memory>
#include <string>

class ActionFileReader;

constexpr int32_t actionFileVersion = 16;

// One step: an event with optional parameters.
class Action {
public:
    bool Parse(ActionFileReader* reader);

    std::string eventName; // string identifier, converted when played
    std::string displayName;
    std::unique_ptr<Descriptor> descriptor; // null when the step has no parameters
    bool expanded = false;
    bool enabled = false; // only enabled steps are played
    bool withDialog = false; // the step's dialog option when played
    unsigned char dialogOptions = 0;
};

// One recorded action: an effect the user can choose.
class ActionSet {
public:
    bool Parse(ActionFileReader* reader);

    std::string name;
    bool shiftKey = false;
    bool commandKey = false;
    bool expanded = false;
    int32_t index = 0;
    int32_t colorIndex = 0;
    PtrArray<Action> steps;

    // From the module's state word (ActionFile::SetState).
    bool previewable = false; // in the fitted preview
    bool previewableZoomed = false; // in the 100 % preview
    int32_t resampleType = 0; // resize kind offered, 0 (none) to 3
    bool needsBackground = true;
    bool initializeFirst = false;

    const char* message = nullptr; // owned by the run's message list
};

// One action-file image: a named group of effects.
class ActionFile {
public:
    // Parses one complete scrambled, compressed image into this (fresh) file. Any
    // failure rejects the whole file.
    bool Parse(const unsigned char* image);
    // Applies a module state word to every set.
    void SetState(int state);
    // Moves all of other's sets to the end of this file; returns how many moved.
    int CopyActionSets(ActionFile* other);

    std::string name; // without a trailing ".atn"
    bool expanded = false;
    PtrArray<ActionSet> sets;
};

class ActionModule {
public:
    ActionModule(int32_t type, const char* name, const char* guideDocument, const char* infoAddress);

    // Takes ownership. A file named like one the module has is merged into it.
    void AddActionFile(ActionFile* file);

    int32_t type;
    std::string name;
    std::string guideDocument;
    std::string infoAddress;
    PtrArray<ActionFile> files;
};

// The first item of a registry list (modules, the sets of a module, the effects of a set)
// with exactly that name; null when there is none.
template <class Item> Item* FindNamed(const PtrArray<Item>& items, const std::string& name)
{
    for (Item* item : items) {
        if (item != nullptr && item->name == name)
            return item;
    }
    return nullptr;
}
