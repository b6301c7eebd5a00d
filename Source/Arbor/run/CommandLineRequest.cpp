/*
 * Reads the VRCL object of a run's descriptor into a CommandLineRequest, then applies it in two
 * steps. ApplyRequestToBatch rebuilds the batch from a batch set or the last choice, checks that
 * it is not empty and copies a single entry's names back into params. ApplyRequestedSize must come
 * later, once that single entry's effect is resolved, since it reads the effect's resample type.
 * Every refusal is logged through LogError and answered with false.
 */
#include "run/CommandLineRequest.h"

#include "EchoedText.h"
#include "EngineKeys.h"
#include "PITerms.h"
#include "PIUGetInfo.h"
#include "VireoParams.h"
#include "VireoResizeRequest.h"
#include "batch/BatchSets.h"
#include "host/HostQueries.h"
#include "run/RunLog.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

// A side given in pixels or points.
void ReadSide(PIActionDescriptor request, DescriptorKeyID key, double* pixels, double* points)
{
    DescriptorUnitID unit = 0;
    double value = 0;
    // Only a successful read writes anything; the unit picks the output, so any unit other than
    // pixels is stored as points.
    if (sPSActionDescriptor->GetUnitFloat(request, key, &unit, &value) == piNoErr)
        *(unit == unitPixels ? pixels : points) = value;
}

VireoAction* OnlyEntry(VireoParams& params, const char* what)
{
    // Both an empty batch and a batch of several entries are refused.
    if (params.batch.Count() != 1) {
        LogError("%s applies to a single effect, not to a batch of %d.", what, params.batch.Count());
        return nullptr;
    }
    return params.batch[0];
}

// Batch sets are a few lines of names; a file far larger is something else.
constexpr off_t kLargestBatchSet = 1 << 20;

// Why the file cannot hold a batch set (a folder, not a file, too large, not text); empty when
// it may. A file that cannot be opened is left to the reader, which says so.
std::string BatchSetFileProblem(const std::string& path)
{
    struct stat status { };
    // A file that cannot be examined is not judged here; the reader reports it.
    if (stat(path.c_str(), &status) != 0)
        return "";
    if (S_ISDIR(status.st_mode))
        return "it is a folder";
    if (!S_ISREG(status.st_mode))
        return "it is not a regular file";
    if (status.st_size > kLargestBatchSet)
        return "it is too large to be one (" + std::to_string(status.st_size) + " bytes)";
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        return "";
    bool text = true;
    // Tab, line feed and carriage return are the only bytes below 0x20 allowed, and DEL is
    // refused; bytes from 0x80 up pass, so UTF-8 text is accepted. The scan stops at the first
    // byte that is not text.
    for (int c = std::fgetc(in); c != EOF && text; c = std::fgetc(in))
        text = c >= 0x20 ? c != 0x7F : c == '\t' || c == '\n' || c == '\r';
    std::fclose(in);
    return text ? "" : "it is not text";
}

// Fills the batch from the batch set `given`: a name in the batch set folder or a file.
bool ReadBatchSet(const std::string& given, VireoParams& params)
{
    // A slash or a ".vrs" ending makes it a file path: "portraits" is read as GetBatchPath() +
    // "portraits.vrs", while "./portraits" is opened as given.
    const bool file = given.find('/') != std::string::npos || given.ends_with(".vrs");
    const std::string shown = EchoedText(given);
    // Only a name is checked as a name; a path goes straight to the file checks.
    const std::string nameProblem = file ? "" : BatchSetNameProblem(given);
    if (!nameProblem.empty()) {
        LogError("The batch set %s cannot be read: %s", shown, nameProblem);
        return false;
    }
    const std::string fileProblem = BatchSetFileProblem(file ? given : GetBatchPath() + given + ".vrs");
    if (!fileProblem.empty()) {
        LogError("%s is not a batch set: %s.", shown, fileProblem);
        return false;
    }
    BatchSet set;
    std::string lineProblem;
    if (!(file ? set.ReadFile(given, &lineProblem) : set.Read(given, &lineProblem))) {
        LogError(
            "The batch set %s cannot be read%s", shown, lineProblem.empty() ? "." : ": " + lineProblem + ".");
        return false;
    }
    if (set.items.Count() == 0) {
        LogError("The batch set %s names no effect: each line names a module, a set and an effect, separated "
                 "by tabs, and an empty line ends the list.",
            shown);
        return false;
    }
    // The old batch is replaced only after the set has been read and found non-empty, so every
    // failure above leaves it as it was.
    params.batch.Clear(false, true);
    for (const BatchItem* item : set.items)
        params.batch.Add(new VireoAction(item->moduleName.c_str(), item->setName.c_str(),
            item->effectName.c_str(), nullptr, item->resize.get(), item->maskMode));
    return true;
}

} // namespace

