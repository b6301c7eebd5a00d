/*
 * Implements the lookups in the name maps and the factories whose host objects the HCData holds
 * until it is destroyed.
 */
#include "HCData.h"

namespace {

template <typename Map, typename Value> bool Find(const Map& map, const std::string& name, Value* value)
{
    // On a miss, *value is left as it was and false is returned.
    const auto found = map.find(name);
    if (found == map.end())
        return false;
    *value = found->second;
    return true;
}

template <typename Owned> auto Track(std::vector<Owned>& objects)
{
    // The vector keeps the wrapper, and only its raw handle is returned.
    objects.push_back(Owned::Make());
    return objects.back().get();
}

} // namespace

bool HCData::FindNameValue(const std::string& name, int32_t* value) const
{
    return Find(nameValues, name, value);
}

bool HCData::FindNameChannel(const std::string& name, uint32_t* channel) const
{
    return Find(nameChannels, name, channel);
}

void HCData::AddPoint(const std::string& channelName, uint32_t channel, const std::string& inputName,
    int32_t input, const std::string& outputName, int32_t output)
{
    // The braces follow the struct's field order (the three names, then channel, input and
    // output), not the parameter order.
    points.push_back(CurveData {channelName, inputName, outputName, channel, input, output});
}

PIActionDescriptor HCData::MakeDescriptor()
{
    return Track(descriptors);
}

PIActionList HCData::MakeList()
{
    return Track(lists);
}

PIActionReference HCData::MakeReference()
{
    return Track(references);
}
