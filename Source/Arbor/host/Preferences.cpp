/*
 * Implements wxConfigBase over one JSON file under the XDG config folder, named from a
 * "com.vendor.application" identifier. Every read parses the file anew through ReadPreferences,
 * and every write or delete hands a change function to UpdatePreferences, so no state but the
 * current path is kept between calls. Keys are split into components below the current path: JSON
 * objects are groups and all other values are entries. Enumeration returns nothing, and binary
 * values and DeleteAll return false.
 */
#include "host/Preferences.h"

#include "host/PreferencesFile.h"

#include <wx/app.h>

#include <cstdlib>

namespace {

// The identifier's parts: "com.", the vendor and ".", then the application.
std::string MakeIdentifier(const wxString& appName, const wxString& vendorName)
{
    std::string identifier = "com.";
    wxString vendor = vendorName;
    wxString application = appName;
    // Names not given fall back to the application's; with no application object they stay empty.
    if (wxAppConsole* app = wxAppConsole::GetInstance()) {
        if (vendor.empty())
            vendor = app->GetVendorName();
        if (application.empty())
            application = app->GetAppName();
    }
    // Without a vendor the identifier is "com." and the application alone, as in "com.A".
    if (!vendor.empty())
        identifier += vendor.utf8_string() + ".";
    return identifier + application.utf8_string();
}

} // namespace

wxMacConfig::wxMacConfig(const wxString& appName, const wxString& vendorName, const wxString& localFilename,
    const wxString& globalFilename, long style)
    : wxConfigBase(appName, vendorName, localFilename, globalFilename, style)
    , identifier(MakeIdentifier(appName, vendorName))
    , file(FileFor(identifier))
{
}

wxMacConfig::~wxMacConfig()
{
    Flush();
}

std::string wxMacConfig::FileFor(const std::string& identifier)
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME counts; otherwise $HOME/.config is used, or /.config when
    // HOME is unset.
    std::string folder = configHome != nullptr && configHome[0] == '/' ? configHome : "";
    if (folder.empty()) {
        const char* home = std::getenv("HOME");
        folder = std::string(home != nullptr ? home : "") + "/.config";
    }
    return folder + "/" + identifier + ".json";
}

std::vector<std::string> wxMacConfig::Components(const wxString& key) const
{
    // A relative key is joined to the current path; wxSplitPath drops empty parts and resolves "."
    // and "..", so "../x" from "/a/b" gives a and x.
    const wxString full = key.StartsWith("/") ? key : currentPath + "/" + key;
    wxArrayString parts;
    wxSplitPath(parts, full);
    std::vector<std::string> components;
    for (const wxString& part : parts)
        components.push_back(part.utf8_string());
    return components;
}

void wxMacConfig::SetPath(const wxString& path)
{
    const wxString full = path.StartsWith("/") ? path : currentPath + "/" + path;
    wxArrayString parts;
    wxSplitPath(parts, full);
    currentPath.clear();
    for (const wxString& part : parts)
        currentPath += "/" + part;
}

// Groups and entries cannot be listed; these four and the two counts report nothing.
bool wxMacConfig::GetFirstGroup(wxString&, long&) const
{
    return false;
}

bool wxMacConfig::GetNextGroup(wxString&, long&) const
{
    return false;
}

bool wxMacConfig::GetFirstEntry(wxString&, long&) const
{
    return false;
}

bool wxMacConfig::GetNextEntry(wxString&, long&) const
{
    return false;
}

size_t wxMacConfig::GetNumberOfEntries(bool) const
{
    return 0;
}

size_t wxMacConfig::GetNumberOfGroups(bool) const
{
    return 0;
}

const wxMacConfig::Json* wxMacConfig::Find(const Json& root, const wxString& key) const
{
    const Json* value = &root;
    for (const std::string& component : Components(key)) {
        if (!value->is_object() || !value->contains(component))
            return nullptr;
        value = &(*value)[component];
    }
    // A key with no components, such as "/", finds the root, which counts as not found.
    return value == &root ? nullptr : value;
}

bool wxMacConfig::HasGroup(const wxString& key) const
{
    const Json root = ReadPreferences(file);
    const Json* value = Find(root, key);
    return value != nullptr && value->is_object();
}

bool wxMacConfig::HasEntry(const wxString& key) const
{
    const Json root = ReadPreferences(file);
    const Json* value = Find(root, key);
    return value != nullptr && !value->is_object();
}

wxConfigBase::EntryType wxMacConfig::GetEntryType(const wxString& key) const
{
    const Json root = ReadPreferences(file);
    const Json* value = Find(root, key);
    if (value == nullptr)
        return Type_Unknown;
    if (value->is_string())
        return Type_String;
    if (value->is_boolean())
        return Type_Boolean;
    if (value->is_number_integer())
        return Type_Integer;
    if (value->is_number_float())
        return Type_Float;
    return Type_Unknown;
}

bool wxMacConfig::Flush(bool)
{
    // Every write is on disk already, renamed into place.
    return true;
}

