/*
 * Turns the preview's 16-bit samples into bytes in place and draws 8-bit rows into a bitmap
 * through the host's pixel display. For 16-bit data ConvertTo8Bit runs first, and the rows it
 * leaves are rowBytes / 2 apart, which is the stride DrawPixelRows must then be given.
 */
#include "dialog/PreviewPicture.h"

#include "PIUSuites.h"
#include "run/RunLog.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <cstring>
#include <memory>

void ConvertTo8Bit(unsigned char* data, int width, int height, int rowBytes, int planes)
{
    LogInfo("ConvertTo8Bit: %d %d %d %d\n", width, height, rowBytes, planes);
    const std::size_t samples = static_cast<std::size_t>(width) * planes;
    for (int row = 0; row < height; ++row) {
        const unsigned char* source = data + static_cast<std::size_t>(row) * rowBytes;
        // Never ahead of the source: each row shrinks to half and moves to half its offset.
        unsigned char* destination = data + static_cast<std::size_t>(row) * rowBytes / 2;
        for (std::size_t i = 0; i < samples; ++i) {
            uint16_t sample = 0;
            // Copied rather than cast, so the two bytes need no alignment.
            std::memcpy(&sample, source + 2 * i, sizeof sample);
            // Widened to 32 bits so that 32768 * 10 does not wrap: 32768 gives 327680 / 1285 =
            // 255, and 16384 gives 127.
            destination[i] = static_cast<unsigned char>(uint32_t {sample} * 10 / 1285);
        }
    }
}

bool DrawPixelRows(const uint8_t* rows, int rowBytes, int planes, int width, int height, wxBitmap& bitmap)
{
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const std::unique_ptr<wxGraphicsContext> graphics(wxGraphicsContext::Create(dc));
    // Without a native context nothing is drawn and the bitmap stays white.
    if (graphics == nullptr || graphics->GetNativeContext() == nullptr)
        return false;

    void* base = const_cast<uint8_t*>(rows);
    PSPixelMask transparency {nullptr, static_cast<uint8_t*>(base) + planes - 1, rowBytes, planes, 0};
    const PIRect32 bounds {0, 0, height, width};
    const PSPixelMap map {1, bounds, plugInModeRGBColor, rowBytes, planes, 1, base, nullptr,
        planes == 4 ? &transparency : nullptr, 0, 0};
    PIPlatformContext context {graphics->GetNativeContext(), bounds};
    return sPSUIHooks->DisplayPixels(&map, &bounds, 0, 0, &context) == piNoErr;
}
