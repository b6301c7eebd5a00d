// The JSON file behind the preferences store: read whole, and changed under an
// exclusive lock by writing a new file beside it and renaming it into place.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

// The file's content; an empty object when it does not exist. A file that cannot be
// parsed is moved aside (same name plus ".unreadable-" and a time stamp) with a warning
// on the log, so nothing the user had is lost, and reading goes on from empty.
nlohmann::json ReadPreferences(const std::string& path);

// Reads the file, lets change edit it, and writes it back when change returns true.
// False when change refuses or the file cannot be written (the old file then stays).
bool UpdatePreferences(const std::string& path, const std::function<bool(nlohmann::json&)>& change);
