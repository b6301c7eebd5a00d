#include "WorkScheduler.h"

#include <algorithm>

namespace {

// Measured with dozerid apply (peak resident memory): 52 MiB with the plug-ins loaded and a tiny
// picture; 61 bytes a pixel more on a 12-megapixel picture with a sharpening or palette effect
// (samples are 4-byte floats, and an effect keeps a few copies of the picture as layers and
// history). The first estimate rounds both up.
constexpr uint64_t kWorkerBase = 64ull << 20;
constexpr double kFirstBytesPerPixel = 80;
// Smaller pictures say more about the worker's own memory than about the picture's.
constexpr uint64_t kPixelsToLearnFrom = 1'000'000;

} // namespace

WorkScheduler::WorkScheduler(int slots, uint64_t budget)
    : slots(std::max(slots, 1))
    , budget(budget)
    , bytesPerPixel(kFirstBytesPerPixel)
{
}

uint64_t WorkScheduler::Need(uint64_t pixels) const
{
    return kWorkerBase + static_cast<uint64_t>(bytesPerPixel * static_cast<double>(pixels));
}

bool WorkScheduler::MayStart(uint64_t need) const
{
    if (running == 0)
        return true;
    return running < slots && need <= budget && reserved <= budget - need;
}

void WorkScheduler::Started(uint64_t need)
{
    ++running;
    reserved += need;
}

void WorkScheduler::Finished(uint64_t need, uint64_t pixels, uint64_t peak)
{
    --running;
    reserved -= std::min(need, reserved);
    if (pixels < kPixelsToLearnFrom || peak <= kWorkerBase)
        return;
    const double used = static_cast<double>(peak - kWorkerBase) / static_cast<double>(pixels);
    bytesPerPixel = learnt ? std::max(bytesPerPixel, used) : used;
    learnt = true;
}