bool wxMacConfig::WriteValue(const wxString& key, Json value)
{
    const std::vector<std::string> components = Components(key);
    if (components.empty())
        return false;
    return UpdatePreferences(file, [&](Json& root) {
        Json* level = &root;
        // Every component but the last names a group; missing groups and null values are made into
        // empty objects.
        for (std::size_t i = 0; i + 1 < components.size(); ++i) {
            Json& next = (*level)[components[i]];
            if (next.is_null())
                next = Json::object();
            if (!next.is_object())
                return false; // an entry stands where a group would go
            level = &next;
        }
        (*level)[components.back()] = std::move(value);
        return true;
    });
}

bool wxMacConfig::Delete(const wxString& key, bool group, bool prune)
{
    const std::vector<std::string> components = Components(key);
    if (components.empty())
        return false;
    return UpdatePreferences(file, [&](Json& root) {
        // Pointers to each level are kept so that emptied groups can be removed on the way back
        // up.
        std::vector<Json*> path = {&root};
        for (std::size_t i = 0; i + 1 < components.size(); ++i) {
            Json& level = *path.back();
            if (!level.is_object() || !level.contains(components[i]))
                return false;
            path.push_back(&level[components[i]]);
        }
        Json& parent = *path.back();
        if (!parent.is_object() || !parent.contains(components.back())
            || parent[components.back()].is_object() != group)
            return false;
        parent.erase(components.back());
        // Remove groups the deletion left empty, innermost first.
        for (std::size_t level = path.size() - 1; prune && level > 0 && path[level]->empty(); --level)
            path[level - 1]->erase(components[level - 1]);
        return true;
    });
}

bool wxMacConfig::RenameEntry(const wxString& oldName, const wxString& newName)
{
    const Json root = ReadPreferences(file);
    const Json* value = Find(root, oldName);
    if (value == nullptr || value->is_object())
        return false;
    // The value is copied under the new name first, overwriting what stood there, and removed from
    // the old name in a second update.
    return WriteValue(newName, *value) && Delete(oldName, false, false);
}

bool wxMacConfig::RenameGroup(const wxString& oldName, const wxString& newName)
{
    const Json root = ReadPreferences(file);
    const Json* value = Find(root, oldName);
    if (value == nullptr || !value->is_object())
        return false;
    // The whole group is copied, subgroups included, then removed without pruning its parents.
    return WriteValue(newName, *value) && Delete(oldName, true, false);
}

bool wxMacConfig::DeleteEntry(const wxString& key, bool deleteGroupIfEmpty)
{
    // deleteGroupIfEmpty becomes prune, which removes every group the deletion empties, not only
    // the entry's own.
    return Delete(key, false, deleteGroupIfEmpty);
}

bool wxMacConfig::DeleteGroup(const wxString& key)
{
    return Delete(key, true, false);
}

bool wxMacConfig::DeleteAll()
{
    return false;
}

bool wxMacConfig::DoReadString(const wxString& key, wxString* value) const
{
    const Json root = ReadPreferences(file);
    const Json* found = Find(root, key);
    if (found == nullptr || !found->is_string())
        return false;
    *value = wxString::FromUTF8(found->get<std::string>());
    return true;
}

bool wxMacConfig::DoReadLong(const wxString& key, long* value) const
{
    const Json root = ReadPreferences(file);
    const Json* found = Find(root, key);
    // Only JSON integers are read as longs; a value stored as 3.0 is not.
    if (found == nullptr || !found->is_number_integer())
        return false;
    *value = found->get<long>();
    return true;
}

bool wxMacConfig::DoReadDouble(const wxString& key, double* value) const
{
    const Json root = ReadPreferences(file);
    const Json* found = Find(root, key);
    // Only JSON floats are read as doubles; an integer such as 3 is not, so a long written here
    // cannot be read back as a double.
    if (found == nullptr || !found->is_number_float())
        return false;
    *value = found->get<double>();
    return true;
}

bool wxMacConfig::DoReadBool(const wxString& key, bool* value) const
{
    const Json root = ReadPreferences(file);
    const Json* found = Find(root, key);
    if (found == nullptr || !found->is_boolean())
        return false;
    *value = found->get<bool>();
    return true;
}

bool wxMacConfig::DoReadBinary(const wxString&, wxMemoryBuffer*) const
{
    return false;
}

bool wxMacConfig::DoWriteString(const wxString& key, const wxString& value)
{
    // Strings are stored as UTF-8, the form DoReadString decodes.
    return WriteValue(key, value.utf8_string());
}

bool wxMacConfig::DoWriteLong(const wxString& key, long value)
{
    return WriteValue(key, value);
}

bool wxMacConfig::DoWriteDouble(const wxString& key, double value)
{
    return WriteValue(key, value);
}

bool wxMacConfig::DoWriteBool(const wxString& key, bool value)
{
    return WriteValue(key, value);
}

bool wxMacConfig::DoWriteBinary(const wxString&, const wxMemoryBuffer&)
{
    return false;
}
