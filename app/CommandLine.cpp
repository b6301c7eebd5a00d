/*
 * Parses argv in one pass. The first operand becomes the command, later operands keep their order,
 * and known options fill values or flags. Any other word starting with a dash is rejected as a
 * usage error.
 */
#include "CommandLine.h"

#include "EchoedText.h"

#include <set>

CommandLine CommandLine::Parse(int argc, char** argv)
{
    static const std::set<std::string> kWithValue = {"--plugins", "--host-version", "-o", "--params",
        "--record", "--module", "--set", "--effect", "--batch", "--resize", "--mask", "--jobs", "--shard", "--list",
        "--name", "--memory", "--tiff-compression"};
    static const std::set<std::string> kFlags = {"--merge", "--layers", "--overwrite"};
    CommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // A lone "-", or any word not starting with a dash, is an operand.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            if (line.command.empty())
                line.command = word;
            else
                line.operands.push_back(word);
        } else if (word == "--") {
            // As in every command-line tool: what follows are operands, even when they start with "-".
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            line.help = true;
        } else if (word == "--dialog") {
            line.dialog = true;
        } else if (kFlags.contains(word)) {
            line.flags.insert(word);
        } else if (kWithValue.contains(word)) {
            if (i + 1 >= argc)
                throw UsageError(EchoedText(word) + " needs a value");
            // The next word is taken as the value even if it starts with a dash, and a repeated
            // option keeps its last value.
            line.values[word] = argv[++i];
        } else {
            throw UsageError("unknown option " + EchoedText(word));
        }
    }
    return line;
}

bool CommandLine::Flag(const std::string& option) const
{
    return flags.contains(option);
}

std::string CommandLine::Value(const std::string& option, const std::string& fallback) const
{
    // An option that was not given yields fallback, which is empty unless the caller passes one.
    const auto value = values.find(option);
    return value != values.end() ? value->second : fallback;
}
