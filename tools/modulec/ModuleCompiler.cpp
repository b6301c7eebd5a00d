/*
 * Turns a module manifest, and the action-file and recipe sources it names, into a CompiledModule,
 * then renders that module as C++ tables. CompileModule reads the manifest through SourceValue, so
 * any rejected value throws a SourceError naming its file and field, and the first fault ends the
 * run. A Compilation carries the shared state: the manifest's directory for resolving relative
 * paths, the loaded RecipeBook, and a path-to-index map. That map means each action-file source is
 * compiled and stored only once, however many records name it. Recipes must be loaded before any
 * record is compiled, because each blob is expanded with them; ModuleSourceCpp only reads the
 * finished module.
 */
#include "ModuleCompiler.h"

#include "ActionFileCompiler.h"
#include "ModuleSeeds.h"
#include "Recipes.h"
#include "Scrambler.h"
#include "SourceValue.h"

#include <regex.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

// Longest text line the engine's line reader keeps whole.
constexpr std::size_t kMaxLineLength = 1031;
// Longest module name that fits a record's name field with its terminator.
constexpr std::size_t kMaxModuleName = 127;
// Entries 9 and 10 of the identity block are the information page and the user guide.
constexpr std::size_t kIdentityEntries = 11;

// Text() already rejects non-string and non-printable values; this adds the length limit, so a
// line of 1031 characters passes and one of 1032 fails.
std::string Line(const SourceValue& value)
{
    const std::string text = value.Text();
    if (text.size() > kMaxLineLength)
        value.Fail("is longer than " + std::to_string(kMaxLineLength) + " characters");
    return text;
}

// The pattern is compiled only to reject a bad one early. Fail throws, so regfree runs only after
// a successful regcomp, and the value kept is the source text, not the compiled form.
std::string Pattern(const SourceValue& value)
{
    const std::string pattern = Line(value);
    regex_t compiled;
    if (regcomp(&compiled, pattern.c_str(), REG_EXTENDED) != 0)
        value.Fail("is not a valid extended regular expression");
    regfree(&compiled);
    return pattern;
}

// A JSON number must lie in 0..INT32_MAX. A string must be "0x" with a lowercase x and one to
// eight hex digits: "0x1F" gives 31, while "0x", "0X1F", "0x1G" and "0x80000000" (above
// 0x7fffffff) all fail.
int32_t StateWord(const SourceValue& value)
{
    if (!value.json.is_string())
        return static_cast<int32_t>(value.Integer(0, INT32_MAX));
    const std::string text = value.Text();
    const std::string digits = text.rfind("0x", 0) == 0 ? text.substr(2) : std::string();
    // The eight-digit cap keeps stoul within an unsigned long before the INT32_MAX comparison.
    const bool hexadecimal = !digits.empty() && digits.size() <= 8
        && std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
    const unsigned long state = hexadecimal ? std::stoul(digits, nullptr, 16) : 0;
    if (!hexadecimal || state > INT32_MAX)
        value.Fail("must be a number or a hexadecimal \"0x...\" string up to 0x7fffffff");
    return static_cast<int32_t>(state);
}

// Eleven entries are the minimum, not the limit; extra entries are stored too, one line each, in
// source order.
std::vector<uint8_t> IdentityBlock(const SourceValue& identity)
{
    if (identity.Size() < kIdentityEntries)
        identity.Fail("must hold at least " + std::to_string(kIdentityEntries) + " entries");
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < identity.Size(); ++i)
        lines.push_back(Line(identity.Element(i)));
    return StoreLines(lines, kIdentitySeed);
}

// Each message becomes four consecutive lines, the module, set and effect patterns and then the
// text, so two messages give eight lines. The listing relies on this by dividing the decoded line
// count by four.
std::vector<uint8_t> MessageBlock(const SourceValue& messages)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < messages.Size(); ++i) {
        const SourceValue message = messages.Element(i);
        message.AllowOnly({"module", "set", "effect", "text"});
        lines.push_back(Pattern(message.Member("module")));
        lines.push_back(Pattern(message.Member("set")));
        lines.push_back(Pattern(message.Member("effect")));
        lines.push_back(Line(message.Member("text")));
    }
    return StoreLines(lines, kMessagesSeed);
}

