#include "host/HostQueries.h"

#include "PIUGetInfo.h"
#include "run/RunLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {

constexpr DescriptorClassID kDocument = PI_CODE('D', 'c', 'm', 'n');
constexpr DescriptorClassID kApplication = PI_CODE('c', 'a', 'p', 'p');
constexpr DescriptorKeyID kNull = PI_CODE('n', 'u', 'l', 'l');
constexpr DescriptorKeyID kTo = PI_CODE('T', ' ', ' ', ' ');
constexpr DescriptorKeyID kName = PI_CODE('N', 'm', ' ', ' ');

double pendingWidth = 0;
double pendingHeight = 0;
double pendingResolution = 0;

// A pending value counts when it is non-zero or not a number.
bool IsPending(double value)
{
    return value != 0 || std::isnan(value);
}

double DocumentNumber(DescriptorKeyID key, double pending)
{
    if (IsPending(pending))
        return pending;
    double value = 0;
    PIUGetInfo(kDocument, key, &value);
    return value;
}

void CopyInto(const std::string& text, char* buffer, int length)
{
    if (buffer == nullptr || length <= 0)
        return;
    std::snprintf(buffer, static_cast<std::size_t>(length), "%s", text.c_str());
}

// Plays a silent set of an application property: null = the property of the
// application, T = an object of the property's class holding the new values.
PIErr SetApplicationProperty(const char* property, PIActionDescriptor values)
{
    const DescriptorTypeID key = PIUTypeID(property);
    PIUReference reference = PIUReference::Make();
    sPSActionReference->PutProperty(reference, PI_CODE('P', 'r', 'p', 'r'), key);
    sPSActionReference->PutEnumerated(
        reference, kApplication, PI_CODE('O', 'r', 'd', 'n'), PI_CODE('T', 'r', 'g', 't'));
    PIUDescriptor descriptor = PIUDescriptor::Make();
    PIErr error = sPSActionDescriptor->PutReference(descriptor, kNull, reference);
    if (error == piNoErr)
        error = sPSActionDescriptor->PutObject(descriptor, kTo, key, values);
    PIUDescriptor result;
    if (error == piNoErr)
        error = sPSActionControl->Play(
            result.Out(), PI_CODE('s', 'e', 't', 'd'), descriptor, plugInDialogSilent);
    return error;
}

PIErr Play(DescriptorEventID event, PIActionDescriptor descriptor)
{
    PIUDescriptor result;
    return sPSActionControl->Play(result.Out(), event, descriptor, plugInDialogSilent);
}

} // namespace

void SetTemporaryImageSize(double width, double height, double resolution)
{
    pendingWidth = width;
    pendingHeight = height;
    pendingResolution = resolution;
}

double GetImageResolution()
{
    return DocumentNumber(PI_CODE('R', 's', 'l', 't'), pendingResolution);
}

double GetImageWidth()
{
    return DocumentNumber(PI_CODE('W', 'd', 't', 'h'), pendingWidth);
}

double GetImageHeight()
{
    return DocumentNumber(PI_CODE('H', 'g', 'h', 't'), pendingHeight);
}

int GetImageDepth()
{
    int32_t depth = 0;
    PIUGetInfo(kDocument, PI_CODE('D', 'p', 't', 'h'), &depth);
    return depth;
}

DescriptorEnumID GetMode()
{
    DescriptorEnumID mode = 0;
    PIUGetInfoEnumerated(kDocument, PI_CODE('M', 'd', ' ', ' '), &mode);
    return mode;
}

void GetMode(char* buffer, int length)
{
    struct ModeName {
        DescriptorEnumID code;
        const char* name;
    };
    static constexpr ModeName kNames[] = {
        {PI_CODE('B', 't', 'm', 'p'), "Bitmap"},
        {PI_CODE('D', 't', 'n', ' '), "Duotone"},
        {PI_CODE('E', 'C', 'M', 'Y'), "CMYK"},
        {PI_CODE('G', 'r', 'y', 'c'), "Grayscale"},
        {PI_CODE('I', 'n', 'd', 'l'), "Indexed"},
        {PI_CODE('L', 'b', 'C', 'l'), "Lab"},
        {PI_CODE('M', 'l', 't', 'h'), "Multichannel"},
        {PI_CODE('R', 'G', 'B', 'C'), "RGB"},
    };
    const DescriptorEnumID mode = GetMode();
    const char* name = "Unknown";
    for (const ModeName& entry : kNames) {
        if (entry.code == mode)
            name = entry.name;
    }
    CopyInto(name, buffer, length);
}

