// Reading host properties: PIUGetInfo makes a reference to property key of the target
// object of desiredClass (the current document for classDocument, the application for
// classApplication, the target layer for classLayer, ...), gets it and extracts the
// one value. A failed read returns the host's code and leaves *value as it was.
#pragma once

#include "PIUObjects.h"

#include <cstdint>
#include <string>

// Identifiers made from string identifiers ("colorSettings"), through the host.
DescriptorTypeID PIUTypeID(const char* stringID);

PIErr PIUGetInfo(DescriptorClassID desiredClass, DescriptorKeyID key, int32_t* value);
PIErr PIUGetInfo(DescriptorClassID desiredClass, DescriptorKeyID key, bool* value);
// A float, or a unit float whose unit goes to *unit when unit is given.
PIErr PIUGetInfo(
    DescriptorClassID desiredClass, DescriptorKeyID key, double* value, DescriptorUnitID* unit = nullptr);
// Text of at most maxLength bytes.
PIErr PIUGetInfo(DescriptorClassID desiredClass, DescriptorKeyID key, std::string* value, uint32_t maxLength);
PIErr PIUGetInfoEnumerated(DescriptorClassID desiredClass, DescriptorKeyID key, DescriptorEnumID* value,
    DescriptorEnumTypeID* type = nullptr);
// A property whose value is an object; the caller owns *value.
PIErr PIUGetInfoObject(DescriptorClassID desiredClass, DescriptorKeyID key, PIUDescriptor* value);

// Whether descriptor (which may be null) holds key.
bool PIUHasKey(PIActionDescriptor descriptor, DescriptorKeyID key);

// One item of a descriptor (an object property read with PIUGetInfoObject).
PIErr PIUGetSingleItemFromDescriptor(PIActionDescriptor descriptor, DescriptorKeyID key, int32_t* value);
PIErr PIUGetSingleItemFromDescriptor(PIActionDescriptor descriptor, DescriptorKeyID key, bool* value);
PIErr PIUGetSingleItemFromDescriptor(PIActionDescriptor descriptor, DescriptorKeyID key, double* value);
PIErr PIUGetSingleItemFromDescriptor(
    PIActionDescriptor descriptor, DescriptorKeyID key, std::string* value, uint32_t maxLength);

// The whole descriptor of the object with the given index inside the document with the
// given index (index 0 for the document itself). The caller owns *value.
PIErr PIUGetIndexedObject(
    uint32_t documentIndex, DescriptorClassID desiredClass, uint32_t index, PIUDescriptor* value);

// The host's error text in a failed play's result descriptor; false when there is none.
bool PIUGetErrorString(PIActionDescriptor result, std::string* text, uint32_t maxLength);
