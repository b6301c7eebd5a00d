// The engine's preferences store: a configuration whose values live in a per-user JSON
// file as nested groups, with the path, kind and deletion rules of a preferences domain.
// Every operation goes to the file; writes replace it atomically under a lock, so
// concurrent runs and a crash in the middle of a write never corrupt it.
#pragma once

#include <wx/confbase.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class wxMacConfig : public wxConfigBase {
public:
    // The store of "com." + vendor + "." + application; the file names and style are
    // kept by the base and otherwise ignored.
    wxMacConfig(const wxString& appName = wxEmptyString, const wxString& vendorName = wxEmptyString,
        const wxString& localFilename = wxEmptyString, const wxString& globalFilename = wxEmptyString,
        long style = 0);
    ~wxMacConfig() override;

    // The file behind a store of this identifier: $XDG_CONFIG_HOME (or ~/.config) / identifier.json.
    static std::string FileFor(const std::string& identifier);
    const std::string& Identifier() const { return identifier; }

    void SetPath(const wxString& path) override;
    const wxString& GetPath() const override { return currentPath; }

    // Enumeration is not offered: always nothing.
    bool GetFirstGroup(wxString& name, long& index) const override;
    bool GetNextGroup(wxString& name, long& index) const override;
    bool GetFirstEntry(wxString& name, long& index) const override;
    bool GetNextEntry(wxString& name, long& index) const override;
    size_t GetNumberOfEntries(bool recursive = false) const override;
    size_t GetNumberOfGroups(bool recursive = false) const override;

    bool HasGroup(const wxString& key) const override;
    bool HasEntry(const wxString& key) const override;
    EntryType GetEntryType(const wxString& key) const override;

    bool Flush(bool currentOnly = false) override;
    bool RenameEntry(const wxString& oldName, const wxString& newName) override;
    bool RenameGroup(const wxString& oldName, const wxString& newName) override;
    bool DeleteEntry(const wxString& key, bool deleteGroupIfEmpty = true) override;
    bool DeleteGroup(const wxString& key) override;
    bool DeleteAll() override;

protected:
    bool DoReadString(const wxString& key, wxString* value) const override;
    bool DoReadLong(const wxString& key, long* value) const override;
    bool DoReadDouble(const wxString& key, double* value) const override;
    bool DoReadBool(const wxString& key, bool* value) const override;
    bool DoReadBinary(const wxString& key, wxMemoryBuffer* value) const override;
    bool DoWriteString(const wxString& key, const wxString& value) override;
    bool DoWriteLong(const wxString& key, long value) override;
    bool DoWriteDouble(const wxString& key, double value) override;
    bool DoWriteBool(const wxString& key, bool value) override;
    bool DoWriteBinary(const wxString& key, const wxMemoryBuffer& value) override;

private:
    using Json = nlohmann::json;

    // The components of a key: absolute from "/", otherwise below the current path.
    std::vector<std::string> Components(const wxString& key) const;
    // The value a key names, or null when any component is missing or not a group.
    const Json* Find(const Json& root, const wxString& key) const;
    bool WriteValue(const wxString& key, Json value);
    // Removes the key's value (of a group when group, else of an entry); empties groups
    // left empty on the way up when prune.
    bool Delete(const wxString& key, bool group, bool prune);

    std::string identifier;
    std::string file;
    wxString currentPath;
};
