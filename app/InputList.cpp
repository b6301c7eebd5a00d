/*
 * Expands command-line operands and list-file lines into the sorted list of pictures a batch works
 * on. Every operand, whether given directly or read from the list, goes through AddOperand. A
 * folder is walked recursively by AddFolder, which keeps files with a picture extension and
 * records their subfolder relative to the folder operand. Any other operand is taken as a picture
 * path without checking it. The list is sorted once, after all operands have been added.
 */
#include "InputList.h"

#include "FileError.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>

namespace {

namespace fs = std::filesystem;

// Compared after lowercasing, so entries must stay lowercase and keep their leading dot.
constexpr const char* kPictureExtensions[] = {".png", ".jpg", ".jpeg", ".tif", ".tiff", ".webp"};

std::string Lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool Hidden(const fs::path& path)
{
    return path.filename().string().starts_with(".");
}

bool SameFolder(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    // An error, such as leaveOut not existing, gives false instead of throwing, so a missing
    // leaveOut excludes nothing.
    return fs::equivalent(a, b, error);
}

void AddFolder(const fs::path& top, const fs::path& leaveOut, std::vector<InputPicture>& pictures)
{
    std::error_code error;
    fs::recursive_directory_iterator entry(top, error);
    // Errors from the iterator's construction, its increment or the entry type checks all land in
    // error, which ends the loop; they are reported after it.
    for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        const fs::path& path = entry->path();
        if (entry->is_directory(error)) {
            // Skipping the leaveOut folder (RunBatch passes the output folder) keeps a batch from
            // taking its own results as pictures when -o lies inside an input folder.
            if (Hidden(path) || SameFolder(path, leaveOut))
                entry.disable_recursion_pending();
        } else if (!Hidden(path) && HasPictureExtension(path) && entry->is_regular_file(error)) {
            // Example: top "in" and file "in/a/b/p.png" give "a/b"; a file directly in "in" gives
            // ".", which is stored as empty.
            const fs::path folder = path.parent_path().lexically_relative(top);
            pictures.push_back({path.string(), folder == "." ? "" : folder.string()});
        }
    }
    if (error)
        throw platform::FileError("read the folder", top.string(), error.message());
}

void AddOperand(const std::string& operand, const fs::path& leaveOut, std::vector<InputPicture>& pictures)
{
    // An operand that does not exist is not a directory either, so it is kept as it is.
    if (fs::is_directory(operand))
        AddFolder(operand, leaveOut, pictures);
    else
        pictures.push_back({operand, ""});
}

std::vector<std::string> ListedOperands(const std::string& listFile)
{
    std::ifstream file;
    if (listFile != "-") {
        file.open(listFile);
        if (!file || fs::is_directory(listFile))
            throw platform::FileError("read the list", listFile, "it cannot be opened as a file");
    }
    std::istream& in = listFile == "-" ? std::cin : file;
    std::vector<std::string> operands;
    for (std::string line; std::getline(in, line);) {
        // Strips a trailing carriage return so that lists with CRLF line endings name the right
        // files; blank lines are skipped.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            operands.push_back(line);
    }
    // Only a read error is reported: reaching the end of the input sets the fail and eof flags,
    // and that is the normal way out of the loop.
    if (in.bad())
        throw platform::FileError("read the list", listFile, "reading it failed");
    return operands;
}

} // namespace

bool HasPictureExtension(const fs::path& path)
{
    const std::string extension = Lowercase(path.extension().string());
    return std::ranges::find(kPictureExtensions, extension) != std::end(kPictureExtensions);
}

std::vector<InputPicture> ExpandInputs(
    const std::vector<std::string>& operands, const std::string& listFile, const fs::path& leaveOut)
{
    std::vector<InputPicture> pictures;
    for (const std::string& operand : operands)
        AddOperand(operand, leaveOut, pictures);
    if (!listFile.empty()) {
        for (const std::string& operand : ListedOperands(listFile))
            AddOperand(operand, leaveOut, pictures);
    }
    // Sorted by path only; a picture named twice stays in the list twice.
    std::ranges::sort(pictures, {}, &InputPicture::path);
    return pictures;
}
