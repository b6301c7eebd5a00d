/* The plug-in interface of the Dozerid platform: basic types, error codes, the basic
 * suite through which every other suite is acquired, and the small utility suites
 * (handles, paths, strings, plug-in enumeration, UI hooks).
 *
 * Conventions: every operation returns a 16-bit error code, 0 meaning success; on a
 * non-zero code out-values are untouched. Objects a suite makes or hands out are new
 * and belong to the caller, who frees them with the suite's Free/Release/Dispose. */
#ifndef DOZERID_PI_GENERAL_H
#define DOZERID_PI_GENERAL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int16_t PIErr;
typedef uint8_t PIBoolean;

/* Error codes the platform answers with (and plug-ins return). */
enum {
    piNoErr = 0,
    piUserCanceledErr = -128, /* the user cancelled; also a failed effect */
    piParamErr = -50, /* a bad argument */
    piMemFullErr = -108,
    piIOErr = -36,
    piFileNotFoundErr = -43,
    piBufferTooSmallErr = -1718,
    piKeyNotFoundErr = -1715, /* no value under the key, or a missing parameter */
    piWrongTypeErr = -1704, /* a value of another type stands under the key */
    piEventNotHandledErr = -1708, /* no command or plug-in answers the event */
    piNoSuchObjectErr = -1728, /* a reference names nothing that exists */
    piModeNotSupportedErr = -30101, /* the command cannot work on the document's colour mode */
    piSuiteNotFoundErr = -30102,
    errPlugInHostInsufficient = -30900, /* a plug-in refuses to load on this host */
    piErr16BitOldHost = -30914
};

/* Identifiers: a four-character code packed big-endian, or a run-time identifier for a
 * longer string identifier (see the control suite's StringIDToTypeID). */
typedef uint32_t DescriptorTypeID;
typedef uint32_t DescriptorKeyID;
typedef uint32_t DescriptorClassID;
typedef uint32_t DescriptorEventID;
typedef uint32_t DescriptorEnumTypeID;
typedef uint32_t DescriptorEnumID;
typedef uint32_t DescriptorUnitID;
typedef uint32_t DescriptorFormID;

#define PI_CODE(a, b, c, d)                                                                                  \
    ((uint32_t)(uint8_t)(a) << 24 | (uint32_t)(uint8_t)(b) << 16 | (uint32_t)(uint8_t)(c) << 8               \
        | (uint32_t)(uint8_t)(d))

typedef struct PIRect32 {
    int32_t top, left, bottom, right;
} PIRect32;

typedef struct PIPoint32 {
    int32_t v, h;
} PIPoint32;

/* Dialog play options of a play, and record options a played plug-in hands back. */
enum { plugInDialogDontDisplay = 0, plugInDialogDisplay = 1, plugInDialogSilent = 2 };
typedef int32_t PIDialogPlayOptions;

enum { plugInDialogOptional = 0, plugInDialogRequired = 1, plugInDialogNone = 2 };
typedef int32_t PIDialogRecordOptions;

/* Image modes (filter record, document description, pixel maps). */
enum {
    plugInModeBitmap = 0,
    plugInModeGrayScale = 1,
    plugInModeIndexedColor = 2,
    plugInModeRGBColor = 3,
    plugInModeCMYKColor = 4,
    plugInModeMultichannel = 7,
    plugInModeDuotone = 8,
    plugInModeLabColor = 9
};

typedef struct PIPluginOpaque* SPPluginRef;
typedef struct PIHandleOpaque* PIHandle;
typedef struct PIPathOpaque* PIPath;
typedef struct PIZStringOpaque* ASZString;

/* ---- Basic suite: hands out every other suite by name and version. ---- */
typedef struct SPBasicSuite {
    PIErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);
    PIErr (*ReleaseSuite)(const char* name, int32_t version);
    PIBoolean (*IsEqual)(const char* token1, const char* token2);
} SPBasicSuite;