// Holds the state shared while compiling one manifest. module is public so CompileModule can fill
// its other fields and move it out once every record is done.
class Compilation {
public:
    explicit Compilation(const std::string& manifestPath)
        : directory(std::filesystem::path(manifestPath).parent_path())
    {
        // Pushed in the constructor so the manifest precedes every recipe and action file appended
        // to sources later.
        module.sources.push_back(manifestPath);
    }

    // Each file path becomes an index into module.blobs through Blob, so two records naming the
    // same file share one stored blob. The name must be non-empty and at most 127 characters.
    CompiledRecord Record(const SourceValue& record)
    {
        record.AllowOnly({"name", "state", "conditions", "files"});
        CompiledRecord compiled;
        compiled.name = record.Member("name").Identifier();
        if (compiled.name.size() > kMaxModuleName)
            record.Member("name").Fail("is longer than " + std::to_string(kMaxModuleName) + " characters");
        compiled.state = StateWord(record.Member("state"));
        const SourceValue conditions = record.Member("conditions");
        for (std::size_t i = 0; i < conditions.Size(); ++i)
            compiled.conditions.push_back(conditions.Element(i).Identifier());
        const SourceValue files = record.Member("files");
        for (std::size_t i = 0; i < files.Size(); ++i)
            compiled.blobs.push_back(Blob(files.Element(i).Identifier()));
        return compiled;
    }

    CompiledModule module;

private:
    // The index of the stored blob of an action-file source, compiling it once.
    std::size_t Blob(const std::string& relativePath)
    {
        // The key is the normalised path under the manifest's directory, so "sets/a.json" and
        // "sets/../sets/a.json" map to the same entry.
        const std::string path = (directory / relativePath).lexically_normal().string();
        const auto known = blobIndex.find(path);
        if (known != blobIndex.end())
            return known->second;
        // This unexpanded source is kept for GuideOf, which reads the recipe name and the "with"
        // values that Expand removes.
        const SourceJson source = SourceValue::Load(path);
        const SourceJson expanded = recipes.Expand(SourceValue(source, path, ""));
        // The source is expanded with the loaded recipes before it is compiled, then deflated and
        // scrambled with the action-file seed.
        module.blobs.push_back(StoreBlock(CompileActionFile(SourceValue(expanded, path, "")), kActionFileSeed));
        // Pushed right after the blob so that guide[i] always describes blobs[i].
        module.guide.push_back(GuideOf(source));
        module.sources.push_back(path);
        // The new blob is the last one, so its index is size minus one. Caching it lets a later
        // request for the same path return at once without reading the file again.
        return blobIndex[path] = module.blobs.size() - 1;
    }

    // The names, descriptions and recipe values of a source's effects.
    GuideFile GuideOf(const SourceJson& source) const
    {
        // A missing name or about becomes empty text. For a set with recipe "fade" and with
        // {"amount": 120, "mode": "soft"}, parameters reads fade amount=120 mode="soft", because
        // each value is written as JSON and string values keep their quotes.
        GuideFile file{source.value("name", ""), {}};
        if (!source.contains("sets"))
            return file;
        for (const SourceJson& set : source["sets"]) {
            GuideEffect effect{set.value("name", ""), set.value("about", ""), ""};
            if (set.contains("recipe")) {
                const std::string recipe = set["recipe"].get<std::string>();
                // The set's own about wins; the recipe's description fills in only when the set
                // has none, and stays empty for an unknown recipe.
                if (effect.about.empty())
                    effect.about = recipes.About(recipe);
                effect.parameters = recipe;
                if (set.contains("with")) {
                    for (const auto& value : set["with"].items())
                        effect.parameters += " " + value.key() + "=" + value.value().dump();
                }
            }
            file.effects.push_back(std::move(effect));
        }
        return file;
    }

public:
    // Each recipe file is resolved against the manifest's directory and recorded in sources. A
    // recipe name already defined in an earlier file makes RecipeBook::Load throw.
    void LoadRecipes(const SourceValue& files)
    {
        for (std::size_t i = 0; i < files.Size(); ++i) {
            const std::string path = (directory / files.Element(i).Identifier()).lexically_normal().string();
            recipes.Load(path);
            module.sources.push_back(path);
        }
    }

private:
    RecipeBook recipes;

    std::filesystem::path directory;
    std::map<std::string, std::size_t> blobIndex;
};

