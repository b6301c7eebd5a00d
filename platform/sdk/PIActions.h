/* Action descriptors, references and lists; playing events; the descriptor registry.
 *
 * A descriptor maps keys to typed values, in the order they were put; putting under a
 * key that holds a value replaces it in place. A reference names a host object by a
 * chain of elements: the first added is the object itself, each later one its container.
 * Values fetched from a descriptor or list (objects, lists, references, aliases) are
 * copies that the caller frees. Strings are UTF-8. */
#ifndef DOZERID_PI_ACTIONS_H
#define DOZERID_PI_ACTIONS_H

#include "PIGeneral.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PIActionDescriptorOpaque* PIActionDescriptor;
typedef struct PIActionReferenceOpaque* PIActionReference;
typedef struct PIActionListOpaque* PIActionList;
typedef PIHandle PIDescriptorHandle;

/* Value types (GetType answers these). */
enum {
    typeInteger = PI_CODE('l', 'o', 'n', 'g'),
    typeFloat = PI_CODE('d', 'o', 'u', 'b'),
    typeUnitFloat = PI_CODE('U', 'n', 't', 'F'),
    typeChar = PI_CODE('T', 'E', 'X', 'T'),
    typeBoolean = PI_CODE('b', 'o', 'o', 'l'),
    typeValueList = PI_CODE('V', 'l', 'L', 's'),
    typeObject = PI_CODE('O', 'b', 'j', 'c'),
    typeEnumerated = PI_CODE('e', 'n', 'u', 'm'),
    typeObjectSpecifier = PI_CODE('o', 'b', 'j', ' '),
    typeType = PI_CODE('t', 'y', 'p', 'e'),
    typeAlias = PI_CODE('a', 'l', 'i', 's'),
    typeRawData = PI_CODE('t', 'd', 't', 'a')
};

/* Reference element forms (GetForm answers these). */
enum {
    formClass = PI_CODE('C', 'l', 's', 's'),
    formEnumerated = PI_CODE('E', 'n', 'm', 'r'),
    formIdentifier = PI_CODE('I', 'd', 'n', 't'),
    formIndex = PI_CODE('i', 'n', 'd', 'x'),
    formName = PI_CODE('n', 'a', 'm', 'e'),
    formOffset = PI_CODE('r', 'e', 'l', 'e'),
    formProperty = PI_CODE('p', 'r', 'o', 'p')
};

