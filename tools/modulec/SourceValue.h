// A value of a readable module source (JSON) together with the file and field it came
// from, so that every complaint names both.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

using SourceJson = nlohmann::ordered_json;

class SourceError : public std::runtime_error {
public:
    SourceError(const std::string& file, const std::string& field, const std::string& message);
};

class SourceValue {
public:
    SourceValue(const SourceJson& value, std::string file, std::string field);

    // Parses the JSON file at path.
    static SourceJson Load(const std::string& path);

    bool Has(const char* key) const;
    // A member that must be present.
    SourceValue Member(const char* key) const;
    // An element of an array (Size() elements).
    SourceValue Element(std::size_t index) const;
    std::size_t Size() const;

    // Refuses members other than the given ones (catches misspelt fields).
    void AllowOnly(std::initializer_list<const char*> keys) const;

    // Printable ASCII text.
    std::string Text() const;
    // A non-empty identifier (a four-character code or a longer string identifier).
    std::string Identifier() const;
    int64_t Integer(int64_t min, int64_t max) const;
    double Number() const;
    bool Boolean() const;

    // Member conveniences with a default when the member is absent.
    std::string TextOr(const char* key, const std::string& fallback) const;
    std::string IdentifierOr(const char* key, const std::string& fallback) const;
    int64_t IntegerOr(const char* key, int64_t min, int64_t max, int64_t fallback) const;
    bool BooleanOr(const char* key, bool fallback) const;

    [[noreturn]] void Fail(const std::string& message) const;

    const SourceJson& json;
    const std::string file;
    const std::string field;
};
