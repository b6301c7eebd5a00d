/*
 * Turns a name pattern into each picture's result path, and refuses patterns and batches that
 * would write outside the output folder or write twice to one file. Walk splits a pattern into
 * literal pieces and placeholders, so the constructor and Target read it the same way. The
 * constructor checks the pattern's shape once, and Target fills it in for one picture.
 * CheckDistinctTargets then compares all the targets of a run after normalising them.
 */
#include "OutputNames.h"

#include "CommandLine.h"

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

struct Placeholder {
    const char* text;
    std::string (*value)(const InputPicture& picture);
};

const Placeholder kPlaceholders[] = {
    {"{dir}", [](const InputPicture& picture) { return picture.folder; }},
    {"{name}", [](const InputPicture& picture) { return fs::path(picture.path).stem().string(); }},
    {"{ext}",
        [](const InputPicture& picture) {
            const std::string extension = fs::path(picture.path).extension().string();
            // Drops the leading dot; a picture without an extension gives an empty {ext}.
            return extension.empty() ? extension : extension.substr(1);
        }},
};

// Calls each(placeholder) at every placeholder of pattern and text(piece) for the text between;
// throws UsageError at an unknown one.
template <class OnText, class OnPlaceholder>
void Walk(const std::string& pattern, OnText text, OnPlaceholder each)
{
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find('{', at);
        // When no '{' remains, open is npos and substr takes the rest of the pattern.
        text(pattern.substr(at, open - at));
        if (open == std::string::npos)
            return;
        const Placeholder* found = nullptr;
        for (const Placeholder& placeholder : kPlaceholders) {
            // Compares the placeholder's text as a prefix at open. The three texts differ before
            // their closing '}', so at most one can match.
            if (pattern.compare(open, std::string(placeholder.text).size(), placeholder.text) == 0)
                found = &placeholder;
        }
        if (found == nullptr)
            throw UsageError("--name: \"" + pattern.substr(open, pattern.find('}', open) + 1 - open)
                + "\" is not a placeholder; the name pattern knows {dir}, {name} and {ext}");
        each(*found);
        // Resumes just after the placeholder, so every later '{' must also start a known
        // placeholder.
        at = open + std::string(found->text).size();
    }
}

} // namespace

NamePattern::NamePattern(std::string text)
    : pattern(std::move(text))
{
    std::string literal;
    // Each placeholder stands in as "x", so the check sees the pattern's shape whatever the
    // pictures are. Example: "{dir}/{name}.{ext}" is checked as "x/x.x".
    Walk(pattern, [&](const std::string& piece) { literal += piece; }, [&](const Placeholder&) { literal += "x"; });
    const fs::path shape(literal);
    bool leaves = shape.is_absolute() || literal.empty();
    for (const fs::path& part : shape)
        leaves = leaves || part == "..";
    if (leaves)
        throw UsageError("--name: \"" + pattern + "\" must name a file inside the output folder");
}

std::string NamePattern::Target(const InputPicture& picture, const std::string& folder, bool layers) const
{
    std::string name;
    Walk(pattern, [&](const std::string& piece) { name += piece; },
        [&](const Placeholder& placeholder) { name += placeholder.value(picture); });
    // Empty placeholders leave doubled or leading separators, which mean nothing here.
    fs::path relative;
    // relative_path drops a leading root. Example: an empty {dir} turns "/p.png" into "p.png"
    // under folder.
    for (const fs::path& part : fs::path(name).relative_path()) {
        // A ".." can arise here only from placeholder values, alone or joined to literal text,
        // because the pattern itself passed the constructor.
        if (part == "..")
            throw UsageError(picture.path + ": its result's name \"" + name + "\" would leave the output folder");
        // Empty parts come from trailing separators; they and "." parts are dropped.
        if (!part.empty() && part != ".")
            relative /= part;
    }
    fs::path target = fs::path(folder) / relative;
    // replace_extension swaps the last extension or adds one when there is none.
    if (layers)
        target.replace_extension(".ora");
    return target.string();
}

void CheckDistinctTargets(const std::vector<InputPicture>& pictures, const std::vector<std::string>& targets)
{
    std::map<fs::path, std::size_t> written;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Making paths absolute and lexically normal makes "out/a.png" and "./out/a.png" collide;
        // symbolic links are not resolved.
        const auto [earlier, added] = written.emplace(fs::absolute(targets[i]).lexically_normal(), i);
        // The message names the first picture mapped to the path and the current one.
        if (!added)
            throw UsageError(pictures[earlier->second].path + " and " + pictures[i].path
                + " would both be written to " + targets[i]
                + "; give them different names (--name) or apply them in separate runs");
    }
}
