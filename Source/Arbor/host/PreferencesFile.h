// The JSON file behind the preferences store: read whole, and changed under an
// exclusive lock by writing a new file beside it and renaming it into place.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

// The file's content; an empty object when it does not exist. A file that cannot be
// parsed, or is nested more deeply than preferences ever are, is moved aside (same name
// plus ".unreadable-" and a time stamp) with a warning on the log, so nothing the user had
// is lost, and reading goes on from empty. A file that cannot be read at all (no
// permission, a folder in its place) gives an empty object and one warning per process.
nlohmann::json ReadPreferences(const std::string& path);

// Reads the file, lets change edit it, and writes it back when change returns true; the
// file keeps its permissions. False when change refuses or the file cannot be written (the
// old file then stays), and when it cannot be read: such a file is never written over.
bool UpdatePreferences(const std::string& path, const std::function<bool(nlohmann::json&)>& change);
