/*
 * Builds the term table from PITerms.def and converts between codes, string identifiers and text.
 * A singleton, built on first use, maps each term's string identifier to its code and back, and
 * numbers unknown strings as run-time identifiers in order of first request. The text functions
 * put "@" before string identifiers that would otherwise read as codes.
 */
#include "Terminology.h"

#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// Each TERM entry of PITerms.def becomes one Term initializer.
#define TERM(code, stringID, ...) Term {FourCharCode(code), stringID, {__VA_ARGS__}},
constexpr Term kTerms[] = {
#include "PITerms.def"
};
#undef TERM

// True only when all four bytes are printable ASCII; 0x00010000 has zero bytes, so it is not.
bool IsPrintableCode(uint32_t code)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        const uint8_t c = static_cast<uint8_t>(code >> shift);
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

// String identifiers of the terms, and those handed out at run time.
class Identifiers {
public:
    Identifiers()
    {
        for (const Term& term : kTerms) {
            if (term.stringID[0] != '\0') {
                // On a repeated string identifier or code, emplace keeps the first term's entry.
                byString.emplace(term.stringID, term.code);
                byCode.emplace(term.code, term.stringID);
            }
        }
    }

    uint32_t ToTypeID(const std::string& stringID)
    {
        const auto known = byString.find(stringID);
        if (known != byString.end())
            return known->second;
        // The first unknown string gets 0x00010000, the next 0x00010001; storing it in byString
        // makes a repeat request return the same identifier.
        const uint32_t id = kFirstRuntimeID + static_cast<uint32_t>(runtime.size());
        runtime.push_back(stringID);
        byString.emplace(stringID, id);
        return id;
    }

    std::string ToStringID(uint32_t id) const
    {
        if (id >= kFirstRuntimeID && id - kFirstRuntimeID < runtime.size())
            return runtime[id - kFirstRuntimeID];
        const auto known = byCode.find(id);
        return known != byCode.end() ? known->second : std::string();
    }

private:
    static constexpr uint32_t kFirstRuntimeID = 0x00010000;
    std::unordered_map<std::string, uint32_t> byString;
    std::unordered_map<uint32_t, std::string> byCode;
    std::vector<std::string> runtime;
};

Identifiers& TheIdentifiers()
{
    static Identifiers identifiers;
    return identifiers;
}

} // namespace

std::span<const Term> Terms()
{
    return kTerms;
}

std::string CodeText(uint32_t code)
{
    return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

uint32_t StringIDToTypeID(const std::string& stringID)
{
    return TheIdentifiers().ToTypeID(stringID);
}

std::string TypeIDToStringID(uint32_t typeID)
{
    return TheIdentifiers().ToStringID(typeID);
}

uint32_t IdentifierFromText(const std::string& text)
{
    if (text.starts_with('@'))
        return StringIDToTypeID(text.substr(1));
    // "mean" becomes a four-character code, while "@mean" becomes the string identifier "mean".
    return text.size() == 4 ? FourCharCode(text) : StringIDToTypeID(text);
}

std::string IdentifierText(uint32_t id)
{
    if (IsPrintableCode(id))
        return CodeText(id);
    const std::string stringID = TypeIDToStringID(id);
    // The "@" lets IdentifierFromText read a four-character or "@"-led string identifier back as a
    // string, not a code.
    return stringID.size() == 4 || stringID.starts_with('@') ? "@" + stringID : stringID;
}

} // namespace platform
