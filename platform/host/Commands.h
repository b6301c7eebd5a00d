// The platform's commands, added to a host by area.
#pragma once

namespace platform {

class Host;

// slct, Dplc and Cls of documents.
void AddDocumentCommands(Host& host);

// Adds every command of the platform.
void AddAllCommands(Host& host);

} // namespace platform
