/*
 * Stores each procedure's last recording and last recording path as GIMP session data under two
 * keys: the procedure's name, and that name with "-file" appended (p and p-file for a procedure
 * named p).
 */
#include "LastRun.h"

#include <libgimp/gimp.h>

#include <vector>

namespace gimpplugin {
namespace {

std::string FileKey(const Procedure& procedure)
{
    return std::string(procedure.name) + "-file";
}

// A key that was never set is no error: GIMP is told not to report one.
std::optional<std::string> Get(const std::string& key)
{
    gimp_plugin_set_pdb_error_handler(GIMP_PDB_ERROR_HANDLER_PLUGIN);
    const gint size = gimp_get_data_size(key.c_str());
    std::optional<std::string> value;
    // A size of 0, which includes a key never set, gives nullopt, so an empty stored value reads
    // the same as none.
    if (size > 0) {
        std::vector<char> bytes(static_cast<std::size_t>(size));
        if (gimp_get_data(key.c_str(), bytes.data()))
            value.emplace(bytes.begin(), bytes.end());
    }
    // The internal handler is restored whether or not a value was found, so later PDB errors are
    // reported as before.
    gimp_plugin_set_pdb_error_handler(GIMP_PDB_ERROR_HANDLER_INTERNAL);
    return value;
}

void Set(const std::string& key, const std::string& value)
{
    gimp_set_data(key.c_str(), value.data(), static_cast<guint32>(value.size()));
}

} // namespace

std::optional<std::string> LastRecording(const Procedure& procedure)
{
    return Get(procedure.name);
}

void KeepLastRecording(const Procedure& procedure, const std::string& recording)
{
    Set(procedure.name, recording);
}

std::optional<std::string> LastRecordingFile(const Procedure& procedure)
{
    return Get(FileKey(procedure));
}

void KeepLastRecordingFile(const Procedure& procedure, const std::string& path)
{
    Set(FileKey(procedure), path);
}

} // namespace gimpplugin
