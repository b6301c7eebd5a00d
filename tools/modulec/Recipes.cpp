/*
 * Loads named recipes from JSON files and expands the action-file sets that use one. Load
 * validates each recipe and keeps it in a single map keyed by name across all loaded files. Expand
 * copies an action-file source and, for each set naming a recipe, substitutes the set's "with"
 * values into the recipe's steps. Substitute walks the steps recursively and records which
 * parameters it met, so Expand can reject a declared parameter that the steps never use.
 */
#include "Recipes.h"

#include <algorithm>
#include <set>

namespace {

// The text of a parameter's value inside a longer string.
std::string TextOf(const SourceJson& value)
{
    // Strings go in without quotes and other values as JSON text: 120 gives 120 and true gives
    // true.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Replaces the placeholders in json; used collects the parameters met.
SourceJson Substitute(const SourceJson& json, const SourceJson& with, std::set<std::string>& used,
                      const SourceValue& where)
{
    // Arrays and objects are rebuilt member by member, keeping member order; numbers, booleans and
    // null pass through unchanged.
    if (json.is_array()) {
        SourceJson result = SourceJson::array();
        for (const SourceJson& element : json)
            result.push_back(Substitute(element, with, used, where));
        return result;
    }
    if (json.is_object()) {
        SourceJson result = SourceJson::object();
        for (const auto& member : json.items())
            result[member.key()] = Substitute(member.value(), with, used, where);
        return result;
    }
    if (!json.is_string())
        return json;
    const std::string text = json.get<std::string>();
    // A whole string "$amount" is replaced by the value itself, keeping its type. A lone "$" and
    // strings starting with "${" fall through to the text path below.
    if (text.size() > 1 && text[0] == '$' && text[1] != '{') {
        const std::string name = text.substr(1);
        if (!with.contains(name))
            where.Fail("has no value for the recipe's parameter \"" + name + "\"");
        used.insert(name);
        return with[name];
    }
    std::string expanded;
    // Scans left to right for each "${": "fade ${amount}ms" with amount 120 becomes "fade 120ms".
    // A string without placeholders comes back unchanged.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t open = text.find("${", at);
        if (open == std::string::npos) {
            expanded += text.substr(at);
            break;
        }
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos)
            where.Fail("a recipe text has \"${\" without \"}\": \"" + text + "\"");
        const std::string name = text.substr(open + 2, close - open - 2);
        if (!with.contains(name))
            where.Fail("has no value for the recipe's parameter \"" + name + "\"");
        used.insert(name);
        expanded += text.substr(at, open - at) + TextOf(with[name]);
        // Scanning resumes after the closing brace, so a substituted value is never searched for
        // further placeholders.
        at = close + 1;
    }
    return expanded;
}

} // namespace

void RecipeBook::Load(const std::string& path)
{
    const SourceJson json = SourceValue::Load(path);
    const SourceValue book(json, path, "");
    if (!json.is_object())
        book.Fail("must be an object of recipes");
    for (const auto& member : json.items()) {
        const SourceValue recipe = book.Member(member.key().c_str());
        recipe.AllowOnly({"about", "parameters", "steps"});
        // Recipe names are shared across all recipe files; a second definition fails and names the
        // file holding the first.
        if (recipes.contains(member.key()))
            recipe.Fail("a recipe of this name is already defined in " + recipes.at(member.key()).file);
        Recipe loaded{path, {}, recipe.Member("steps").json, recipe.Has("about") ? recipe.Member("about").Text() : ""};
        // Called only for its check, which throws unless steps is an array.
        recipe.Member("steps").Size(); // must be an array
        // parameters is required, though it may be an empty array.
        const SourceValue parameters = recipe.Member("parameters");
        for (std::size_t i = 0; i < parameters.Size(); ++i)
            loaded.parameters.push_back(parameters.Element(i).Identifier());
        recipes.emplace(member.key(), std::move(loaded));
    }
}

SourceJson RecipeBook::Expand(const SourceValue& file) const
{
    // Works on a copy, so the caller's source is left untouched; the set at index i of the source
    // is the one at expanded["sets"][i].
    SourceJson expanded = file.json;
    if (!file.Has("sets"))
        return expanded;
    const SourceValue sets = file.Member("sets");
    for (std::size_t i = 0; i < sets.Size(); ++i) {
        const SourceValue set = sets.Element(i);
        if (!set.Has("recipe"))
            continue;
        if (set.Has("steps"))
            set.Fail("has both \"recipe\" and \"steps\"");
        const std::string name = set.Member("recipe").Identifier();
        const auto recipe = recipes.find(name);
        if (recipe == recipes.end())
            set.Member("recipe").Fail("names no recipe: \"" + name + "\"");
        // with is required whenever recipe is given, and every key in it must be a declared
        // parameter.
        const SourceValue with = set.Member("with");
        if (!with.json.is_object())
            with.Fail("must be an object of parameter values");
        for (const auto& given : with.json.items()) {
            const auto& declared = recipe->second.parameters;
            if (std::find(declared.begin(), declared.end(), given.key()) == declared.end())
                with.Fail("the recipe \"" + name + "\" has no parameter \"" + given.key() + "\"");
        }
        std::set<std::string> used;
        SourceJson& target = expanded["sets"][i];
        // Substitute fails on any placeholder without a value in with, and the loop below fails on
        // any declared parameter the steps never use. So the declared, given and used names end up
        // exactly the same set.
        target["steps"] = Substitute(recipe->second.steps, with.json, used, with);
        for (const std::string& parameter : recipe->second.parameters) {
            if (!used.contains(parameter))
                with.Fail("the recipe \"" + name + "\" declares \"" + parameter + "\" but never uses it");
        }
        // The expanded set keeps its other members, with steps in place of recipe and with.
        target.erase("recipe");
        target.erase("with");
    }
    return expanded;
}

std::string RecipeBook::About(const std::string& recipe) const
{
    const auto found = recipes.find(recipe);
    return found != recipes.end() ? found->second.about : std::string();
}
