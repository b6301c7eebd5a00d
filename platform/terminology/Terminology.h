// The platform's terms (PITerms.def) and the identifier conversions built on them: a
// known string identifier stands for its four-character code, any other string for a
// run-time identifier handed out on first use.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct Term {
    uint32_t code;
    const char* stringID; // "" when the code has none
    std::array<const char*, 6> names; // constant names, unused ones null
};

std::span<const Term> Terms();

// 'Dcmn' from "Dcmn"; the text must have four characters.
constexpr uint32_t FourCharCode(std::string_view text)
{
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16
        | uint32_t(uint8_t(text[2])) << 8 | uint32_t(uint8_t(text[3]));
}

// The four characters of a code.
std::string CodeText(uint32_t code);

// The highest run-time identifier: every code made of printable characters is above it.
constexpr uint32_t kHighestRuntimeID = 0x2020201F;

uint32_t StringIDToTypeID(const std::string& stringID);
// The string identifier of a known code or a run-time identifier; empty when there is none.
std::string TypeIDToStringID(uint32_t typeID);

// An identifier as text and back: four characters stand for a code, anything else for
// a string identifier; "@" before a string identifier marks it as one whatever its
// length ("@mean"). Printable codes are written as codes, other identifiers by their
// string, with the "@" where it is needed.
uint32_t IdentifierFromText(const std::string& text);
std::string IdentifierText(uint32_t id);

} // namespace platform
