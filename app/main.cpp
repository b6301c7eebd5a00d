// dozerid: opens an image on the platform, plays plug-ins and commands on it, saves it.
#include "CommandLine.h"
#include "EchoedText.h"
#include "Subcommands.h"

#include <iostream>

int main(int argc, char** argv)
{
    try {
        const CommandLine line = CommandLine::Parse(argc, argv);
        if (line.command.empty() || line.command == "help") {
            std::cout << HelpText(line.operands.empty() ? std::string() : line.operands[0]);
            return line.command.empty() && !line.help ? 2 : 0;
        }
        if (line.help) {
            std::cout << HelpText(line.command);
            return 0;
        }
        if (line.command == "plugins")
            return RunPlugins(line);
        if (line.command == "info")
            return RunInfo(line);
        if (line.command == "play")
            return RunPlay(line);
        if (line.command == "replay")
            return RunReplay(line);
        if (line.command == "list")
            return RunList(line);
        if (line.command == "apply")
            return RunApply(line);
        throw UsageError("unknown command \"" + EchoedText(line.command) + "\"");
    } catch (const UsageError& error) {
        std::cerr << "dozerid: " << error.what() << "\n(dozerid --help lists the commands)\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "dozerid: " << error.what() << "\n";
        return 1;
    }
}
