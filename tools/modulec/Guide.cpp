/*
 * Builds a module's HTML guide. Records are grouped by module name in order of first appearance.
 * For each module, the guide files its records point to are gathered, each with the readable
 * condition of every record that offers it. ReadableCondition rebuilds infix text from postfix
 * tokens on a stack of strings. All source text is escaped before it goes into the page.
 */
#include "Guide.h"

#include <map>
#include <set>
#include <sstream>

namespace {

std::string Escape(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        // Escaping these four characters keeps source text from being read as markup or as the end
        // of an attribute.
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '&': escaped += "&amp;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

bool IsBinary(const std::string& token)
{
    // A comma joins two operands like a binary operator.
    static const std::set<std::string> kOperators = {"==", "!=", ">=", "<=", ">", "<", "&&", "||", ","};
    return kOperators.contains(token);
}

std::string Words(const std::string& op)
{
    if (op == "&&")
        return " and ";
    if (op == "||")
        return " or ";
    if (op == ",")
        return ", ";
    return " " + op + " ";
}

} // namespace

std::string ReadableCondition(const std::vector<std::string>& tokens)
{
    std::vector<std::string> stack;
    for (const std::string& token : tokens) {
        // "!" prefixes "not " to the top operand; on an empty stack it is kept as a plain token.
        if (token == "!" && !stack.empty()) {
            stack.back() = "not " + stack.back();
        } else if (IsBinary(token) && stack.size() >= 2) {
            const std::string right = stack.back();
            stack.pop_back();
            stack.back() = stack.back() + Words(token) + right;
        } else {
            stack.push_back(token);
        }
    }
    std::string text;
    // Operands left over at the end are joined with "; ". No tokens at all reads as "always".
    for (const std::string& part : stack)
        text += (text.empty() ? "" : "; ") + part;
    return text.empty() ? "always" : text;
}

std::string ModuleGuideHtml(const CompiledModule& module)
{
    // Modules in the order of their first record; sets with the records that offer them.
    std::vector<std::string> moduleOrder;
    std::map<std::string, std::vector<std::size_t>> recordsOf;
    for (std::size_t r = 0; r < module.records.size(); ++r) {
        const std::string& name = module.records[r].name;
        // A name is added to the order only the first time it is seen, so module sections keep
        // their first-record order.
        if (!recordsOf.contains(name))
            moduleOrder.push_back(name);
        recordsOf[name].push_back(r);
    }

    std::ostringstream out;
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Dozerid: "
        << Escape(module.title) << "</title>\n<style>\n"
        << "body { font-family: sans-serif; max-width: 60em; margin: 2em auto; line-height: 1.45; color: #222; }\n"
        << "h1 { font-size: 1.6em; } h2 { border-bottom: 1px solid #ccc; margin-top: 2em; }\n"
        << "h3 { margin-bottom: 0.3em; } .when { color: #666; font-size: 0.9em; }\n"
        << "dt { font-weight: bold; margin-top: 0.6em; } .values { color: #666; font-size: 0.85em; font-family: monospace; }\n"
        << "</style>\n</head>\n<body>\n<h1>Dozerid: " << Escape(module.title) << "</h1>\n";
    for (const std::string& name : moduleOrder) {
        out << "<h2>" << Escape(name) << "</h2>\n";
        std::map<std::string, std::vector<std::string>> whenOffered;
        std::vector<std::size_t> fileOrder;
        for (std::size_t r : recordsOf[name]) {
            for (std::size_t blob : module.records[r].blobs) {
                const std::string& set = module.guide[blob].name;
                // Conditions are collected by set name, so different blobs with the same name
                // share one entry, and the file order keeps the first blob found for each name.
                if (!whenOffered.contains(set))
                    fileOrder.push_back(blob);
                whenOffered[set].push_back(ReadableCondition(module.records[r].conditions));
            }
        }
        std::set<std::string> shown;
        for (std::size_t blob : fileOrder) {
            const GuideFile& file = module.guide[blob];
            if (!shown.insert(file.name).second)
                continue;
            out << "<h3>" << Escape(file.name) << "</h3>\n<p class=\"when\">Offered when: ";
            const auto& conditions = whenOffered[file.name];
            for (std::size_t i = 0; i < conditions.size(); ++i)
                out << (i ? "<br>or " : "") << Escape(conditions[i]);
            out << "</p>\n<dl>\n";
            for (const GuideEffect& effect : file.effects) {
                out << "<dt>" << Escape(effect.name) << "</dt>\n<dd>" << Escape(effect.about);
                // The values line appears only when the effect has parameters.
                if (!effect.parameters.empty())
                    out << "<br><span class=\"values\">" << Escape(effect.parameters) << "</span>";
                out << "</dd>\n";
            }
            out << "</dl>\n";
        }
    }
    out << "</body>\n</html>\n";
    return out.str();
}
