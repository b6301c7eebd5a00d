/*
 * Replaces the message tags with text built from the document's size and resolution.
 */
#include "dialog/MessageMarkup.h"

#include "dialog/RulerUnits.h"

namespace {

// "<Size>": both sides in the ruler's units; nothing for a unit the engine does not know.
wxString SizeText(const DocumentSize& document, int units)
{
    const char* format = nullptr;
    switch (units) {
    // Pixel sizes are rounded to whole numbers, and the other units show two decimals;
    // kRulerPercent shares the inch format.
    case kRulerPixels: format = "%.0f pixels x %.0f pixels"; break;
    case kRulerInches:
    case kRulerPercent: format = "%.2f in. x %.2f in."; break;
    case kRulerCentimetres: format = "%.2f cm. x %.2f cm."; break;
    case kRulerMillimetres: format = "%.2f mm. x %.2f mm."; break;
    case kRulerPoints: format = "%.2f points x %.2f points"; break;
    case kRulerPicas: format = "%.2f picas x %.2f picas"; break;
    default: return wxEmptyString;
    }
    return wxString::Format(format, *PointsToRulerUnits(document.width, units, document.resolution),
        *PointsToRulerUnits(document.height, units, document.resolution));
}

} // namespace

wxString ExpandMessageTags(const wxString& text, const DocumentSize& document, int rulerUnits)
{
    wxString expanded = text;
    expanded.Replace("<Return>", "\n");
    // A resolution of zero or less is treated as no document; <Return> has already been replaced
    // either way.
    if (document.resolution <= 0) {
        expanded.Replace("<PixelSize>", "(the image's size)");
        expanded.Replace("<Size>", "(the image's size)");
        expanded.Replace("<Resolution>", "(its resolution)");
        return expanded;
    }
    // Sizes are in points, 72 to the inch: a width of 720 points at 300 ppi gives 300 × 720 / 72 =
    // 3000 pixels.
    expanded.Replace("<PixelSize>",
        wxString::Format("%.0f x %.0f pixels", document.resolution * document.width / 72,
            document.resolution * document.height / 72));
    // An unknown ruler unit makes the tag disappear instead of staying in the message.
    expanded.Replace("<Size>", SizeText(document, rulerUnits));
    expanded.Replace("<Resolution>", wxString::Format("%.2f ppi", document.resolution));
    return expanded;
}
