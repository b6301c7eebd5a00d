/*
 * Builds an Image Size action descriptor from the fields of a VireoResize that are not zero and
 * plays it through the host's action control, logging each value as it goes. Text renders the same
 * fields as a short comma-separated phrase for messages. Both check the fields in the same order:
 * pixel sides, point sides, then resolution.
 */
#include "VireoResize.h"

#include "PITerms.h"
#include "PIUGetInfo.h"
#include "run/RunLog.h"

#include <wx/string.h>

PIErr VireoResize::ResizeImage(std::string* why) const
{

    LogInfo("Resizing image");
    // In this order: a later put of a key replaces an earlier one.
    PIUDescriptor descriptor = PIUDescriptor::Make();
    if (widthPixels != 0) {
        LogInfo("  Width: %d pixels", widthPixels);
        sPSActionDescriptor->PutUnitFloat(descriptor, keyWidth, unitPixels, widthPixels);
    }
    if (heightPixels != 0) {
        LogInfo("  Height: %d pixels", heightPixels);
        sPSActionDescriptor->PutUnitFloat(descriptor, keyHeight, unitPixels, heightPixels);
    }
    if (width != 0) {
        LogInfo("  Width: %g", width);
        sPSActionDescriptor->PutUnitFloat(descriptor, keyWidth, unitDistance, width);
    }
    if (height != 0) {
        LogInfo("  Height: %g", height);
        sPSActionDescriptor->PutUnitFloat(descriptor, keyHeight, unitDistance, height);
    }
    if (resolution != 0) {
        LogInfo("  Resolution: %g", resolution);
        sPSActionDescriptor->PutUnitFloat(descriptor, keyResolution, unitDensity, resolution);
    }
    if (resample) {
        LogInfo("  Resample: bicubic");
        // Resampling also asks the host to constrain proportions, so a single given side scales
        // the other one with it.
        sPSActionDescriptor->PutBoolean(descriptor, keyConstrainProportions, true);
        sPSActionDescriptor->PutEnumerated(descriptor, keyInterpolation, typeInterpolation, enumBicubic);
    }
    PIUDescriptor result;
    // The dialog is suppressed; result receives the host's reply descriptor, which is read only on
    // failure for its error string.
    const PIErr code = sPSActionControl->Play(result.Out(), eventImageSize, descriptor, plugInDialogSilent);
    if (code != piNoErr) {
        LogInfo("  Error: %d", code);
        std::string text;
        // `why` is written only when the host supplies a reason, so on some failures it keeps
        // whatever the caller put there.
        if (PIUGetErrorString(result, &text, 1024)) {
            LogInfo("  %s", text);
            if (why != nullptr)
                *why = text;
        }
    }
    return code;
}

std::string VireoResize::Text() const
{
    std::string text;
    // Parts are joined with ", ", with no separator before the first one.
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    const auto number = [](double value) { return wxString::Format("%g", value).utf8_string(); };
    if (widthPixels != 0)
        add(std::to_string(widthPixels) + " pixels wide");
    if (heightPixels != 0)
        add(std::to_string(heightPixels) + " pixels high");
    // Point sides are shown in inches: a width of 576 points gives "8 in wide".
    if (width != 0)
        add(number(width / 72) + " in wide");
    if (height != 0)
        add(number(height / 72) + " in high");
    if (resolution != 0)
        add(number(resolution) + " ppi");
    // When no field is given the phrase is "the same size" instead of an empty string.
    return text.empty() ? "the same size" : text;
}
