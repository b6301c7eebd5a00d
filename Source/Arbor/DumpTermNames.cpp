#include "DumpTermNames.h"

#include <array>

namespace {

struct TermNames {
    uint32_t code;
    std::array<const char*, 6> names; // unused ones null
};

constexpr uint32_t CodeOf(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16
        | uint32_t(uint8_t(text[2])) << 8 | uint32_t(uint8_t(text[3]));
}

// Terms.def lists each term once with all its names, in the order the table is searched.
#define TERM(code, stringID, ...) TermNames {CodeOf(code), {__VA_ARGS__}},
constexpr TermNames kTermNames[] = {
    {0, {"plugInDialogDontDisplay"}},
    {1, {"plugInDialogDisplay"}},
    {2, {"plugInDialogSilent"}},
#include "Terms.def"
};
#undef TERM

} // namespace

const char* FindTermName(uint32_t code, std::string_view category)
{
    for (const TermNames& term : kTermNames) {
        if (term.code != code)
            continue;
        for (const char* name : term.names) {
            if (name != nullptr && std::string_view(name).find(category) != std::string_view::npos)
                return name;
        }
    }
    return nullptr;
}