void GetProfile(char* buffer, int length)
{
    std::string profile = "None";
    PIUGetInfo(kDocument, PIUTypeID("profile"), &profile, static_cast<uint32_t>(std::max(length - 1, 0)));
    CopyInto(profile, buffer, length);
}

bool IsDigital()
{
    // Pieces separated by carriage returns; the camera tags are 33434 (exposure time)
    // and 34867 (ISO speed), and tags come in ascending order.
    std::string exif;
    PIUGetInfo(kDocument, PIUTypeID("EXIF"), &exif, 10000);
    std::size_t start = 0;
    while (start < exif.size()) {
        const std::size_t end = std::min(exif.find('\r', start), exif.size());
        const std::string piece = exif.substr(start, end - start);
        start = end + 1;
        int tag = 0;
        if (std::sscanf(piece.c_str(), "EXIF tag 1%d", &tag) != 1)
            continue;
        if (tag == 33434 || tag == 34867)
            return true;
        if (tag > 34867)
            return false;
    }
    return false;
}

bool HasBackgroundLayer()
{
    bool background = false;
    PIUGetInfo(PI_CODE('B', 'c', 'k', 'L'), PI_CODE('B', 'c', 'k', 'g'), &background);
    return background;
}

bool ShowToolTips()
{
    bool show = false;
    PIUGetInfo(kApplication, PI_CODE('S', 'h', 'w', 'T'), &show);
    return show;
}

int GetUnitsType()
{
    static constexpr const char* kUnits[]
        = {"rulerPixels", "rulerInches", "rulerPercent", "rulerCm", "rulerMm", "rulerPoints", "rulerPicas"};
    DescriptorEnumID units = 0;
    if (PIUGetInfoEnumerated(kApplication, PI_CODE('R', 'l', 'r', 'U'), &units) != piNoErr)
        return 0;
    char name[256] = "";
    if (sPSActionControl->TypeIDToStringID(units, name, sizeof name) != piNoErr)
        return 0;
    for (int i = 0; i < static_cast<int>(std::size(kUnits)); ++i) {
        if (std::strcmp(name, kUnits[i]) == 0)
            return i + 1;
    }
    return 0;
}

bool OpenNewDocsAsTabs()
{
    if (GetHostMajorVersion() <= 10)
        return false;
    PIUDescriptor prefs;
    bool tabs = false;
    if (PIUGetInfoObject(kApplication, PIUTypeID("interfacePrefs"), &prefs) == piNoErr)
        PIUGetSingleItemFromDescriptor(prefs, PIUTypeID("openNewDocsAsTabs"), &tabs);
    return tabs;
}

PIErr GetColorSettingsName(char* buffer, int length)
{
    PIUDescriptor settings;
    PIErr error = PIUGetInfoObject(kApplication, PIUTypeID("colorSettings"), &settings);
    std::string name;
    if (error == piNoErr)
        error = PIUGetSingleItemFromDescriptor(
            settings, kName, &name, static_cast<uint32_t>(std::max(length - 1, 0)));
    if (error == piNoErr)
        CopyInto(name, buffer, length);
    return error;
}

PIErr GetProfileMismatchOptions(unsigned char* opening, unsigned char* pasting, unsigned char* missing)
{
    PIUDescriptor settings;
    PIErr error = PIUGetInfoObject(kApplication, PIUTypeID("colorSettings"), &settings);
    const std::pair<const char*, unsigned char*> flags[]
        = {{"askMismatchOpening", opening}, {"askMismatchPasting", pasting}, {"askMissing", missing}};
    for (const auto& [key, out] : flags) {
        if (error != piNoErr)
            break;
        bool value = false;
        error = PIUGetSingleItemFromDescriptor(settings, PIUTypeID(key), &value);
        if (error == piNoErr)
            *out = value;
    }
    return error;
}

