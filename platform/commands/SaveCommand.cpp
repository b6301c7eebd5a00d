// save: writes the document to a file in the format its "As  " object names; and the writing of
// a document to a path by its extension, for saving and closing.
#include "CommandParameters.h"
#include "ImageFile.h"
#include "PITerms.h"
#include "Properties.h"
#include "StructureCommands.h"
#include "StructureSupport.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {
namespace {

struct SavedFormat {
    uint32_t classID;
    const char* name; // the document's format after a save
    std::vector<std::string_view> extensions; // the first is added when the path has none of them
};

const SavedFormat kSavedFormats[] = {
    {classPhotoshop35Format, "OpenRaster", {".ora"}},
    {classPNGFormat, "PNG", {".png"}},
    {classJPEGFormat, "JPEG", {".jpg", ".jpeg"}},
    {classTIFFFormat, "TIFF", {".tif", ".tiff"}},
};

const SavedFormat& FormatOf(uint32_t classID)
{
    return *std::find_if(std::begin(kSavedFormats), std::end(kSavedFormats),
        [classID](const SavedFormat& format) { return format.classID == classID; });
}

std::string LowerCaseExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool HasExtensionOf(const std::string& path, const SavedFormat& format)
{
    const std::string extension = LowerCaseExtension(path);
    return std::find(format.extensions.begin(), format.extensions.end(), extension)
        != format.extensions.end();
}

// The path with the format's extension: kept when it has one of them (in any case), else added.
std::string WithExtension(const std::string& path, const SavedFormat& format)
{
    return HasExtensionOf(path, format) ? path : path + std::string(format.extensions.front());
}

} // namespace

void WriteDocument(const Document& document, const std::string& path)
{
    const bool layered = HasExtensionOf(path, FormatOf(classPhotoshop35Format));
    try {
        if (layered)
            SaveOpenRaster(document, path);
        else
            SaveImage(document, path);
    } catch (const std::exception& error) {
        throw CommandError(piIOErr, error.what());
    }
}

void SaveDocument(
    Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor& result)
{
    Document& document = ReferencedDocument(host, TargetReference(parameters));
    const ObjectValue& as = RequiredObject(
        parameters, keyAs, {classPhotoshop35Format, classPNGFormat, classJPEGFormat, classTIFFFormat});
    const CheckedParameters values(parameters, ParametersOf(eventSave));
    const std::string in = values.Text(keyIn);
    Check(!in.empty() && std::filesystem::path(in).has_filename(),
        "the parameter \"In  \" must name a file, not \"" + in + "\"");
    RequireWorkableDocument(document, "Save");

    const SavedFormat& format = FormatOf(as.classID);
    const std::string path = WithExtension(in, format);
    WriteDocument(document, path);
    if (!values.Flag(keyCopy)) {
        document.path = path;
        document.title = std::filesystem::path(path).filename().string();
        document.format = format.name;
        document.dirty = false;
    }
    result.Put(keyIn, AliasValue {path});
}

} // namespace platform
