#include "VireoResize.h"

#include "PIUGetInfo.h"
#include "run/RunLog.h"

#include <wx/string.h>

PIErr VireoResize::ResizeImage(std::string* why) const
{
    constexpr DescriptorKeyID kWidth = PI_CODE('W', 'd', 't', 'h');
    constexpr DescriptorKeyID kHeight = PI_CODE('H', 'g', 'h', 't');
    constexpr DescriptorUnitID kPixels = PI_CODE('#', 'P', 'x', 'l');
    constexpr DescriptorUnitID kPoints = PI_CODE('#', 'R', 'l', 't');

    LogInfo("Resizing image");
    // In this order: a later put of a key replaces an earlier one.
    PIUDescriptor descriptor = PIUDescriptor::Make();
    if (widthPixels != 0) {
        LogInfo("  Width: %d pixels", widthPixels);
        sPSActionDescriptor->PutUnitFloat(descriptor, kWidth, kPixels, widthPixels);
    }
    if (heightPixels != 0) {
        LogInfo("  Height: %d pixels", heightPixels);
        sPSActionDescriptor->PutUnitFloat(descriptor, kHeight, kPixels, heightPixels);
    }
    if (width != 0) {
        LogInfo("  Width: %g", width);
        sPSActionDescriptor->PutUnitFloat(descriptor, kWidth, kPoints, width);
    }
    if (height != 0) {
        LogInfo("  Height: %g", height);
        sPSActionDescriptor->PutUnitFloat(descriptor, kHeight, kPoints, height);
    }
    if (resolution != 0) {
        LogInfo("  Resolution: %g", resolution);
        sPSActionDescriptor->PutUnitFloat(
            descriptor, PI_CODE('R', 's', 'l', 't'), PI_CODE('#', 'R', 's', 'l'), resolution);
    }
    if (resample) {
        LogInfo("  Resample: bicubic");
        sPSActionDescriptor->PutBoolean(descriptor, PI_CODE('C', 'n', 's', 'P'), true);
        sPSActionDescriptor->PutEnumerated(descriptor, PI_CODE('I', 'n', 't', 'r'),
            PI_CODE('I', 'n', 't', 'p'), PI_CODE('B', 'c', 'b', 'c'));
    }
    PIUDescriptor result;
    const PIErr code
        = sPSActionControl->Play(result.Out(), PI_CODE('I', 'm', 'g', 'S'), descriptor, plugInDialogSilent);
    if (code != piNoErr) {
        LogInfo("  Error: %d", code);
        std::string text;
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
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    const auto number = [](double value) { return wxString::Format("%g", value).utf8_string(); };
    if (widthPixels != 0)
        add(std::to_string(widthPixels) + " pixels wide");
    if (heightPixels != 0)
        add(std::to_string(heightPixels) + " pixels high");
    if (width != 0)
        add(number(width / 72) + " in wide");
    if (height != 0)
        add(number(height / 72) + " in high");
    if (resolution != 0)
        add(number(resolution) + " ppi");
    return text.empty() ? "the same size" : text;
}
