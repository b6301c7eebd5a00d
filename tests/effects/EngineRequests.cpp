/*
 * Builds the action descriptors that ask the engine plug-in for its offered effects or play a
 * single effect, and unpacks the listing reply into OfferedEffect records. ListOffered plays the
 * engine's event with an empty effect list and a listing request, then walks the reply's nested
 * module, set and effect lists. PlayEffect wraps one effect in a one-entry list and plays it
 * through its module's plug-in. Both play without dialogs and read lists and names through Objects
 * and Name.
 */
#include "EngineRequests.h"

#include "DescriptorJson.h"
#include "Terminology.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Collects the object descriptors listed under key, in list order. A missing key gives an empty
// vector. Every value must hold an ObjectValue, or std::get throws. The pointers point into
// descriptor and live only as long as it does.
std::vector<const ActionDescriptor*> Objects(const ActionDescriptor& descriptor, const char* key)
{
    std::vector<const ActionDescriptor*> found;
    if (const auto* list = descriptor.Get<Boxed<ActionList>>(FourCharCode(key))) {
        for (const ActionValue& value : (*list)->values)
            found.push_back(&*std::get<ObjectValue>(value).descriptor);
    }
    return found;
}

std::string Name(const ActionDescriptor& descriptor)
{
    // The object must carry a name, because the pointer Get returns is dereferenced as it is.
    return *descriptor.Get<std::string>(FourCharCode("Nm  "));
}

} // namespace

std::vector<OfferedEffect> ListOffered(Host& host)
{
    ActionDescriptor request;
    request.Put(FourCharCode("VRLs"), true);
    ActionDescriptor descriptor;
    descriptor.Put(FourCharCode("VRAL"), Boxed<ActionList>(ActionList {}));
    descriptor.Put(FourCharCode("VRCL"), ObjectValue {FourCharCode("null"), request});
    std::unique_ptr<ActionDescriptor> listing;
    EXPECT_EQ(host.Play(StringIDToTypeID("Norvane Norvane Dozerid"), &descriptor, plugInDialogDontDisplay, &listing),
        piNoErr);
    std::vector<OfferedEffect> effects;
    // No reply gives an empty list, which the effects test's emptiness check then catches.
    if (!listing)
        return effects;
    for (const ActionDescriptor* module : Objects(*listing, "VRMl")) {
        for (const ActionDescriptor* set : Objects(*module, "VRSl")) {
            for (const ActionDescriptor* effect : Objects(*set, "VREl")) {
                OfferedEffect offered;
                offered.module = Name(*module);
                offered.set = Name(*set);
                offered.effect = Name(*effect);
                // The two preview keys and the resize key must be on every effect; only the
                // message is optional.
                offered.previewable = *effect->Get<bool>(FourCharCode("VRPv"));
                offered.previewableZoomed = *effect->Get<bool>(FourCharCode("VRPz"));
                offered.resampleType = *effect->Get<int32_t>(FourCharCode("VRRt"));
                if (const auto* message = effect->Get<std::string>(FourCharCode("VRMs")))
                    offered.message = *message;
                effects.push_back(std::move(offered));
            }
        }
    }
    return effects;
}

void PrintTo(const OfferedEffect& effect, std::ostream* out)
{
    *out << effect.set << " / " << effect.effect << " (preview " << effect.previewable << effect.previewableZoomed
         << ", resize " << effect.resampleType << (effect.message ? ", message" : "") << ")";
}

PIErr PlayEffect(Host& host, const OfferedEffect& effect, std::string* message)
{
    ActionDescriptor entry;
    entry.Put(FourCharCode("VRMd"), effect.module);
    entry.Put(FourCharCode("VRSt"), effect.set);
    entry.Put(FourCharCode("VRAc"), effect.effect);
    ActionList list;
    list.values.push_back(ObjectValue {FourCharCode("VRA "), entry});
    ActionDescriptor descriptor;
    descriptor.Put(FourCharCode("VRAL"), Boxed<ActionList>(list));
    // One module name is played through the plug-in of the same name; every other module goes
    // through the second plug-in.
    const char* plugin = effect.module == "Vireo Palette 2" ? "Vireo Palette 2" : "Vireo Intake Sharpener 2";
    std::unique_ptr<ActionDescriptor> result;
    const PIErr code = host.Play(StringIDToTypeID(plugin), &descriptor, plugInDialogDontDisplay, &result);
    // message is written only when the play fails and a reply came back; otherwise it is left as
    // passed in.
    if (code != piNoErr && result)
        *message = DescriptorToJson(*result).dump();
    return code;
}
