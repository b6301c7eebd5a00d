/*
 * Adds every platform command to a host, which means the document commands.
 */
#include "Commands.h"

namespace platform {

void AddAllCommands(Host& host)
{
    AddDocumentCommands(host);
}

} // namespace platform
