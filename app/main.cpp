// dozerid: opens an image on the platform, plays plug-ins and commands on it, saves it.
#include "CommandLine.h"
#include "SubcommandTable.h"

#include <iostream>

int main(int argc, char** argv)
{
    try {
        return RunSubcommand(CommandLine::Parse(argc, argv));
    } catch (const UsageError& error) {
        std::cerr << "dozerid: " << error.what() << "\n(dozerid --help lists the commands)\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "dozerid: " << error.what() << "\n";
        return 1;
    }
}
