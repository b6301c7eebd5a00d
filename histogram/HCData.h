// One run of the histogram curves plug-in: the dictionary's names with their levels and
// channels, the curve points read, whether the Curves step shows its dialog, and the
// host objects made for the play, freed with the run.
#pragma once

#include "PIUObjects.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One curve point; a name is kept for each field given as a dictionary name, so that
// the point is recorded as it was written.
struct CurveData {
    std::string channelName;
    std::string inputName;
    std::string outputName;
    uint32_t channel = 0; // 'Rd  ', 'Grn ', 'Bl  ', or 0 for a name without a channel
    int32_t input = 0;
    int32_t output = 0;
};

class HCData {
public:
    // Insert or overwrite.
    void AddNameValue(const std::string& name, int32_t value) { nameValues[name] = value; }
    void AddNameChannel(const std::string& name, uint32_t channel) { nameChannels[name] = channel; }
    // True when the name is in the dictionary.
    bool FindNameValue(const std::string& name, int32_t* value) const;
    bool FindNameChannel(const std::string& name, uint32_t* channel) const;

    void AddPoint(const std::string& channelName, uint32_t channel, const std::string& inputName,
        int32_t input, const std::string& outputName, int32_t output);

    // New host objects that live as long as the run.
    PIActionDescriptor MakeDescriptor();
    PIActionList MakeList();
    PIActionReference MakeReference();

    bool showDialog = false;
    std::map<std::string, int32_t> nameValues;
    std::map<std::string, uint32_t> nameChannels;
    std::vector<CurveData> points;

private:
    std::vector<PIUDescriptor> descriptors;
    std::vector<PIUList> lists;
    std::vector<PIUReference> references;
};
