/*
 * Reads the front document's and the application's properties through PIUGetInfo, leaving each
 * answer at its default when the host gives none. It changes a few application settings by
 * building and playing silent set, make, delete and purge events. Width, height and resolution are
 * first taken from the pending values SetTemporaryImageSize stores, and these stay in force until
 * it is called again with zeros. Text answers are copied into the caller's buffer, cut to fit. The
 * edge width comes from the processor plug-in's registry entry, and the plug-in is played to
 * measure it only when the entry lacks it.
 */
#include "host/HostQueries.h"

#include "PITerms.h"
#include "PIUGetInfo.h"
#include "ProcessorKeys.h"
#include "run/RunLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// Shared by the three image-size queries; 0 means no pending value.
double pendingWidth = 0;
double pendingHeight = 0;
double pendingResolution = 0;

// A pending value counts when it is non-zero or not a number.
bool IsPending(double value)
{
    // -0 compares equal to 0, so it does not count; any NaN does.
    return value != 0 || std::isnan(value);
}

double DocumentNumber(DescriptorKeyID key, double pending)
{
    if (IsPending(pending))
        return pending;
    double value = 0;
    // The 0 is what is returned unless PIUGetInfo writes an answer.
    PIUGetInfo(classDocument, key, &value);
    return value;
}

void CopyInto(const std::string& text, char* buffer, int length)
{
    if (buffer == nullptr || length <= 0)
        return;
    // snprintf cuts the text to length - 1 bytes and ends it with a null: "Grayscale" into 4 bytes
    // becomes "Gra".
    std::snprintf(buffer, static_cast<std::size_t>(length), "%s", text.c_str());
}

// Plays a silent set of an application property: null = the property of the
// application, T = an object of the property's class holding the new values.
PIErr SetApplicationProperty(const char* property, PIActionDescriptor values)
{
    const DescriptorTypeID key = PIUTypeID(property);
    PIUReference reference = PIUReference::Make();
    // The reference names the property first and then the application it belongs to.
    sPSActionReference->PutProperty(reference, classProperty, key);
    sPSActionReference->PutEnumerated(reference, classApplication, typeOrdinal, enumTarget);
    PIUDescriptor descriptor = PIUDescriptor::Make();
    PIErr error = sPSActionDescriptor->PutReference(descriptor, keyNull, reference);
    if (error == piNoErr)
        error = sPSActionDescriptor->PutObject(descriptor, keyTo, key, values);
    PIUDescriptor result;
    if (error == piNoErr)
        error = sPSActionControl->Play(result.Out(), eventSet, descriptor, plugInDialogSilent);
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
    return DocumentNumber(keyResolution, pendingResolution);
}

double GetImageWidth()
{
    return DocumentNumber(keyWidth, pendingWidth);
}

double GetImageHeight()
{
    return DocumentNumber(keyHeight, pendingHeight);
}

int GetImageDepth()
{
    int32_t depth = 0;
    PIUGetInfo(classDocument, keyDepth, &depth);
    return depth;
}

DescriptorEnumID GetMode()
{
    DescriptorEnumID mode = 0;
    PIUGetInfoEnumerated(classDocument, keyMode, &mode);
    return mode;
}

void GetMode(char* buffer, int length)
{
    struct ModeName {
        DescriptorEnumID code;
        const char* name;
    };
    static constexpr ModeName kNames[] = {
        {enumBitmapMode, "Bitmap"},
        {enumDuotoneMode, "Duotone"},
        {enumCMYKColor, "CMYK"},
        {enumGrayscaleMode, "Grayscale"},
        {enumIndexedColor, "Indexed"},
        {enumLabColor, "Lab"},
        {enumMultichannelMode, "Multichannel"},
        {enumRGBColor, "RGB"},
    };
    const DescriptorEnumID mode = GetMode();
    // A mode code not in the table, including the 0 a failed query gives, is named "Unknown".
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
    // The host is asked for at most length - 1 characters, leaving room for the closing null;
    // "None" is what is copied when no profile name is written.
    PIUGetInfo(classDocument, PIUTypeID("profile"), &profile, static_cast<uint32_t>(std::max(length - 1, 0)));
    CopyInto(profile, buffer, length);
}

bool IsDigital()
{
    // Pieces separated by carriage returns; the camera tags are 33434 (exposure time)
    // and 34867 (ISO speed), and tags come in ascending order.
    std::string exif;
    // At most 10000 characters of the document's EXIF text are taken.
    PIUGetInfo(classDocument, PIUTypeID("EXIF"), &exif, 10000);
    std::size_t start = 0;
    while (start < exif.size()) {
        // find gives npos after the last carriage return; the min makes the last piece run to the
        // end of the text.
        const std::size_t end = std::min(exif.find('\r', start), exif.size());
        const std::string piece = exif.substr(start, end - start);
        start = end + 1;
        int tag = 0;
        // Only pieces starting with the text "EXIF tag 1" followed by a number are looked at; that
        // number is the tag.
        if (std::sscanf(piece.c_str(), "EXIF tag 1%d", &tag) != 1)
            continue;
        if (tag == 33434 || tag == 34867)
            return true;
        // Since tags ascend, a tag past 34867 means neither camera tag can still come, so the scan
        // stops.
        if (tag > 34867)
            return false;
    }
    return false;
}