#define kPSActionDescriptorSuite "Dozerid Action Descriptor Suite"
#define kPSActionDescriptorSuiteVersion 3
typedef struct PSActionDescriptorProcs {
    PIErr (*Make)(PIActionDescriptor* descriptor);
    PIErr (*Free)(PIActionDescriptor descriptor);
    PIErr (*GetCount)(PIActionDescriptor descriptor, uint32_t* count);
    PIErr (*GetKey)(PIActionDescriptor descriptor, uint32_t index, DescriptorKeyID* key);
    PIErr (*GetType)(PIActionDescriptor descriptor, DescriptorKeyID key, DescriptorTypeID* type);
    PIErr (*HasKey)(PIActionDescriptor descriptor, DescriptorKeyID key, PIBoolean* hasKey);
    PIErr (*Erase)(PIActionDescriptor descriptor, DescriptorKeyID key);
    PIErr (*Clear)(PIActionDescriptor descriptor);

    PIErr (*PutInteger)(PIActionDescriptor descriptor, DescriptorKeyID key, int32_t value);
    PIErr (*PutFloat)(PIActionDescriptor descriptor, DescriptorKeyID key, double value);
    PIErr (*PutUnitFloat)(PIActionDescriptor descriptor, DescriptorKeyID key, DescriptorUnitID unit, double value);
    PIErr (*PutString)(PIActionDescriptor descriptor, DescriptorKeyID key, const char* value);
    PIErr (*PutBoolean)(PIActionDescriptor descriptor, DescriptorKeyID key, PIBoolean value);
    PIErr (*PutList)(PIActionDescriptor descriptor, DescriptorKeyID key, PIActionList value);
    PIErr (*PutObject)(PIActionDescriptor descriptor, DescriptorKeyID key, DescriptorClassID type,
                       PIActionDescriptor value);
    PIErr (*PutEnumerated)(PIActionDescriptor descriptor, DescriptorKeyID key, DescriptorEnumTypeID type,
                           DescriptorEnumID value);
    PIErr (*PutReference)(PIActionDescriptor descriptor, DescriptorKeyID key, PIActionReference value);
    PIErr (*PutClass)(PIActionDescriptor descriptor, DescriptorKeyID key, DescriptorClassID value);
    PIErr (*PutAlias)(PIActionDescriptor descriptor, DescriptorKeyID key, PIPath value);
    PIErr (*PutData)(PIActionDescriptor descriptor, DescriptorKeyID key, int32_t length, const void* value);

    PIErr (*GetInteger)(PIActionDescriptor descriptor, DescriptorKeyID key, int32_t* value);
    PIErr (*GetFloat)(PIActionDescriptor descriptor, DescriptorKeyID key, double* value);
    PIErr (*GetUnitFloat)(PIActionDescriptor descriptor, DescriptorKeyID key, DescriptorUnitID* unit, double* value);
    PIErr (*GetStringLength)(PIActionDescriptor descriptor, DescriptorKeyID key, uint32_t* length);
    /* Copies at most bufferSize - 1 bytes and a terminator. */
    PIErr (*GetString)(PIActionDescriptor descriptor, DescriptorKeyID key, char* buffer, uint32_t bufferSize);
    PIErr (*GetBoolean)(PIActionDescriptor descriptor, DescriptorKeyID key, PIBoolean* value);
    PIErr (*GetList)(PIActionDescriptor descriptor, DescriptorKeyID key, PIActionList* value);
    PIErr (*GetObject)(PIActionDescriptor descriptor, DescriptorKeyID key, DescriptorClassID* type,
                       PIActionDescriptor* value);
    PIErr (*GetEnumerated)(PIActionDescriptor descriptor, DescriptorKeyID key, DescriptorEnumTypeID* type,
                           DescriptorEnumID* value);
    PIErr (*GetReference)(PIActionDescriptor descriptor, DescriptorKeyID key, PIActionReference* value);
    PIErr (*GetClass)(PIActionDescriptor descriptor, DescriptorKeyID key, DescriptorClassID* value);
    PIErr (*GetAlias)(PIActionDescriptor descriptor, DescriptorKeyID key, PIPath* value);
    PIErr (*GetDataLength)(PIActionDescriptor descriptor, DescriptorKeyID key, int32_t* length);
    /* Copies GetDataLength bytes into value. */
    PIErr (*GetData)(PIActionDescriptor descriptor, DescriptorKeyID key, void* value);

    /* Descriptor parameters of filter plug-ins travel as handles. */
    PIErr (*HandleToDescriptor)(PIDescriptorHandle handle, PIActionDescriptor* descriptor);
    PIErr (*AsHandle)(PIActionDescriptor descriptor, PIDescriptorHandle* handle);
} PSActionDescriptorProcs;

