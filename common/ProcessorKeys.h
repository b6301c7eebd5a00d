// The keys of the processor's script parameters: what it is played with (by effects, and by
// the engine asking for a measurement) and what it hands back for recording.
#pragma once

#include "PISDK.h"
#include "PITerms.h"

namespace Norvane::script {

constexpr DescriptorKeyID kDomain = PI_CODE('D', 'o', 'm', 'n'); // the domain's name
// The edge-width domain's key, under which its measurement is stored.
constexpr DescriptorKeyID kEdgeWidth = PI_CODE('E', 'd', 'g', 'W');
constexpr DescriptorKeyID kStoreOnly = PI_CODE('P', 'C', 'm', 'p'); // measure and store, play nothing
constexpr DescriptorKeyID kFunction = PI_CODE('F', 'u', 'n', 'c'); // the function's name
constexpr DescriptorKeyID kUseStored = PI_CODE('U', 'C', 'm', 'p'); // use a stored measurement
constexpr DescriptorKeyID kParameters = PI_CODE('P', 'L', 's', 't'); // the recorded parameters
constexpr DescriptorClassID kParameter = PI_CODE('P', 'a', 'r', 'm'); // class of one of them
// One recorded parameter: its name and its curve of points.
constexpr DescriptorKeyID kName = keyName;
constexpr DescriptorKeyID kCurve = keyCurve;
constexpr DescriptorClassID kPoint = classPoint;
constexpr DescriptorKeyID kHorizontal = keyHorizontal; // the domain value
constexpr DescriptorKeyID kVertical = keyVertical; // the parameter value

} // namespace Norvane::script
