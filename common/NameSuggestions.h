// The names a misspelt one was probably meant to be, for messages that refuse a name.
#pragma once

#include <string>
#include <vector>

// The offered names closest to `wanted` (edit distance, ignoring case), nearest first: at
// most three, each within a third of the longer name's length and at most one edit further
// than the nearest. Empty when none is close.
std::vector<std::string> ClosestNames(const std::string& wanted, const std::vector<std::string>& offered);

// " Did you mean "A" or "B"?" for the closest names; otherwise " Offered: "A", "B", ... and
// N more." (ten at most) so the user sees what can be asked for; empty when nothing is offered.
std::string SuggestionText(const std::string& wanted, const std::vector<std::string>& offered);
