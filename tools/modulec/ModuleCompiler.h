// Compiles a module's readable sources into stored (deflated, scrambled) data.
//
// The manifest is {"moduleType", "identity": [lines], "messages": [{"module", "set",
// "effect", "text"}], "records": [{"name", "state", "conditions": [tokens],
// "files": [action-file sources, relative to the manifest]}], "recipes": [recipe files],
// "title": "...", "about": {...}} ("about" is read by aboutart, not here). The message
// patterns are POSIX extended regular expressions; "state" is a number or a "0x..." string.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CompiledRecord {
    std::string name;
    int32_t state = 0;
    std::vector<std::string> conditions;
    std::vector<std::size_t> blobs; // indices into CompiledModule::blobs
};

// What the user guide tells of one effect.
struct GuideEffect {
    std::string name;
    std::string about;
    std::string parameters; // the recipe and its values, or empty
};

// What the user guide tells of one action file (a set).
struct GuideFile {
    std::string name;
    std::vector<GuideEffect> effects;
};

struct CompiledModule {
    uint32_t moduleType = 0;
    std::vector<CompiledRecord> records;
    std::vector<std::vector<uint8_t>> blobs; // one per distinct action-file source
    std::vector<GuideFile> guide;            // one per blob
    std::vector<uint8_t> messages;
    std::vector<uint8_t> identity;
    std::vector<std::string> sources; // every file read, the manifest first
    std::string title;                // the module family, for the user guide
};

// Throws SourceError naming the file and the field of the first fault.
CompiledModule CompileModule(const std::string& manifestPath);

// C++ source defining the tables declared by ModuleTables.h.
std::string ModuleSourceCpp(const CompiledModule& module, const std::string& manifestName);
