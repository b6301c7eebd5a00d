/*
 * Builds the platform a run works in from the command line and moves documents in and out of it.
 * The constructor turns --host-version into the application the plug-ins see and
 * --tiff-compression into save options, adds the commands, then loads plug-ins from the folder
 * PluginsFolder finds. Open and OpenHeader add a picture to the host as a document, with library
 * warnings naming its file. Save chooses OpenRaster or a flat format by the path, and EventID
 * turns a command-line name into an event code.
 */
#include "Session.h"

#include "Commands.h"
#include "EchoedText.h"
#include "ImageFile.h"
#include "Terminology.h"
#include "Transparency.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Without --host-version the application keeps its own defaults.
platform::Application ApplicationFor(const CommandLine& line)
{
    platform::Application application;
    const std::string version = line.Value("--host-version");
    if (!version.empty()) {
        std::size_t used = 0;
        int major = 0;
        try {
            major = std::stoi(version, &used);
        } catch (const std::exception&) {
        }
        // std::stoi stops at the first character that is not a digit, so `used` must reach the end
        // of the text: "12x" parses as 12 with used 2 and is refused. A parse that throws leaves
        // used 0 and is refused too. "13" gives major 13 and build "13.0.0".
        if (used != version.size() || major < 1 || major > 99)
            throw UsageError("--host-version takes a whole number from 1 to 99, not \"" + EchoedText(version) + "\"");
        application.majorVersion = major;
        application.buildNumber = std::to_string(major) + ".0.0";
    }
    return application;
}

// What the image library says about a file, on the terminal, naming the file.
platform::FileWarnings WarningsAbout(const std::string& path)
{
    // The path is captured by value, so the handler stays valid after the caller's string is gone.
    return [path](const std::string& warning) { std::cerr << "dozerid: " << path << ": warning: " << warning << "\n"; };
}

} // namespace

platform::SaveOptions SaveOptionsFor(const CommandLine& line)
{
    // An empty --tiff-compression counts as not given, and the SaveOptions defaults stand.
    platform::SaveOptions options;
    const std::string tiff = line.Value("--tiff-compression");
    if (!tiff.empty()) {
        const auto compression = platform::TiffCompressionNamed(tiff);
        if (!compression)
            throw UsageError("--tiff-compression takes " + platform::TiffCompressionNames() + ", not \""
                + EchoedText(tiff) + "\"");
        options.tiffCompression = *compression;
    }
    return options;
}

std::string PluginsFolder(const CommandLine& line)
{
    const std::string given = line.Value("--plugins");
    if (!given.empty())
        return given;
    // /proc/self/exe names the running program itself, so a program reached through a symlink
    // still looks beside its real location.
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path();
    // The first of the two candidates that is a folder wins. When neither is a folder, ../plugins
    // is still returned, normalised.
    for (const fs::path& candidate : {program / "../plugins", program / "../lib/dozerid/plugins"}) {
        if (fs::is_directory(candidate))
            return candidate.lexically_normal().string();
    }
    return (program / "../plugins").lexically_normal().string();
}

// Members are made in order, host first; a bad --host-version or --tiff-compression throws before
// any plug-in is loaded.
Session::Session(const CommandLine& line)
    : host(ApplicationFor(line))
    , saveOptions(SaveOptionsFor(line))
{
    platform::AddAllCommands(host);
    host.LoadPlugins(PluginsFolder(line));
}

platform::Document& Session::Open(const std::string& path)
{
    return host.AddDocument(platform::OpenImage(path, WarningsAbout(path)));
}

platform::Document& Session::OpenHeader(const std::string& path)
{
    return host.AddDocument(platform::OpenImageHeader(path, WarningsAbout(path)));
}

void Session::Save(const platform::Document& document, const std::string& path, Flattening flattening)
{
    // OpenRaster keeps the layers, so the flattening asked for plays no part.
    if (platform::IsOpenRasterPath(path)) {
        platform::SaveOpenRaster(document, path);
        return;
    }
    std::optional<platform::DocumentContent> flat;
    // Only KeepingTransparency asks for a flat content that keeps transparency. When
    // FlatKeepingTransparency gives none, the document is saved as stacked.
    if (flattening == Flattening::KeepingTransparency)
        flat = platform::FlatKeepingTransparency(document.content);
    if (!flat) {
        platform::SaveImage(document, path, saveOptions);
        return;
    }
    // The flat content goes into a copy, so the caller's document is left as it was.
    platform::Document result = document;
    result.content = std::move(*flat);
    platform::SaveImage(result, path, saveOptions);
}

uint32_t Session::EventID(const std::string& name)
{
    // The first listed plug-in whose event string matches gives its event. Any other name goes to
    // IdentifierFromText.
    for (const auto& plugin : host.Plugins()) {
        if (plugin->eventName == name)
            return plugin->event;
    }
    return platform::IdentifierFromText(name);
}
