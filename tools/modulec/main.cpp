// modulec: compiles a module's readable sources into the C++ tables of its plug-in.
//
//   modulec MANIFEST -o OUT.cpp [--depfile OUT.d] [--guide GUIDE.html]
//                                                    write the tables (a make-style depfile, the user guide)
//   modulec --list MANIFEST                          compile, decode again and list the contents
#include "Guide.h"
#include "ModuleCompiler.h"
#include "ModuleListing.h"
#include "SourceValue.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

int Usage()
{
    std::cerr << "usage: modulec MANIFEST -o OUT.cpp [--depfile OUT.d] [--guide GUIDE.html]\n"
                 "       modulec --list MANIFEST\n";
    return 2;
}

// Writes beside the target and renames, so a failed run never leaves a half-written file.
void WriteFile(const std::string& path, const std::string& text)
{
    const std::string aside = path + ".part";
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            throw std::runtime_error(path + ": cannot be written");
    }
    std::filesystem::rename(aside, path);
}

// A path as make reads it: spaces and '#' escaped with a backslash, '$' doubled.
std::string DepfilePath(const std::string& path)
{
    std::string escaped;
    for (char c : std::filesystem::absolute(path).lexically_normal().string()) {
        if (c == '$')
            escaped += '$';
        else if (c == ' ' || c == '#')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string Depfile(const std::string& output, const CompiledModule& module)
{
    std::string text = DepfilePath(output) + ":";
    for (const std::string& source : module.sources)
        text += " \\\n  " + DepfilePath(source);
    return text + "\n";
}

} // namespace

int main(int argc, char** argv)
{
    std::string manifest, output, depfile, guide;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--list") == 0)
            list = true;
        else if (std::strcmp(argv[i], "-o") == 0 && hasValue)
            output = argv[++i];
        else if (std::strcmp(argv[i], "--depfile") == 0 && hasValue)
            depfile = argv[++i];
        else if (std::strcmp(argv[i], "--guide") == 0 && hasValue)
            guide = argv[++i];
        else if (argv[i][0] != '-' && manifest.empty())
            manifest = argv[i];
        else
            return Usage();
    }
    if (manifest.empty() || list == !output.empty())
        return Usage();

    try {
        const CompiledModule module = CompileModule(manifest);
        if (list)
            return ListModule(module, std::cout) ? 0 : 1;
        WriteFile(output, ModuleSourceCpp(module, std::filesystem::path(manifest).filename().string()));
        if (!depfile.empty())
            WriteFile(depfile, Depfile(output, module));
        if (!guide.empty())
            WriteFile(guide, ModuleGuideHtml(module));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "modulec: " << error.what() << "\n";
        return 1;
    }
}
