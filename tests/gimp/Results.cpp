/*
 * Reads what a GIMP test run left behind: the tab-separated report written by the Script-Fu
 * program, and the stack and layer PNGs of an OpenRaster archive, which unzip prints to standard
 * output. Each report line's fields decide whether it is a layer, the outcome, or more of the
 * message.
 */
#include "Results.h"

#include "RunCommand.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    // An empty line gives no fields, and a trailing tab adds no empty last field.
    while (std::getline(stream, field, '\t'))
        fields.push_back(field);
    return fields;
}

// The value of an attribute of an XML element (the bundled effects' names need no unescaping).
std::string Attribute(const std::string& element, const std::string& name)
{
    // The leading space keeps a short name such as src from matching the end of a longer attribute
    // name.
    const std::string start = " " + name + "=\"";
    const std::size_t at = element.find(start);
    if (at == std::string::npos)
        return {};
    const std::size_t value = at + start.size();
    // With no closing quote, find returns npos and substr takes the rest of the element.
    return element.substr(value, element.find('"', value) - value);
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
        // Fields 1 and 2 (the tag and the index) are not kept; a layer name holding a tab would
        // change the count, and the line would not match here.
        if (fields.size() == 7 && fields[0] == "layer") {
            result.layers.push_back(
                {fields[3], std::atof(fields[4].c_str()), fields[5] != "0", fields[6] != "0"});
            inMessage = false;
        } else if (fields.size() >= 2 && (fields[0] == "ran" || fields[0] == "failed")) {
            result.failed = fields[0] == "failed";
            result.dirty = fields[1] != "0";
            // The message starts after the first two fields and their tabs: for the fields failed,
            // 1, no image this is 6 + 1 + 2 = 9, giving "no image"; std::min turns a bare "ran"
            // line with its flag into an empty message.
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
    for (std::size_t at = stack.output.find("<layer "); at != std::string::npos;
        at = stack.output.find("<layer ", at + 1)) {
        const std::string element = stack.output.substr(at, stack.output.find('>', at) - at);
        layers.push_back({Attribute(element, "name"), Attribute(element, "src"),
            std::atof(Attribute(element, "opacity").c_str()), Attribute(element, "visibility") == "visible"});
    }
    return layers;
}

fixtures::Image Extract(const std::string& ora, const std::string& entry, const std::string& scratch)
{
    const CommandOutcome unzip = RunCommand("unzip -p '" + ora + "' '" + entry + "' > '" + scratch + "'");
    EXPECT_EQ(unzip.status, 0) << unzip.output;
    // The scratch file is read even when unzip failed.
    return fixtures::ReadImage(scratch);
}