CommandLineRequest ReadCommandLineRequest(PIActionDescriptor descriptor)
{
    CommandLineRequest request;
    PIUDescriptor object;
    // Without a descriptor or a VRCL object the request keeps present false and all its defaults.
    if (descriptor == nullptr
        || sPSActionDescriptor->GetObject(descriptor, vireo::kCommandLine, nullptr, object.Out()) != piNoErr)
        return request;
    request.present = true;
    PIUGetSingleItemFromDescriptor(object, vireo::kListRegistry, &request.list);
    PIUGetSingleItemFromDescriptor(object, vireo::kBatchSet, &request.batchSet, 4096);
    PIUGetSingleItemFromDescriptor(object, vireo::kLastChoice, &request.lastChoice);
    int32_t mask = 0;
    PIUGetSingleItemFromDescriptor(object, vireo::kMaskMode, &mask);
    request.maskMode = mask;
    PIUDescriptor size;
    // A size object alone sets resize, even when it holds no side or resolution.
    if (sPSActionDescriptor->GetObject(object, vireo::kSize, nullptr, size.Out()) == piNoErr) {
        request.resize = true;
        ReadSide(size, keyWidth, &request.widthPixels, &request.widthPoints);
        ReadSide(size, keyHeight, &request.heightPixels, &request.heightPoints);
        double resolution = 0;
        DescriptorUnitID unit = 0;
        // The resolution's unit is read but not used.
        if (sPSActionDescriptor->GetUnitFloat(size, keyResolution, &unit, &resolution) == piNoErr)
            request.resolution = resolution;
    }
    return request;
}

bool ApplyRequestToBatch(const CommandLineRequest& request, VireoParams& params)
{
    // A batch set wins over the last choice; when neither is asked for, the batch stays as it was.
    if (!request.batchSet.empty()) {
        if (!ReadBatchSet(request.batchSet, params))
            return false;
    } else if (request.lastChoice) {
        if (params.effectName.empty()) {
            LogError("There is no last choice of effect yet; name the module, set and effect.");
            return false;
        }
        // The last choice becomes a batch of one, without a resize and with mask mode 0.
        params.batch.Clear(false, true);
        params.batch.Add(new VireoAction(params.moduleName.c_str(), params.setName.c_str(),
            params.effectName.c_str(), nullptr, nullptr, 0));
    }
    if (params.batch.Count() == 0) {
        LogError("The recorded run names no effect to apply.");
        return false;
    }
    // A mask given while results are merged is not applied here at all.
    if (request.maskMode != 0 && !params.mergeResults) {
        VireoAction* only = OnlyEntry(params, "A mask without merging");
        if (only == nullptr)
            return false;
        only->maskMode = request.maskMode;
    }
    // With one entry left, params carries its names whether the batch came from a set, the last
    // choice or the recorded run.
    if (params.batch.Count() == 1) {
        const VireoAction* only = params.batch[0];
        params.moduleName = only->moduleName;
        params.setName = only->setName;
        params.effectName = only->effectName;
    }
    return true;
}

bool ApplyRequestedSize(const CommandLineRequest& request, VireoParams& params)
{
    if (!request.resize)
        return true;
    VireoAction* only = OnlyEntry(params, "A new size");
    if (only == nullptr)
        return false;
    const int type = only->effect->resampleType;
    // A resample type of 0 marks an effect that cannot resize.
    if (type == 0) {
        LogError("The effect %s does not resize the image.", only->effectName);
        return false;
    }
    const DocumentSize document {GetImageWidth(), GetImageHeight(), GetImageResolution()};
    ResizeRequest resize {0, document.width, document.height, document.resolution};
    // The resolution is applied first, so the pixel conversion below uses the new one.
    if (request.resolution > 0)
        TypeResolution(resize, request.resolution, type, document);
    // Pixels become points at the resolution asked for (or the document's).
    const double perPixel = 72.0 / resize.newResolution;
    // Width wins over height, and pixels over points; only one side is applied.
    if (request.widthPixels > 0 || request.widthPoints > 0)
        TypeWidth(resize, request.widthPixels > 0 ? request.widthPixels * perPixel : request.widthPoints,
            type, document);
    else if (request.heightPixels > 0 || request.heightPoints > 0)
        TypeHeight(resize, request.heightPixels > 0 ? request.heightPixels * perPixel : request.heightPoints,
            type, document);
    if (const std::string problem = RequestProblem(resize); !problem.empty()) {
        LogError("The new size for %s cannot be made: %s.", only->effectName, problem);
        return false;
    }
    // The resize is stored on the entry only after RequestProblem finds nothing wrong with it.
    only->resize = GenerateResize(type, resize, document);
    return true;
}