// Writes a byte array sixteen values to a row, each followed by a comma, which a C++ initializer
// list accepts after its last element too.
void EmitBytes(std::ostream& out, const char* name, const std::vector<uint8_t>& bytes)
{
    out << "const unsigned char " << name << "[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x,", bytes[i]);
        out << (i % 16 == 0 ? "\n    " : " ") << hex;
    }
    out << "\n};\n";
}

// A C++ string literal; anything but plain printable characters is escaped.
std::string CppString(const std::string& text)
{
    std::string literal = "\"";
    for (unsigned char c : text) {
        if (c >= 0x20 && c <= 0x7E && c != '"' && c != '\\' && c != '?') {
            literal.push_back(static_cast<char>(c));
        } else {
            char escaped[8];
            // Always three octal digits, so a digit that follows cannot be read as part of the
            // escape.
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            literal += escaped;
        }
    }
    return literal + "\"";
}

} // namespace

CompiledModule CompileModule(const std::string& manifestPath)
{
    // json must outlive every SourceValue made from it here, since they hold references into it.
    const SourceJson json = SourceValue::Load(manifestPath);
    const SourceValue manifest(json, manifestPath, "");
    // "about" is the About pictures' text, drawn by aboutart.
    manifest.AllowOnly({"moduleType", "identity", "messages", "records", "recipes", "title", "about"});

    Compilation compilation(manifestPath);
    CompiledModule& module = compilation.module;
    module.title = manifest.TextOr("title", "");
    // Recipes load before the records because Blob expands each action file with them.
    if (manifest.Has("recipes"))
        compilation.LoadRecipes(manifest.Member("recipes"));
    module.moduleType = static_cast<uint32_t>(manifest.Member("moduleType").Integer(0, UINT32_MAX));
    module.identity = IdentityBlock(manifest.Member("identity"));
    module.messages = MessageBlock(manifest.Member("messages"));
    const SourceValue records = manifest.Member("records");
    if (records.Size() == 0)
        records.Fail("must hold at least one record");
    for (std::size_t i = 0; i < records.Size(); ++i)
        module.records.push_back(compilation.Record(records.Element(i)));
    // Moving out is possible because the Compilation is discarded when this function returns.
    return std::move(compilation.module);
}

// Emits one actionSetN array per blob, then, for each record r, its actionFilesr and
// actionConditionsr arrays when they are non-empty, all inside an anonymous namespace. moduleType,
// actions, actionCount, messages and moduleID are defined outside it. Each actions row holds the
// escaped name, the state in decimal, 0, the file array or nullptr with its count, and the
// condition array or nullptr with its count.
std::string ModuleSourceCpp(const CompiledModule& module, const std::string& manifestName)
{
    std::ostringstream out;
    out << "// Generated by modulec from " << manifestName << "; edit the sources, not this file.\n"
        << "#include \"ModuleTables.h\"\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < module.blobs.size(); ++i)
        EmitBytes(out, ("actionSet" + std::to_string(i)).c_str(), module.blobs[i]);
    for (std::size_t r = 0; r < module.records.size(); ++r) {
        const CompiledRecord& record = module.records[r];
        if (!record.blobs.empty()) {
            // Record r refers to the shared blob arrays by index, so two records naming the same
            // source point to the same actionSet array.
            out << "\nconst unsigned char* const actionFiles" << r << "[] = {";
            for (std::size_t blob : record.blobs)
                out << "actionSet" << blob << ", ";
            out << "};\n";
        }
        if (!record.conditions.empty()) {
            out << "const char* const actionConditions" << r << "[] = {";
            for (const std::string& token : record.conditions)
                out << CppString(token) << ", ";
            out << "};\n";
        }
    }
    out << "\n} // namespace\n\n"
        << "const uint32_t moduleType = " << module.moduleType << ";\n\n"
        << "const MODULEACTION actions[] = {\n";
    for (std::size_t r = 0; r < module.records.size(); ++r) {
        const CompiledRecord& record = module.records[r];
        const std::string index = std::to_string(r);
        out << "    {" << CppString(record.name) << ", " << record.state << ", 0, "
            << (record.blobs.empty() ? "nullptr" : "actionFiles" + index) << ", " << record.blobs.size()
            << ", " << (record.conditions.empty() ? "nullptr" : "actionConditions" + index) << ", "
            << record.conditions.size() << "},\n";
    }
    out << "};\n\nconst int32_t actionCount = " << module.records.size() << ";\n\n";
    EmitBytes(out, "messages", module.messages);
    EmitBytes(out, "moduleID", module.identity);
    return out.str();
}
