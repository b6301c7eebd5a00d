// The progress suite: a plug-in's steps handed to the host's progress listener.
#include "Host.h"
#include "Suites.h"

namespace platform {

namespace {

const PIProgressProcs progressProcs = {
    [](int32_t done, int32_t total, const char* what) {
        return Guarded([&] {
            if (done < 0 || total <= 0 || done >= total || what == nullptr)
                return PIErr {piParamErr};
            if (const ProgressListener& listener = TheHost().progress)
                listener(done, total, what);
            return PIErr {piNoErr};
        });
    },
};

} // namespace

const PIProgressProcs* ProgressSuite()
{
    return &progressProcs;
}

} // namespace platform
