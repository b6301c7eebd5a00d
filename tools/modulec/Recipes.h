// Recipes: step lists written once with "$parameter" placeholders, which an effect of an
// action-file source uses with its own values instead of writing steps:
//   recipe file:  {"name": {"about": "...", "parameters": ["amount", ...], "steps": [...]}}
//   in a set:     {"name": "...", "recipe": "name", "with": {"amount": 120, ...}}
// A string that is exactly "$amount" becomes the value (of any type); "${amount}" inside
// a longer string becomes its text.
#pragma once

#include "SourceValue.h"

#include <map>
#include <string>

class RecipeBook {
public:
    // Adds the recipes of a file; throws SourceError for a bad one or a name already known.
    void Load(const std::string& path);

    // The action-file source with every set's recipe expanded into its steps; throws
    // SourceError naming the field of a missing, unknown or unused parameter.
    SourceJson Expand(const SourceValue& file) const;

    // The recipe's description, for the user guide; empty when it has none.
    std::string About(const std::string& recipe) const;

private:
    struct Recipe {
        std::string file;
        std::vector<std::string> parameters;
        SourceJson steps;
        std::string about;
    };
    std::map<std::string, Recipe> recipes;
};