bool HasBackgroundLayer()
{
    bool background = false;
    PIUGetInfo(classBackgroundLayer, keyBackground, &background);
    return background;
}

bool ShowToolTips()
{
    bool show = false;
    PIUGetInfo(classApplication, keyShowToolTips, &show);
    return show;
}

int GetUnitsType()
{
    // Index i is reported as i + 1, so "rulerPixels" gives 1 and "rulerPicas" gives 7, matching
    // RulerUnit.
    static constexpr const char* kUnits[]
        = {"rulerPixels", "rulerInches", "rulerPercent", "rulerCm", "rulerMm", "rulerPoints", "rulerPicas"};
    DescriptorEnumID units = 0;
    if (PIUGetInfoEnumerated(classApplication, keyRulerUnits, &units) != piNoErr)
        return 0;
    char name[256] = "";
    // The enumerated value is turned into its string ID so it can be matched by name.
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
    // Hosts at version 10 or below are not asked and give false.
    if (GetHostMajorVersion() <= 10)
        return false;
    PIUDescriptor prefs;
    bool tabs = false;
    if (PIUGetInfoObject(classApplication, PIUTypeID("interfacePrefs"), &prefs) == piNoErr)
        PIUGetSingleItemFromDescriptor(prefs, PIUTypeID("openNewDocsAsTabs"), &tabs);
    return tabs;
}

PIErr GetColorSettingsName(char* buffer, int length)
{
    PIUDescriptor settings;
    PIErr error = PIUGetInfoObject(classApplication, PIUTypeID("colorSettings"), &settings);
    std::string name;
    if (error == piNoErr)
        error = PIUGetSingleItemFromDescriptor(
            settings, keyName, &name, static_cast<uint32_t>(std::max(length - 1, 0)));
    if (error == piNoErr)
        CopyInto(name, buffer, length);
    return error;
}

PIErr GetProfileMismatchOptions(unsigned char* opening, unsigned char* pasting, unsigned char* missing)
{
    PIUDescriptor settings;
    PIErr error = PIUGetInfoObject(classApplication, PIUTypeID("colorSettings"), &settings);
    const std::pair<const char*, unsigned char*> flags[]
        = {{"askMismatchOpening", opening}, {"askMismatchPasting", pasting}, {"askMissing", missing}};
    // The flags are read in order and the loop stops at the first failure: outputs already read
    // keep their values, and later ones are left untouched.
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
            && PIUGetSingleItemFromDescriptor(entry, Norvane::script::kEdgeWidth, width) == piNoErr;
    };
    double width = 0;
    if (stored(&width))
        return width;
    PIUDescriptor request = PIUDescriptor::Make();
    sPSActionDescriptor->PutString(request, Norvane::script::kDomain, "Edge Width");
    sPSActionDescriptor->PutBoolean(request, Norvane::script::kStoreOnly, true);
    // The play's code is not checked: whether the measurement worked is seen only by reading the
    // entry again.
    Play(PIUTypeID("VRSProcessor"), request);
    stored(&width);
    // A negative width is logged as a failed measurement and still returned to the caller.
    if (width < 0)
        LogWarning(
            "The edge width of the picture could not be measured; the effects for soft edges are offered.");
    return width;
}

PIErr SetOpenNewDocsAsTabs(bool tabs)
{
    // On hosts at version 10 or below nothing is played and success is reported.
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
    sPSActionDescriptor->PutString(settings, keyName, name);
    return SetApplicationProperty("colorSettings", settings);
}

PIErr SetChannel()
{
    PIUDescriptor red = PIUDescriptor::Make();
    sPSActionDescriptor->PutFloat(red, keyRed, 255.0);
    sPSActionDescriptor->PutFloat(red, keyGreen, 0.0);
    sPSActionDescriptor->PutFloat(red, keyBlue, 0.0);
    PIUDescriptor channel = PIUDescriptor::Make();
    // The temporary channel shows masked areas in red at 50 percent opacity.
    sPSActionDescriptor->PutEnumerated(channel, keyColorIndicates, typeMaskIndicator, enumMaskedAreas);
    sPSActionDescriptor->PutObject(channel, keyColor, classRGBColor, red);
    sPSActionDescriptor->PutInteger(channel, keyOpacity, 50);
    PIUDescriptor make = PIUDescriptor::Make();
    sPSActionDescriptor->PutObject(make, keyNew, classChannel, channel);
    const PIErr made = Play(eventMake, make);

    // The delete is played even when the make failed.
    PIUReference target = PIUReference::Make();
    sPSActionReference->PutEnumerated(target, classChannel, typeOrdinal, enumTarget);
    PIUDescriptor remove = PIUDescriptor::Make();
    sPSActionDescriptor->PutReference(remove, keyNull, target);
    const PIErr deleted = Play(eventDelete, remove);
    // The make's failure wins: if the make fails and the delete works, the make's code is
    // returned.
    return made != piNoErr ? made : deleted;
}

PIErr PurgeClipboard()
{
    PIUDescriptor purge = PIUDescriptor::Make();
    // keyNull holds the clipboard as the item to purge.
    sPSActionDescriptor->PutEnumerated(purge, keyNull, typePurgeItem, enumClipboard);
    return Play(eventPurge, purge);
}
