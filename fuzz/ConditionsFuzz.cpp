// Evaluates arbitrary token lists (the input split at line feeds) against fixed facts.
// Any list must answer true or false without crashing or leaking.
#include "Conditions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct FixedFacts : ConditionFacts {
    double HostVersion() const override { return 13; }
    std::string DocumentProfile() const override { return "sRGB IEC61966-2.1"; }
    std::string HostName() const override { return "Dozerid"; }
    bool CameraData() const override { return true; }
    double Resolution() const override { return 300; }
    double WidthPixels() const override { return 6000; }
    std::string ModeName() const override { return "RGB"; }
    double EdgeWidth() const override { return 8.5; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> tokens(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            tokens.emplace_back();
        else
            tokens.back() += static_cast<char>(data[i]);
    }
    std::vector<const char*> pointers;
    for (const std::string& token : tokens)
        pointers.push_back(token.c_str());
    EvaluateConditions(pointers.data(), static_cast<int>(pointers.size()), FixedFacts());
    return 0;
}
