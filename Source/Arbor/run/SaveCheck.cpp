#include "run/SaveCheck.h"

#include "Dump.h"
#include "PITerms.h"
#include "PIUGetInfo.h"
#include "run/RunLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The layered format, which the platform writes to files ending in ".ora" (and adds that
// extension to any other name), so the temporary name ends in it.
constexpr char kTemporaryName[] = "DODadoroz.psd-XXXXXX.ora";
constexpr int kExtensionLength = 4;
constexpr uint32_t kMaxErrorText = 1024;

// A new empty file in the temporary folder, made exclusively under an unpredictable name,
// removed with this object.
class TemporaryFile {
public:
    TemporaryFile()
    {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        if (error) {
            failure = "there is no temporary folder: " + error.message();
            return;
        }
        std::string name = (folder / kTemporaryName).string();
        const int descriptor = mkstemps(name.data(), kExtensionLength);
        if (descriptor < 0) {
            failure = "cannot create a file in \"" + folder.string() + "\": " + std::strerror(errno);
            return;
        }
        close(descriptor);
        path = name;
    }
    ~TemporaryFile()
    {
        if (!path.empty())
            unlink(path.c_str());
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::string path; // empty when no file could be made
    std::string failure; // why not
};

// Plays save of a copy of the front document to path in the layered format.
PIErr SaveCopy(const std::string& path, PIUDescriptor* result)
{
    PIPath alias = nullptr;
    const PIErr error = sPIPath->FromPOSIX(path.c_str(), &alias);
    if (error != piNoErr)
        return error;
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutObject(descriptor, keyAs, classPhotoshop35Format, PIUDescriptor::Make());
    sPSActionDescriptor->PutAlias(descriptor, keyIn, alias);
    sPIPath->Free(alias);
    sPSActionDescriptor->PutBoolean(descriptor, keyCopy, true);
    return sPSActionControl->Play(result->Out(), eventSave, descriptor, plugInDialogSilent);
}

// Logs what the document holds of the class under "<title> <number> Info", from number 1
// up to the count the document gives under countKey.
void LogItems(
    PIActionDescriptor document, DescriptorKeyID countKey, DescriptorClassID itemClass, const char* title)
{
    int32_t count = 0;
    if (document != nullptr)
        PIUGetSingleItemFromDescriptor(document, countKey, &count);
    for (int32_t number = 1; number <= count; ++number) {
        LogInfo("%s %d Info", title, number);
        PIUDescriptor item;
        PIUGetIndexedObject(1, itemClass, static_cast<uint32_t>(number), &item);
        DumpDescriptor(item, "  ");
    }
}

} // namespace

bool LogSaveTest()
{
    const TemporaryFile file;
    PIErr error = piIOErr;
    std::string text = file.failure; // empty when the file was made
    if (!file.path.empty()) {
        PIUDescriptor result;
        error = SaveCopy(file.path, &result);
        if (error != piNoErr)
            PIUGetErrorString(result, &text, kMaxErrorText);
    }
    if (error == piNoErr) {
        LogInfo("    Save test: success");
        return true;
    }
    LogInfo("    Save test: %d", int {error});
    if (!text.empty())
        LogInfo("%s", text);
    return false;
}

void LogDocumentDump()
{
    LogInfo("Document Info");
    PIUDescriptor document;
    PIUGetIndexedObject(1, classDocument, 0, &document);
    DumpDescriptor(document, "  ");
    LogItems(document, keyNumberOfLayers, classLayer, "Layer");
    LogItems(document, keyNumberOfChannels, classChannel, "Channel");
}
