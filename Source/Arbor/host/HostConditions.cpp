// Conditions evaluated against the current document and host.
#include "Conditions.h"
#include "host/HostQueries.h"

#include <cmath>

namespace {

class HostFacts : public ConditionFacts {
public:
    double HostVersion() const override { return GetHostMajorVersion(); }
    std::string DocumentProfile() const override { return Text(GetProfile); }
    std::string HostName() const override { return Text(GetHostName); }
    bool CameraData() const override { return IsDigital(); }
    double Resolution() const override { return GetImageResolution(); }
    // Points back to pixels, rounded to a millionth of a pixel: the round trip through
    // points must not drop a 500-pixel document below a band that starts at 500.
    double WidthPixels() const override
    {
        return std::round(GetImageWidth() * GetImageResolution() / 72.0 * 1e6) / 1e6;
    }
    std::string ModeName() const override { return Text(GetMode); }
    double EdgeWidth() const override { return GetImageEdgeWidth(); }

private:
    // A text query into a 256-byte buffer.
    static std::string Text(void (*query)(char*, int))
    {
        char buffer[256] = "";
        query(buffer, sizeof buffer);
        return buffer;
    }
};

} // namespace

bool EvaluateConditions(const char* const* tokens, int count)
{
    return EvaluateConditions(tokens, count, HostFacts());
}
