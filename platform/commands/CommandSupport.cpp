#include "CommandSupport.h"

namespace platform {

ActionReference Target(const ActionDescriptor& parameters)
{
    const ActionReference* target = parameters.Get<ActionReference>(FourCharCode("null"));
    return target != nullptr ? *target : ActionReference {};
}

} // namespace platform
