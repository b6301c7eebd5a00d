#include "Results.h"

#include "RunCommand.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace {

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t'))
        fields.push_back(field);
    return fields;
}

} // namespace

GimpResult ReadGimpResult(const std::filesystem::path& report)
{
    GimpResult result;
    std::istringstream lines(FileText(report));
    EXPECT_FALSE(lines.str().empty()) << "GIMP wrote no report to " << report;
    std::string line;
    bool inMessage = false;
    while (std::getline(lines, line)) {
        const std::vector<std::string> fields = Fields(line);
        if (fields.size() == 7 && fields[0] == "layer") {
            result.layers.push_back(
                {fields[3], std::atof(fields[4].c_str()), fields[5] != "0", fields[6] != "0"});
            inMessage = false;
        } else if (fields.size() >= 2 && (fields[0] == "ran" || fields[0] == "failed")) {
            result.failed = fields[0] == "failed";
            result.dirty = fields[1] != "0";
            result.message = line.substr(std::min(line.size(), fields[0].size() + fields[1].size() + 2));
            inMessage = true;
        } else if (inMessage) {
            result.message += "\n" + line;
        }
    }
    return result;
}

std::vector<StackLayer> StackOf(const std::string& ora)
{
    const CommandOutcome stack = RunCommand("unzip -p '" + ora + "' stack.xml");
    EXPECT_EQ(stack.status, 0) << stack.output;
    std::vector<StackLayer> layers;
    const std::regex layer(
        "<layer name=\"([^\"]*)\" src=\"([^\"]*)\"[^>]* opacity=\"([^\"]*)\" visibility=\"([^\"]*)\"");
    for (auto match = std::sregex_iterator(stack.output.begin(), stack.output.end(), layer);
        match != std::sregex_iterator(); ++match)
        layers.push_back(
            {(*match)[1], (*match)[2], std::atof((*match)[3].str().c_str()), (*match)[4] == "visible"});
    return layers;
}

fixtures::Image Extract(const std::string& ora, const std::string& entry, const std::string& scratch)
{
    const CommandOutcome unzip = RunCommand("unzip -p '" + ora + "' '" + entry + "' > '" + scratch + "'");
    EXPECT_EQ(unzip.status, 0) << unzip.output;
    return fixtures::ReadImage(scratch);
}
