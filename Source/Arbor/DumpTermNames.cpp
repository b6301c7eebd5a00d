#include "DumpTermNames.h"

#include "PITerms.h"

#include <array>

namespace {

struct TermNames {
    uint32_t code;
    std::array<const char*, 6> names; // unused ones null
};

// PITerms.def lists each term once with all its names, in the order the table is searched.
#define TERM(code, stringID, ...) TermNames {PITermCode(code), {__VA_ARGS__}},
constexpr TermNames kTermNames[] = {
    {0, {"plugInDialogDontDisplay"}},
    {1, {"plugInDialogDisplay"}},
    {2, {"plugInDialogSilent"}},
#include "PITerms.def"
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
