// The preview document's pixels as the dialog's picture: 16-bit samples brought to 8 bits,
// and the rows drawn into a bitmap by the host's pixel display.
#pragma once

#include <wx/bitmap.h>

#include <cstdint>

// Turns height rows, rowBytes apart, of width x planes 16-bit samples (0 to 32768) into
// bytes in place: a sample v becomes v * 10 / 1285, and row r starts at r * rowBytes / 2
// afterwards.
void ConvertTo8Bit(unsigned char* data, int width, int height, int rowBytes, int planes);

// Draws height rows, rowBytes apart, of width pixels of 8-bit RGB (planes 3) or RGB with
// transparency (planes 4, the last plane the transparency) into bitmap's top left corner
// through the host's pixel display; transparent parts show white. False when the host
// does not draw them.
bool DrawPixelRows(const uint8_t* rows, int rowBytes, int planes, int width, int height, wxBitmap& bitmap);
