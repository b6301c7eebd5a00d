/*
 * While a LibraryWarnings with a callback lives, the image library's warning and message logs are
 * gathered into one process-wide list. When it ends, its handler is removed and the list is handed
 * to the callback. The list is shared by all threads and instances, so the first instance to end
 * receives everything collected so far.
 */
#include "LibraryWarnings.h"

#include <glib.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// The library's log domain; its worker threads may log too, hence the lock.
constexpr const char* kDomain = "VIPS";

std::mutex collectedLock;
std::vector<std::string> collected;

void Collect(const gchar*, GLogLevelFlags, const gchar* message, gpointer)
{
    const std::lock_guard lock(collectedLock);
    const std::string text = message != nullptr ? message : "";
    // Duplicate texts are dropped, keeping first-seen order.
    if (std::find(collected.begin(), collected.end(), text) == collected.end())
        collected.push_back(text);
}

} // namespace

LibraryWarnings::LibraryWarnings(FileWarnings warn)
    : warn(std::move(warn))
{
    if (this->warn)
        handler = g_log_set_handler(kDomain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
            Collect, nullptr);
}

LibraryWarnings::~LibraryWarnings()
{
    if (!warn)
        return;
    g_log_remove_handler(kDomain, handler);
    std::vector<std::string> warnings;
    {
        const std::lock_guard lock(collectedLock);
        // Swapping under the lock empties the list for later instances and lets warn run without
        // the lock held.
        warnings.swap(collected);
    }
    for (const std::string& warning : warnings)
        warn(warning);
}

} // namespace platform
