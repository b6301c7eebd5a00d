// The engine's event and the codes of its own descriptors, beside the platform's terms
// (PITerms.h): declared once for the engine, the module plug-ins that start it and the dozerid
// program that plays it.
#pragma once

#include "PISDK.h"

namespace vireo {

// The event the engine plug-in answers.
constexpr const char* kEngineEvent = "Norvane Norvane Dozerid";

// A run's recorded parameters: the batch, a list of entries of class kActionClass naming a
// module, set and effect, and the run options.
constexpr DescriptorKeyID kActionList = PI_CODE('V', 'R', 'A', 'L');
constexpr DescriptorClassID kActionClass = PI_CODE('V', 'R', 'A', ' ');
constexpr DescriptorKeyID kModule = PI_CODE('V', 'R', 'M', 'd');
constexpr DescriptorKeyID kSet = PI_CODE('V', 'R', 'S', 't');
constexpr DescriptorKeyID kEffect = PI_CODE('V', 'R', 'A', 'c');
constexpr DescriptorKeyID kCreateMask = PI_CODE('V', 'R', 'C', 'M');
constexpr DescriptorKeyID kHideEffect = PI_CODE('V', 'R', 'H', 'E');
constexpr DescriptorKeyID kMergeResults = PI_CODE('V', 'R', 'F', 'l');
// In an entry's resize step: present when the pixels are resampled.
constexpr DescriptorKeyID kResample = PI_CODE('R', 's', 'm', 'p');
// In the result of a run the user cancelled (true): the code, the host's "cancelled", is also
// that of a failed effect.
constexpr DescriptorKeyID kUserCancelled = PI_CODE('V', 'R', 'C', 'n');

// What a module plug-in hands the engine: its record's address and the About pictures.
constexpr DescriptorKeyID kModuleData = PI_CODE('V', 'R', 'D', 't');
constexpr DescriptorKeyID kAboutImage = PI_CODE('V', 'R', 'A', 'b');
constexpr DescriptorKeyID kAltAboutImage = PI_CODE('V', 'R', 'A', 'l');

// The command line's request, an object under kCommandLine.
constexpr DescriptorKeyID kCommandLine = PI_CODE('V', 'R', 'C', 'L');
constexpr DescriptorKeyID kListRegistry = PI_CODE('V', 'R', 'L', 's');
constexpr DescriptorKeyID kBatchSet = PI_CODE('V', 'R', 'B', 's');
constexpr DescriptorKeyID kLastChoice = PI_CODE('V', 'R', 'D', 'f');
constexpr DescriptorKeyID kMaskMode = PI_CODE('V', 'R', 'M', 'm');
constexpr DescriptorKeyID kSize = PI_CODE('V', 'R', 'S', 'z');

// The registry as the command line's "list" receives it.
constexpr DescriptorKeyID kModules = PI_CODE('V', 'R', 'M', 'l');
constexpr DescriptorClassID kModuleEntry = PI_CODE('V', 'R', 'M', 'o');
constexpr DescriptorKeyID kModuleType = PI_CODE('V', 'R', 'T', 'p');
constexpr DescriptorKeyID kSets = PI_CODE('V', 'R', 'S', 'l');
constexpr DescriptorClassID kSetEntry = PI_CODE('V', 'R', 'S', 'e');
constexpr DescriptorKeyID kEffects = PI_CODE('V', 'R', 'E', 'l');
constexpr DescriptorClassID kEffectEntry = PI_CODE('V', 'R', 'E', 'f');
constexpr DescriptorKeyID kMessage = PI_CODE('V', 'R', 'M', 's');
constexpr DescriptorKeyID kPreviewable = PI_CODE('V', 'R', 'P', 'v');
constexpr DescriptorKeyID kPreviewableZoomed = PI_CODE('V', 'R', 'P', 'z');
constexpr DescriptorKeyID kResampleType = PI_CODE('V', 'R', 'R', 't');
constexpr DescriptorKeyID kNeedsBackground = PI_CODE('V', 'R', 'B', 'g');
constexpr DescriptorKeyID kInitializeFirst = PI_CODE('V', 'R', 'I', 'n');

} // namespace vireo
