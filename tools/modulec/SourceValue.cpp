/*
 * Wraps a parsed JSON value with the file and field path it came from, so each failed check can
 * throw a SourceError naming both. Member and Element return new wrappers with the path extended,
 * giving paths such as records[2].files[0]. The typed readers check the JSON type and range and
 * return plain values.
 */
#include "SourceValue.h"

#include <algorithm>
#include <fstream>

// With an empty field the message reads "file: message"; otherwise it reads "file: field:
// message".
SourceError::SourceError(const std::string& file, const std::string& field, const std::string& message)
    : std::runtime_error(file + ": " + (field.empty() ? std::string() : field + ": ") + message)
{
}

// json is held by reference, so the parsed document must outlive this value and every Member or
// Element taken from it.
SourceValue::SourceValue(const SourceJson& value, std::string file, std::string field)
    : json(value)
    , file(std::move(file))
    , field(std::move(field))
{
}

// Open and parse failures both become a SourceError with no field, so both report the path in the
// same form.
SourceJson SourceValue::Load(const std::string& path)
{
    std::ifstream stream(path);
    if (!stream)
        throw SourceError(path, "", "cannot be opened");
    try {
        return SourceJson::parse(stream);
    } catch (const SourceJson::exception& error) {
        throw SourceError(path, "", error.what());
    }
}

void SourceValue::Fail(const std::string& message) const
{
    throw SourceError(file, field, message);
}

bool SourceValue::Has(const char* key) const
{
    return json.is_object() && json.contains(key);
}

SourceValue SourceValue::Member(const char* key) const
{
    if (!json.is_object())
        Fail("must be an object");
    // At the top level the path is the key alone; below it the key is joined with a dot, as in
    // records[0].name.
    const std::string memberField = field.empty() ? key : field + "." + key;
    if (!json.contains(key))
        throw SourceError(file, memberField, "is missing");
    return SourceValue(json.at(key), file, memberField);
}

SourceValue SourceValue::Element(std::size_t index) const
{
    // The index is appended with no dot; with an empty field the path starts with the bracket, as
    // in [3].
    return SourceValue(json.at(index), file, field + "[" + std::to_string(index) + "]");
}

std::size_t SourceValue::Size() const
{
    if (!json.is_array())
        Fail("must be an array");
    return json.size();
}

void SourceValue::AllowOnly(std::initializer_list<const char*> keys) const
{
    if (!json.is_object())
        Fail("must be an object");
    // Any key outside the list fails, naming that key; keys in the list may still be absent.
    for (const auto& member : json.items()) {
        if (std::none_of(keys.begin(), keys.end(), [&](const char* key) { return member.key() == key; }))
            Fail("unknown field \"" + member.key() + "\"");
    }
}

std::string SourceValue::Text() const
{
    if (!json.is_string())
        Fail("must be a string");
    const std::string text = json.get<std::string>();
    for (unsigned char c : text) {
        // Tab, line feed and every byte of a multi-byte UTF-8 character fall outside 0x20 to 0x7E,
        // so they fail.
        if (c < 0x20 || c > 0x7E)
            Fail("must be printable ASCII text");
    }
    return text;
}

std::string SourceValue::Identifier() const
{
    const std::string identifier = Text();
    if (identifier.empty())
        Fail("must not be empty");
    return identifier;
}

int64_t SourceValue::Integer(int64_t min, int64_t max) const
{
    if (!json.is_number_integer())
        Fail("must be an integer");
    const int64_t value = json.get<int64_t>();
    // Both bounds are inclusive.
    if (value < min || value > max)
        Fail("must lie between " + std::to_string(min) + " and " + std::to_string(max));
    return value;
}

double SourceValue::Number() const
{
    if (!json.is_number())
        Fail("must be a number");
    return json.get<double>();
}

bool SourceValue::Boolean() const
{
    if (!json.is_boolean())
        Fail("must be true or false");
    return json.get<bool>();
}

std::string SourceValue::TextOr(const char* key, const std::string& fallback) const
{
    // An absent key gives the fallback, but a present key of the wrong type still fails.
    return Has(key) ? Member(key).Text() : fallback;
}

std::string SourceValue::IdentifierOr(const char* key, const std::string& fallback) const
{
    return Has(key) ? Member(key).Identifier() : fallback;
}

int64_t SourceValue::IntegerOr(const char* key, int64_t min, int64_t max, int64_t fallback) const
{
    return Has(key) ? Member(key).Integer(min, max) : fallback;
}

bool SourceValue::BooleanOr(const char* key, bool fallback) const
{
    return Has(key) ? Member(key).Boolean() : fallback;
}
