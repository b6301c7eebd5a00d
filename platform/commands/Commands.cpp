/*
 * Registers each area's commands with one host, one area after another.
 */
#include "Commands.h"

namespace platform {

void AddAllCommands(Host& host)
{
    AddDocumentCommands(host);
    AddLayerCommands(host);
    AddFilterCommands(host);
    AddAdjustmentCommands(host);
}

} // namespace platform
