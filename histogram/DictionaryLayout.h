// The registry entry "NVDictionary" that the histogram reader fills and the histogram
// curves plug-in reads: under 'hVal' a list of objects of class 'hVal', one per name,
// with the name ('Nm  '), its level ('Vl  ') and, for a measurement of red, green or
// blue, its channel ('Chnl', enumerated 'Chnl': 'Rd  ', 'Grn ' or 'Bl  ').
#pragma once

#include "PISDK.h"
#include "PITerms.h"

namespace dictionary {

constexpr const char* kEntry = "NVDictionary";
constexpr DescriptorKeyID kValues = PI_CODE('h', 'V', 'a', 'l');
constexpr DescriptorClassID kValueClass = PI_CODE('h', 'V', 'a', 'l');
constexpr DescriptorKeyID kName = keyName;
constexpr DescriptorKeyID kLevel = PI_CODE('V', 'l', ' ', ' ');
constexpr DescriptorKeyID kChannel = keyChannel;
constexpr DescriptorEnumTypeID kChannelType = typeChannel;
constexpr DescriptorEnumID kRed = enumRed;
constexpr DescriptorEnumID kGreen = enumGreen;
constexpr DescriptorEnumID kBlue = enumBlue;

} // namespace dictionary