/* ---- Handles: movable blocks of memory, as descriptor parameters travel. ---- */
#define kPIHandleSuite "Dozerid Handle Suite"
#define kPIHandleSuiteVersion 1
typedef struct PIHandleProcs {
    PIErr (*New)(int32_t size, PIHandle* handle);
    PIErr (*Dispose)(PIHandle handle);
    PIErr (*GetSize)(PIHandle handle, int32_t* size);
    PIErr (*SetSize)(PIHandle handle, int32_t size);
    /* The block's address, valid until the handle is resized or disposed. */
    PIErr (*Lock)(PIHandle handle, void** address);
    PIErr (*Unlock)(PIHandle handle);
} PIHandleProcs;

/* ---- Paths: a file of the file system; alias values in descriptors are paths. ---- */
#define kPIPathSuite "Dozerid Path Suite"
#define kPIPathSuiteVersion 1
typedef struct PIPathProcs {
    PIErr (*FromPOSIX)(const char* posixPath, PIPath* path);
    PIErr (*ToPOSIX)(PIPath path, char* buffer, uint32_t bufferSize);
    PIErr (*Free)(PIPath path);
} PIPathProcs;

/* ---- Strings the host keeps (history names, plug-in names). ---- */
#define kASZStringSuite "Dozerid ZString Suite"
#define kASZStringSuiteVersion 1
typedef struct ASZStringSuite {
    PIErr (*MakeFromCString)(const char* text, size_t length, ASZString* string);
    PIErr (*GetLength)(ASZString string, size_t* length);
    /* Copies at most bufferSize - 1 bytes and a terminator. */
    PIErr (*AsCString)(ASZString string, char* buffer, size_t bufferSize);
    PIErr (*AddRef)(ASZString string);
    PIErr (*Release)(ASZString string);
} ASZStringSuite;

/* ---- Plug-in enumeration: the loaded plug-ins, their names and files. ---- */
#define kPIPluginsSuite "Dozerid Plug-ins Suite"
#define kPIPluginsSuiteVersion 1
typedef struct PIPluginsProcs {
    PIErr (*Count)(uint32_t* count);
    PIErr (*GetNth)(uint32_t index, SPPluginRef* plugin);
    PIErr (*GetName)(SPPluginRef plugin, char* buffer, uint32_t bufferSize);
    /* The plug-in's own shared object. */
    PIErr (*GetPath)(SPPluginRef plugin, PIPath* path);
} PIPluginsProcs;

/* ---- Progress: a plug-in's long run says how far it is, between its steps. ---- */
#define kPIProgressSuite "Dozerid Progress Suite"
#define kPIProgressSuiteVersion 1
typedef struct PIProgressProcs {
    /* Step done + 1 of total begins; what names it (UTF-8). The host shows it as it likes. */
    PIErr (*StepBegins)(int32_t done, int32_t total, const char* what);
} PIProgressProcs;

/* ---- UI hooks: plug-in names and the host's pixel display. ---- */
#define kPSUIHooksSuite "Photoshop UIHooks Suite for Plug-ins"
#define kPSUIHooksSuiteVersion 1

typedef struct PSPixelMask {
    struct PSPixelMask* next;
    void* maskData;
    int32_t rowBytes;
    int32_t colBytes;
    int32_t maskDescription; /* 0: a simple mask (transparency) */
} PSPixelMask;

typedef struct PSPixelMap {
    int32_t version; /* 1 */
    PIRect32 bounds;
    int32_t imageMode; /* 3: RGB */
    int32_t rowBytes;
    int32_t colBytes;
    int32_t planeBytes;
    void* baseAddr;
    void* mat; /* unused */
    PSPixelMask* masks;
    int32_t maskPhaseRow;
    int32_t maskPhaseCol;
} PSPixelMap;

/* Where DisplayPixels draws: a cairo context and the destination rectangle in it. */
typedef struct PIPlatformContext {
    void* cairoContext; /* cairo_t* */
    PIRect32 destination;
} PIPlatformContext;

typedef struct PSUIHooksSuite1 {
    PIErr (*GetPluginName)(SPPluginRef plugin, ASZString* name);
    PIErr (*DisplayPixels)(const PSPixelMap* source, const PIRect32* srcRect, int32_t dstRow, int32_t dstCol,
        void* platformContext);
} PSUIHooksSuite1;

#ifdef __cplusplus
}
#endif

#endif
