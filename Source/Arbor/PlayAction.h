// Plays parsed effects through the host: each step's descriptor, references and lists
// are built back from the model and its event is played; the set stops at the first
// failing step.
#pragma once

#include "ActionModel.h"
#include "Arrays.h"
#include "PISDK.h"

// A step that failed, with the host's code.
struct PlayFailure {
    PIErr code;
};

// An identifier string as the host's 32-bit identifier: four characters are packed
// directly (the first in the high byte), anything else goes through StringIDToTypeID.
DescriptorTypeID TYPEID(const char* identifier);

// A hook around each played step.
class ActionProcessor {
public:
    virtual ~ActionProcessor() = default;
    virtual void PreprocessAction(const Action* step) = 0;
    virtual void PostprocessAction(const Action* step) = 0;
};

class ActionPlayer {
public:
    ActionPlayer() = default;
    ~ActionPlayer() = default;
    ActionPlayer(const ActionPlayer&) = delete;
    ActionPlayer& operator=(const ActionPlayer&) = delete;

    // Play every step: 0 when all were played, 1 when interrupted before a step, or the
    // code of the first failing step. The first form asks interrupt(context) before each
    // step; the second reads *cancel (when given).
    int Play(const ActionSet* set, bool (*interrupt)(void*), void* context);
    int Play(const ActionSet* set, bool* cancel);

    // One step; throws PlayFailure.
    void Play(const Action* step);
    // A host descriptor or reference built from the model, freed with the player.
    PIActionDescriptor Play(const Descriptor* descriptor);
    PIActionReference Play(const Itemobj* reference);

protected:
    ActionProcessor* processor = nullptr;

private:
    // One host object the player made; exactly one handle is set.
    class FreeItem {
    public:
        explicit FreeItem(PIActionDescriptor descriptor)
            : descriptor(descriptor)
        {
        }
        explicit FreeItem(PIActionReference reference)
            : reference(reference)
        {
        }
        explicit FreeItem(PIActionList list)
            : list(list)
        {
        }
        ~FreeItem();

    private:
        PIActionDescriptor descriptor = nullptr;
        PIActionReference reference = nullptr;
        PIActionList list = nullptr;
    };

    PIActionList PlayList(const ItemVlLs* list);
    void Put(PIActionDescriptor target, const DescriptorItem* item);
    void Append(PIActionList target, const DescriptorItem* item);

    PtrArray<FreeItem> freeList;
};

// After a step closes a duplicated document, brings the document that was duplicated
// back to the front.
class CS6ActionProcessor : public ActionProcessor {
public:
    void PreprocessAction(const Action* step) override;
    void PostprocessAction(const Action* step) override;

    int32_t documentID = 0;
};

// The player the engine uses: on hosts of version 13 and later it attaches a
// CS6ActionProcessor.
class CS6ActionPlayer : public ActionPlayer {
public:
    CS6ActionPlayer();
    ~CS6ActionPlayer();

private:
    CS6ActionProcessor* cs6Processor = nullptr;
};
