// What the engine asks the host about the current document and the application, and
// the few application settings it changes around a run. Queries never fail: when the
// host does not answer they give their defaults.
#pragma once

#include "HostInfo.h"
#include "PISDK.h"

#include <cstdint>

// The size a resize the user is typing would give; while a value is non-zero (or not a
// number) it replaces the host's answer in GetImageWidth/Height/Resolution.
void SetTemporaryImageSize(double width, double height, double resolution);

double GetImageResolution(); // pixels per inch; 0
double GetImageWidth(); // points; 0
double GetImageHeight(); // points; 0
int GetImageDepth(); // bits per channel; 0
DescriptorEnumID GetMode(); // the mode's code; 0
void GetMode(char* buffer, int length); // "RGB", "Grayscale", ...; "Unknown"
void GetProfile(char* buffer, int length); // the profile's name; "None"
bool IsDigital(); // the document comes from a digital camera; false
bool HasBackgroundLayer(); // false
bool ShowToolTips(); // false
// 1 pixels, 2 inches, 3 percent, 4 cm, 5 mm, 6 points, 7 picas; 0 for anything else.
int GetUnitsType();
bool OpenNewDocsAsTabs(); // false; only asked on hosts above version 10
PIErr GetColorSettingsName(char* buffer, int length);
PIErr GetProfileMismatchOptions(unsigned char* opening, unsigned char* pasting, unsigned char* missing);
// The edge width the processor plug-in measures, stored for the rest of the run; 0.
double GetImageEdgeWidth();

// Changes, played silently; each returns the first failing code or the last play's.
PIErr SetOpenNewDocsAsTabs(bool tabs);
PIErr SetProfileMismatchOptions(unsigned char opening, unsigned char pasting, unsigned char missing);
PIErr SetColorSettings(const char* name);
// Makes a temporary channel and deletes the target channel, which resets channel targeting.
PIErr SetChannel();
PIErr PurgeClipboard();
