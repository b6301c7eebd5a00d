// The words of a dozerid command line: the subcommand, its operands and its options.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    std::string command; // first operand: a subcommand of the table in SubcommandTable.cpp
    std::vector<std::string> operands; // the rest, in order
    std::map<std::string, std::string> values; // --plugins DIR, -o OUT, ...
    std::set<std::string> flags; // --merge, --layers, --overwrite
    bool help = false;
    bool dialog = false;

    // Throws UsageError on an unknown option or one without its value.
    static CommandLine Parse(int argc, char** argv);

    std::string Value(const std::string& option, const std::string& fallback = "") const;
    bool Flag(const std::string& option) const;
};
