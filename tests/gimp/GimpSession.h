// A GIMP 2.10 of its own for one test: a fresh profile whose plug-ins folder holds GIMP's
// Script-Fu and PNG plug-ins beside the Dozerid plug-in, installed there by its install script.
// GIMP runs headless on Script-Fu programs, or with its windows on the display.
#pragma once

#include "RunCommand.h"

#include <filesystem>
#include <optional>
#include <string>

class GimpSession {
public:
    // Why the tests cannot run here (GIMP or the plug-in's build missing); nullopt when they can.
    static std::optional<std::string> Unavailable();

    // Lays out the profile under folder and installs the plug-in into it.
    explicit GimpSession(const std::filesystem::path& folder);

    // Runs gimp-console on the Script-Fu program (one expression), then quits GIMP.
    CommandOutcome RunHeadless(const std::string& program) const;

    // The command line that starts GIMP with its windows on the display, opening image and
    // evaluating the Script-Fu program.
    std::string WindowedCommand(const std::string& image, const std::string& program) const;

    // The Script-Fu helpers (see their definitions for what they write), loaded before each
    // program; a Script-Fu server, which has an interpreter of its own, loads them itself.
    std::string HelpersFile() const;

    const std::filesystem::path& Folder() const { return folder; }

private:
    // Installs the plug-in with its install script, then moves it into the plug-ins folder.
    void Install() const;
    std::string Environment() const;
    std::string BatchOptions(const std::string& program) const;

    std::filesystem::path folder;
};

// Text for a Script-Fu string literal.
std::string SchemeString(const std::string& text);
