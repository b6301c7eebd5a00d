// One dozerid run: the platform with its commands and plug-ins, and the image it works on.
#pragma once

#include "CommandLine.h"
#include "Host.h"
#include "ImageFile.h"

#include <string>

class Session {
public:
    explicit Session(const CommandLine& line);

    // Opens the image as the front document; throws with the file and the reason. What the
    // image library warns about is written to standard error, naming the file.
    platform::Document& Open(const std::string& path);
    // The same document without its pixels, from the file's header alone: for its facts.
    platform::Document& OpenHeader(const std::string& path);
    // How a flat file shows the layers: composited as an editor stacks them, or as the result
    // of effects on the picture, which keeps the picture's transparency exactly (see
    // FlatKeepingTransparency).
    enum class Flattening { AsStacked, KeepingTransparency };

    // Saves the document: layered for ".ora" (any case), flattened in the extension's format
    // otherwise.
    void Save(const platform::Document& document, const std::string& path,
        Flattening flattening = Flattening::AsStacked);

    // The event a command-line name stands for: a plug-in's event string, a string
    // identifier or a four-character code.
    uint32_t EventID(const std::string& name);

    platform::Host host;

private:
    platform::SaveOptions saveOptions;
};

// How the command line asks files to be saved (--tiff-compression); throws UsageError on a
// name it does not know.
platform::SaveOptions SaveOptionsFor(const CommandLine& line);

// The plug-ins folder beside the program, or the one given.
std::string PluginsFolder(const CommandLine& line);
