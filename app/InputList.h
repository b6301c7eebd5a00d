// The pictures of a batch: named one by one, found in folders, or read from a list file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct InputPicture {
    std::string path;   // as it is opened
    std::string folder; // its subfolder below the folder operand it was found in; empty otherwise
};

// Every picture the operands and the list file (one operand a line; "-" reads standard input)
// stand for: a folder stands for the picture files in it and below (by extension, any case;
// hidden files and folders and the folder `leaveOut` are not entered), anything else for
// itself. Sorted by path, byte by byte, so that every machine that expands the same operands
// gets the same list. Throws std::runtime_error when a folder or the list cannot be read.
std::vector<InputPicture> ExpandInputs(const std::vector<std::string>& operands, const std::string& listFile,
    const std::filesystem::path& leaveOut);

// Whether the name ends in an extension of a picture format that opens (any case).
bool HasPictureExtension(const std::filesystem::path& path);