#define kPSActionReferenceSuite "Dozerid Action Reference Suite"
#define kPSActionReferenceSuiteVersion 3
typedef struct PSActionReferenceProcs {
    PIErr (*Make)(PIActionReference* reference);
    PIErr (*Free)(PIActionReference reference);

    PIErr (*PutClass)(PIActionReference reference, DescriptorClassID desiredClass);
    PIErr (*PutEnumerated)(PIActionReference reference, DescriptorClassID desiredClass, DescriptorEnumTypeID type,
                           DescriptorEnumID value);
    PIErr (*PutIdentifier)(PIActionReference reference, DescriptorClassID desiredClass, uint32_t identifier);
    PIErr (*PutIndex)(PIActionReference reference, DescriptorClassID desiredClass, uint32_t index);
    PIErr (*PutName)(PIActionReference reference, DescriptorClassID desiredClass, const char* name);
    PIErr (*PutOffset)(PIActionReference reference, DescriptorClassID desiredClass, int32_t offset);
    PIErr (*PutProperty)(PIActionReference reference, DescriptorClassID desiredClass, DescriptorKeyID key);

    /* Of the reference's first element. */
    PIErr (*GetForm)(PIActionReference reference, DescriptorFormID* form);
    PIErr (*GetDesiredClass)(PIActionReference reference, DescriptorClassID* desiredClass);
    PIErr (*GetEnumerated)(PIActionReference reference, DescriptorEnumTypeID* type, DescriptorEnumID* value);
    PIErr (*GetIdentifier)(PIActionReference reference, uint32_t* identifier);
    PIErr (*GetIndex)(PIActionReference reference, uint32_t* index);
    PIErr (*GetNameLength)(PIActionReference reference, uint32_t* length);
    PIErr (*GetName)(PIActionReference reference, char* buffer, uint32_t bufferSize);
    PIErr (*GetOffset)(PIActionReference reference, int32_t* offset);
    PIErr (*GetProperty)(PIActionReference reference, DescriptorKeyID* key);
    /* A new reference without the first element; an error when none is left. */
    PIErr (*GetContainer)(PIActionReference reference, PIActionReference* container);
} PSActionReferenceProcs;

#define kPSActionListSuite "Dozerid Action List Suite"
#define kPSActionListSuiteVersion 2
typedef struct PSActionListProcs {
    PIErr (*Make)(PIActionList* list);
    PIErr (*Free)(PIActionList list);
    PIErr (*GetCount)(PIActionList list, uint32_t* count);
    PIErr (*GetType)(PIActionList list, uint32_t index, DescriptorTypeID* type);

    PIErr (*PutInteger)(PIActionList list, int32_t value);
    PIErr (*PutFloat)(PIActionList list, double value);
    PIErr (*PutUnitFloat)(PIActionList list, DescriptorUnitID unit, double value);
    PIErr (*PutString)(PIActionList list, const char* value);
    PIErr (*PutBoolean)(PIActionList list, PIBoolean value);
    PIErr (*PutList)(PIActionList list, PIActionList value);
    PIErr (*PutObject)(PIActionList list, DescriptorClassID type, PIActionDescriptor value);
    PIErr (*PutEnumerated)(PIActionList list, DescriptorEnumTypeID type, DescriptorEnumID value);
    PIErr (*PutReference)(PIActionList list, PIActionReference value);
    PIErr (*PutClass)(PIActionList list, DescriptorClassID value);
    PIErr (*PutAlias)(PIActionList list, PIPath value);
    PIErr (*PutData)(PIActionList list, int32_t length, const void* value);

    PIErr (*GetInteger)(PIActionList list, uint32_t index, int32_t* value);
    PIErr (*GetFloat)(PIActionList list, uint32_t index, double* value);
    PIErr (*GetUnitFloat)(PIActionList list, uint32_t index, DescriptorUnitID* unit, double* value);
    PIErr (*GetStringLength)(PIActionList list, uint32_t index, uint32_t* length);
    PIErr (*GetString)(PIActionList list, uint32_t index, char* buffer, uint32_t bufferSize);
    PIErr (*GetBoolean)(PIActionList list, uint32_t index, PIBoolean* value);
    PIErr (*GetList)(PIActionList list, uint32_t index, PIActionList* value);
    PIErr (*GetObject)(PIActionList list, uint32_t index, DescriptorClassID* type, PIActionDescriptor* value);
    PIErr (*GetEnumerated)(PIActionList list, uint32_t index, DescriptorEnumTypeID* type, DescriptorEnumID* value);
    PIErr (*GetReference)(PIActionList list, uint32_t index, PIActionReference* value);
    PIErr (*GetClass)(PIActionList list, uint32_t index, DescriptorClassID* value);
    PIErr (*GetAlias)(PIActionList list, uint32_t index, PIPath* value);
    PIErr (*GetDataLength)(PIActionList list, uint32_t index, int32_t* length);
    PIErr (*GetData)(PIActionList list, uint32_t index, void* value);
} PSActionListProcs;

