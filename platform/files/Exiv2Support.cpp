/*
 * Sets the metadata library up once for the process and routes its log messages to the innermost
 * Exiv2Messages alive on the calling thread. Each Exiv2Messages links itself into a thread-local
 * chain through outer, and its destructor unlinks it, so instances on one thread must end in
 * reverse order of creation.
 */
#include "Exiv2Support.h"

#include <exiv2/exiv2.hpp>

#include <mutex>

namespace platform {
namespace {

thread_local Exiv2Messages* collector = nullptr;
std::mutex xmpToolkit;

void LockXmpToolkit(void*, bool lock)
{
    if (lock)
        xmpToolkit.lock();
    else
        xmpToolkit.unlock();
}

} // namespace

void CollectExiv2Message(int, const char* text)
{
    if (collector == nullptr)
        return;
    std::string message(text);
    // Trailing newlines, spaces and periods are stripped, so "Bad entry.\n" is kept as "Bad
    // entry".
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    collector->texts.push_back(std::move(message));
}

void EnsureExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize(LockXmpToolkit, nullptr);
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::warn);
        Exiv2::LogMsg::setHandler(CollectExiv2Message);
    });
}

Exiv2Messages::Exiv2Messages()
    : outer(collector)
{
    EnsureExiv2();
    collector = this;
}

Exiv2Messages::~Exiv2Messages()
{
    collector = outer;
}

} // namespace platform
