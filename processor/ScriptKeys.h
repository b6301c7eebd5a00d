// The keys of the processor's script parameters: what it is played with and what it
// hands back for recording.
#pragma once

#include "PISDK.h"

namespace Norvane::script {

constexpr DescriptorKeyID kDomain = PI_CODE('D', 'o', 'm', 'n'); // the domain's name
constexpr DescriptorKeyID kStoreOnly = PI_CODE('P', 'C', 'm', 'p'); // measure and store, play nothing
constexpr DescriptorKeyID kFunction = PI_CODE('F', 'u', 'n', 'c'); // the function's name
constexpr DescriptorKeyID kUseStored = PI_CODE('U', 'C', 'm', 'p'); // use a stored measurement
constexpr DescriptorKeyID kParameters = PI_CODE('P', 'L', 's', 't'); // the recorded parameters
constexpr DescriptorClassID kParameter = PI_CODE('P', 'a', 'r', 'm'); // class of one of them
// One recorded parameter: its name and its curve of points.
constexpr DescriptorKeyID kName = PI_CODE('N', 'm', ' ', ' ');
constexpr DescriptorKeyID kCurve = PI_CODE('C', 'r', 'v', ' ');
constexpr DescriptorClassID kPoint = PI_CODE('P', 'n', 't', ' ');
constexpr DescriptorKeyID kHorizontal = PI_CODE('H', 'r', 'z', 'n'); // the domain value
constexpr DescriptorKeyID kVertical = PI_CODE('V', 'r', 't', 'c'); // the parameter value

} // namespace Norvane::script