double GetImageEdgeWidth()
{
    // The processor plug-in keeps its measurements in this registry entry for the run.
    auto stored = [](double* width) {
        PIUDescriptor entry;
        return sPSRegistry->Get("NV-Processor", entry.Out()) == piNoErr
            && PIUGetSingleItemFromDescriptor(entry, PI_CODE('E', 'd', 'g', 'W'), width) == piNoErr;
    };
    double width = 0;
    if (stored(&width))
        return width;
    PIUDescriptor request = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(request, PI_CODE('D', 'o', 'm', 'n'), "Edge Width");
    sPSActionDescriptor->PutBoolean(request, PI_CODE('P', 'C', 'm', 'p'), true);
    Play(PIUTypeID("VRSProcessor"), request);
    stored(&width);
    if (width < 0)
        LogWarning(
            "The edge width of the picture could not be measured; the effects for soft edges are offered.");
    return width;
}

PIErr SetOpenNewDocsAsTabs(bool tabs)
{
    if (GetHostMajorVersion() <= 10)
        return piNoErr;
    PIUDescriptor prefs = PIUDescriptor::Make();
    sPSActionDescriptor->PutBoolean(prefs, PIUTypeID("openNewDocsAsTabs"), tabs);
    return SetApplicationProperty("interfacePrefs", prefs);
}

PIErr SetProfileMismatchOptions(unsigned char opening, unsigned char pasting, unsigned char missing)
{
    PIUDescriptor settings = PIUDescriptor::Make();
    sPSActionDescriptor->PutBoolean(settings, PIUTypeID("askMismatchOpening"), opening != 0);
    sPSActionDescriptor->PutBoolean(settings, PIUTypeID("askMismatchPasting"), pasting != 0);
    sPSActionDescriptor->PutBoolean(settings, PIUTypeID("askMissing"), missing != 0);
    return SetApplicationProperty("colorSettings", settings);
}

PIErr SetColorSettings(const char* name)
{
    PIUDescriptor settings = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(settings, kName, name);
    return SetApplicationProperty("colorSettings", settings);
}

PIErr SetChannel()
{
    constexpr DescriptorClassID kChannel = PI_CODE('C', 'h', 'n', 'l');
    PIUDescriptor red = PIUDescriptor::Make();
    sPSActionDescriptor->PutFloat(red, PI_CODE('R', 'd', ' ', ' '), 255.0);
    sPSActionDescriptor->PutFloat(red, PI_CODE('G', 'r', 'n', ' '), 0.0);
    sPSActionDescriptor->PutFloat(red, PI_CODE('B', 'l', ' ', ' '), 0.0);
    PIUDescriptor channel = PIUDescriptor::Make();
    sPSActionDescriptor->PutEnumerated(
        channel, PI_CODE('C', 'l', 'r', 'I'), PI_CODE('M', 's', 'k', 'I'), PI_CODE('M', 's', 'k', 'A'));
    sPSActionDescriptor->PutObject(channel, PI_CODE('C', 'l', 'r', ' '), PI_CODE('R', 'G', 'B', 'C'), red);
    sPSActionDescriptor->PutInteger(channel, PI_CODE('O', 'p', 'c', 't'), 50);
    PIUDescriptor make = PIUDescriptor::Make();
    sPSActionDescriptor->PutObject(make, PI_CODE('N', 'w', ' ', ' '), kChannel, channel);
    const PIErr made = Play(PI_CODE('M', 'k', ' ', ' '), make);

    // The delete is played even when the make failed.
    PIUReference target = PIUReference::Make();
    sPSActionReference->PutEnumerated(
        target, kChannel, PI_CODE('O', 'r', 'd', 'n'), PI_CODE('T', 'r', 'g', 't'));
    PIUDescriptor remove = PIUDescriptor::Make();
    sPSActionDescriptor->PutReference(remove, kNull, target);
    const PIErr deleted = Play(PI_CODE('D', 'l', 't', ' '), remove);
    return made != piNoErr ? made : deleted;
}

PIErr PurgeClipboard()
{
    PIUDescriptor purge = PIUDescriptor::Make();
    sPSActionDescriptor->PutEnumerated(
        purge, kNull, PI_CODE('P', 'r', 'g', 'I'), PI_CODE('C', 'l', 'p', 'b'));
    return Play(PI_CODE('P', 'r', 'g', 'e'), purge);
}