/* Runs the plays that form one history state; its code ends the state. */
typedef PIErr (*PIHistoryCallback)(void* data);

#define kPSActionControlSuite "Dozerid Action Control Suite"
#define kPSActionControlSuiteVersion 3
typedef struct PSActionControlProcs {
    /* Plays an event; *result (may be null on failure) carries the command's answer,
     * and on failure the error text under keyMessage. */
    PIErr (*Play)(PIActionDescriptor* result, DescriptorEventID event, PIActionDescriptor descriptor,
                  PIDialogPlayOptions options);
    /* Reads what reference names: a property (one key) or a whole object. */
    PIErr (*Get)(PIActionDescriptor* result, PIActionReference reference);
    /* A known string identifier gives its code; any other a run-time identifier at or
     * below 0x2020201F, the same one for the same string for the life of the process. */
    PIErr (*StringIDToTypeID)(const char* stringID, DescriptorTypeID* typeID);
    PIErr (*TypeIDToStringID)(DescriptorTypeID typeID, char* buffer, uint32_t bufferSize);
    /* Runs callback; everything it plays on the document forms one history state named name. */
    PIErr (*SuspendHistory)(PIActionReference document, PIHistoryCallback callback, void* data, ASZString name);
} PSActionControlProcs;

/* The identifier conversions alone, for plug-ins that do not play. */
#define kPSBasicActionControlSuite "Dozerid Basic Action Control Suite"
#define kPSBasicActionControlSuiteVersion 1
typedef struct PSBasicActionControlProcs {
    PIErr (*StringIDToTypeID)(const char* stringID, DescriptorTypeID* typeID);
    PIErr (*TypeIDToStringID)(DescriptorTypeID typeID, char* buffer, uint32_t bufferSize);
} PSBasicActionControlProcs;

/* Descriptors the host keeps under a string key between plug-in calls. Get hands out a copy. */
#define kPSDescriptorRegistrySuite "Dozerid Descriptor Registry Suite"
#define kPSDescriptorRegistrySuiteVersion 1
typedef struct PSDescriptorRegistryProcs {
    PIErr (*Register)(const char* key, PIActionDescriptor descriptor, PIBoolean persistent);
    PIErr (*Erase)(const char* key);
    PIErr (*Get)(const char* key, PIActionDescriptor* descriptor);
} PSDescriptorRegistryProcs;

/* ---- Automation plug-ins ---- */

/* Callers and selectors of PluginMain. */
#define kPSHostCaller "PS Photoshop"
#define kPSDoIt "Do It"
#define kSPAccessCaller "SP Access"
#define kSPAccessReloadSelector "Reload"
#define kSPInterfaceCaller "SP Interface"
#define kSPInterfaceAboutSelector "About"

/* What a played automation plug-in receives and may change: how to play, its
 * parameters, and, on return, the parameters to record and how. */
typedef struct PIActionParameters {
    PIDialogPlayOptions playInfo;
    PIDialogRecordOptions recordInfo;
    PIActionDescriptor descriptor;
} PIActionParameters;

typedef struct PSActionsPlugInMessage {
    SPBasicSuite* basic;
    SPPluginRef plugInRef;
    PIActionParameters* actionParameters; /* null for "SP Access" and "SP Interface" calls */
} PSActionsPlugInMessage;

/* The entry point an automation plug-in exports:
 *   extern "C" int32_t PluginMain(const char* caller, const char* selector, void* message); */
typedef int32_t (*PIAutomationEntry)(const char* caller, const char* selector, void* message);

#ifdef __cplusplus
}
#endif

#endif
