// Descriptors as JSON, for recorded actions and parameter files.
//
// A descriptor is an object whose members are its keys in order; a key is written as
// its four-character code, or as its string identifier when it has no printable code
// ("@" before a string identifier of four characters: "@mean").
// Each value is an object with one member, its type tag:
//   {"long": 3}  {"doub": 1.5}  {"UntF": ["#Pxl", 1.5]}  {"TEXT": "text"}  {"bool": true}
//   {"VlLs": [values]}  {"Objc": [class, descriptor]}  {"enum": [type, value]}
//   {"obj ": [elements]}  {"type": class}  {"alis": "/path"}  {"tdta": "hex bytes"}
// Reference elements: {"Clss": class}, {"Enmr": [class, type, value]}, {"Idnt": [class, id]},
//   {"indx": [class, index]}, {"name": [class, "name"]}, {"rele": [class, offset]},
//   {"prop": [class, key]}.
//
// Keys that carry in-process addresses are never written to files and refused when read
// from them. Descriptors that stay inside the process (descriptor handles) keep them, and
// write every identifier as its number, so that run-time identifiers come back exactly.
#pragma once

#include "ActionValues.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace platform {

using Json = nlohmann::ordered_json;

class DescriptorJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keys whose raw data is an address in this process ("VRDt", "GetModuleData", "CallbackData").
bool IsAddressKey(uint32_t key);

// Where the JSON goes: a file (readable identifiers, no addresses) or a place inside
// this process (numeric identifiers, addresses kept).
enum class JsonUse { File, Process };

Json DescriptorToJson(const ActionDescriptor& descriptor, JsonUse use = JsonUse::File);
// Throws DescriptorJsonError naming the field at fault (field is the path so far).
ActionDescriptor DescriptorFromJson(
    const Json& json, const std::string& field = "descriptor", JsonUse use = JsonUse::File);

} // namespace platform
