/*
 * Gives commands the reference under key null, or an empty reference when the parameters carry
 * none.
 */
#include "CommandSupport.h"
#include "PITerms.h"

namespace platform {

ActionReference Target(const ActionDescriptor& parameters)
{
    const ActionReference* target = parameters.Get<ActionReference>(keyNull);
    return target != nullptr ? *target : ActionReference {};
}

} // namespace platform
