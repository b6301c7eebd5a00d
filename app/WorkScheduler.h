// When the next picture of a batch may start: at most one per worker slot, and all that run
// together within a memory budget.
#pragma once

#include <cstdint>

class WorkScheduler {
public:
    WorkScheduler(int slots, uint64_t budget);

    // The peak memory a worker is expected to reach on a picture of this many pixels (0 when
    // the size is not known): what a worker takes without a picture, and the most memory per
    // pixel seen so far in this batch (before any, a figure measured on single effects).
    uint64_t Need(uint64_t pixels) const;

    // Whether a picture needing `need` may start now: a slot is free and the need fits beside
    // what the running ones reserved. One that needs more than the whole budget starts only
    // when nothing runs, so it waits for a free machine instead of never running.
    bool MayStart(uint64_t need) const;

    void Started(uint64_t need);
    // A worker that reserved `need` for a picture of `pixels` has ended after reaching `peak`
    // bytes: its reservation is freed, and what it used per pixel is learnt from large enough
    // pictures.
    void Finished(uint64_t need, uint64_t pixels, uint64_t peak);

    int Running() const { return running; }

private:
    int slots;
    uint64_t budget;
    int running = 0;
    uint64_t reserved = 0;
    double bytesPerPixel;
    bool learnt = false;
};
