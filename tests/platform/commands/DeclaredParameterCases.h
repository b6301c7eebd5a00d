// Test cases drawn from the commands' declared parameters (CommandParameters.h): each
// parameter's values at the ends of its range, the bad values the checker must refuse, and
// how the vocabulary states it.
#pragma once

#include "ActionValues.h"
#include "CommandParameters.h"
#include "PIGeneral.h"
#include "Terminology.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// The one of plays (each naming the `owner` of the set it plays) that plays owner's set.
template <typename Play> const Play& PlayOfSet(const std::vector<Play>& plays, uint32_t owner)
{
    for (const Play& play : plays) {
        if (play.owner == owner)
            return play;
    }
    throw std::logic_error("no play for the parameters of \"" + IdentifierText(owner) + "\"");
}

// The set's own descriptor with every parameter, optional ones too, at the least or the
// greatest value its declaration allows (0 for an unbounded number, a sample text or path).
ActionDescriptor AllAtLimit(const ParameterSet& set, bool greatest);

// A bad value of a parameter (none: the parameter left out), the error it must give and a
// piece of the message.
struct BadValue {
    std::optional<ActionValue> value;
    PIErr error;
    std::string says;
};

// Every way the declaration says a value of the parameter is wrong: missing when required, of
// another type, in another unit, not finite, beyond either end of its range, a list too short
// or too long.
std::vector<BadValue> BadValues(const Parameter& parameter);

// The set's descriptor at its least with one bad value put in (or its parameter left out).
ActionDescriptor WithBadValue(const ParameterSet& set, const Parameter& parameter, const BadValue& bad);

// How a vocabulary file writes the parameter: its key (as `'Code'` or, where the term has one,
// as its `"stringID"`; the two forms are one piece, separated by a newline, of which either
// will do), its type (with units), its range when bounded and, when withRequirement,
// "required" or else "default".
std::vector<std::string> DocumentedPieces(const Parameter& parameter, bool withRequirement);

// The lines of the vocabulary file's section whose heading names the event ("### Name — `Code`"
// or `"stringID"`).
std::vector<std::string> VocabularySection(const std::string& file, uint32_t event);

// Whether one of lines holds every piece (one of a piece's forms).
bool Stated(const std::vector<std::string>& lines, const std::vector<std::string>& pieces);

} // namespace platform
