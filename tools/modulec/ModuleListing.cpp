/*
 * Prints what a CompiledModule holds by decoding its stored blocks back. The identity and message
 * blocks are read as text lines, and each action-file blob is parsed as an ActionFile with its
 * sets and step counts. A blob that fails to parse is reported on its own line and the listing
 * goes on; the failure then shows only in the returned flag.
 */
#include "ModuleListing.h"

#include "ActionModel.h"
#include "Decoder.h"
#include "ModuleSeeds.h"

#include <vector>

namespace {

// Returns no lines when Init rejects the block; otherwise it collects strings until DecodeString
// returns nothing.
std::vector<std::string> DecodeLines(const std::vector<uint8_t>& block, unsigned char seed)
{
    std::vector<std::string> lines;
    Decoder decoder;
    if (!decoder.Init(block.data(), seed))
        return lines;
    while (std::optional<std::string> line = decoder.DecodeString())
        lines.push_back(*line);
    return lines;
}

// Null steps count toward the total but never as enabled. Twelve steps with nine enabled give "12
// steps, 9 enabled"; with all twelve enabled the text is just "12 steps".
std::string StepCount(const ActionSet& set)
{
    int enabled = 0;
    for (const Action* step : set.steps)
        enabled += step != nullptr && step->enabled;
    std::string text = std::to_string(set.steps.Count()) + " steps";
    return enabled == set.steps.Count() ? text : text + ", " + std::to_string(enabled) + " enabled";
}

} // namespace

bool ListModule(const CompiledModule& module, std::ostream& out)
{
    bool decoded = true;
    const std::vector<std::string> identity = DecodeLines(module.identity, kIdentitySeed);
    out << "module type " << module.moduleType << ", " << identity.size() << " identity entries";
    // Entries 9 and 10 are printed only when the block decoded at least eleven lines.
    if (identity.size() > 10)
        out << " (page " << identity[9] << ", guide " << identity[10] << ")";
    out << "\n";

    for (std::size_t r = 0; r < module.records.size(); ++r) {
        const CompiledRecord& record = module.records[r];
        out << "record " << r << ": " << record.name << ", state 0x" << std::hex << record.state << std::dec
            << ", when";
        for (const std::string& token : record.conditions)
            out << " " << token;
        out << "\n";
        // A blob shared by several records is parsed and listed again under each of them.
        for (std::size_t blob : record.blobs) {
            ActionFile file;
            if (!file.Parse(module.blobs[blob].data())) {
                out << "  actionSet" << blob << ": does not decode\n";
                decoded = false;
                continue;
            }
            out << "  set \"" << file.name << "\"\n";
            for (const ActionSet* set : file.sets)
                out << "    effect \"" << set->name << "\": " << StepCount(*set) << "\n";
        }
    }

    const std::vector<std::string> messages = DecodeLines(module.messages, kMessagesSeed);
    // Each message was stored as four lines, so eight decoded lines are listed as 2 messages.
    out << messages.size() / 4 << " messages\n";
    return decoded;
}
