/* Filter plug-ins: the filter record the platform fills for the front document, and
 * the channel ports through which a filter reads any channel in tiles.
 *
 * Pixel data handed to filters is interleaved by plane, rows top to bottom; 8-bit
 * samples are bytes, 16-bit samples native 16-bit words in the range 0 to 32768. */
#ifndef DOZERID_PI_FILTER_H
#define DOZERID_PI_FILTER_H

#include "PIActions.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Selectors of a filter's PluginMain; the platform calls only filterSelectorStart. */
enum { filterSelectorStart = 3 };

/* Channel types of the document description. */
enum {
    ctUnspecified = 0,
    ctRed = 1,
    ctGreen = 2,
    ctBlue = 3,
    ctGray = 4,
    ctTransparency = 16,
    ctLayerMask = 17,
    ctAlpha = 18,
    ctSelectionMask = 19
};

typedef struct PIChannelPortOpaque* PIChannelPort;

/* Where ReadPixelsFromLevel writes: sample (x, y) of the rectangle goes to
 * data + (y * rowBits + x * colBits + bitOffset) / 8, depth bits wide. */
typedef struct PIPixelMemoryDesc {
    void* data;
    int32_t rowBits;
    int32_t colBits;
    int32_t bitOffset;
    int32_t depth;
} PIPixelMemoryDesc;

typedef struct PIReadChannelDesc {
    struct PIReadChannelDesc* next;
    PIChannelPort port;
    PIRect32 bounds;
    int32_t depth;
    PIPoint32 tileSize; /* v: tile height, h: tile width */
    int16_t channelType;
    const char* name;
} PIReadChannelDesc;

typedef struct PIReadImageDocumentDesc {
    int32_t imageMode;
    int32_t depth;
    PIRect32 bounds;
    double resolution; /* pixels per inch */
    PIReadChannelDesc* targetCompositeChannels;
    PIReadChannelDesc* targetTransparency;
    PIReadChannelDesc* targetLayerMask;
    PIReadChannelDesc* alphaChannels;
    PIReadChannelDesc* selection;
} PIReadImageDocumentDesc;

#define kPIChannelPortsSuite "Dozerid Channel Ports Suite"
#define kPIChannelPortsSuiteVersion 1
typedef struct PIChannelPortProcs {
    /* Reads rect of the channel (only level 0, full resolution, exists) into destination;
     * destination->depth must equal the channel's depth. */
    PIErr (*ReadPixelsFromLevel)(
        PIChannelPort port, int32_t level, const PIRect32* rect, const PIPixelMemoryDesc* destination);
} PIChannelPortProcs;

/* Asks the platform to deliver inRect of planes inLoPlane..inHiPlane into inData. */
typedef PIErr (*PIAdvanceStateProc)(void);

typedef struct PIDescriptorParameters {
    PIDialogPlayOptions playInfo;
    PIDialogRecordOptions recordInfo; /* set by the filter to have its parameters recorded */
    PIDescriptorHandle descriptor; /* in: the play's parameters or null; the filter may replace it */
} PIDescriptorParameters;

typedef struct PIFilterRecord {
    SPBasicSuite* sSPBasic;
    SPPluginRef plugInRef;
    int32_t imageMode;
    int16_t depth; /* bits per channel */
    int16_t planes; /* colour planes of the target layer, plus one for its transparency */
    double imageResolution;

    PIRect32 filterRect; /* the selection's bounds, or the whole document */
    PIRect32 inRect; /* requested by the filter */
    int16_t inLoPlane;
    int16_t inHiPlane;
    PIRect32 maskRect; /* requested by the filter: the selection mask over this area */

    const void* inData; /* after advanceState: inRect, planes inLoPlane..inHiPlane */
    int32_t inRowBytes;
    const void* maskData; /* after advanceState: the selection mask over maskRect, or null */
    int32_t maskRowBytes;
    PIAdvanceStateProc advanceState;

    PIDescriptorParameters* descriptorParameters;
    PIReadImageDocumentDesc* documentInfo;
    const PIChannelPortProcs* channelPortProcs;
} PIFilterRecord;

/* The entry point a filter plug-in exports:
 *   extern "C" void PluginMain(int16_t selector, PIFilterRecord* record, intptr_t* data, int16_t* result);
 * *result is the play's error code. */
typedef void (*PIFilterEntry)(int16_t selector, PIFilterRecord* record, intptr_t* data, int16_t* result);

#ifdef __cplusplus
}
#endif

#endif
