// The suites the platform hands to plug-ins, and the guard that keeps exceptions from
// crossing into plug-in code.
#pragma once

#include "CommandError.h"
#include "PISDK.h"

#include <new>

namespace platform {

SPBasicSuite* TheBasicSuite();

const PSActionDescriptorProcs* DescriptorSuite();
const PSActionListProcs* ListSuite();
const PSActionReferenceProcs* ReferenceSuite();
const PSActionControlProcs* ControlSuite();
const PSBasicActionControlProcs* BasicActionControlSuite();
const PSDescriptorRegistryProcs* RegistrySuite();
const PIHandleProcs* HandleSuite();
const PIPathProcs* PathSuite();
const ASZStringSuite* ZStringSuite();
const PIPluginsProcs* PluginsSuite();
const PSUIHooksSuite1* UIHooksSuite();
const PIChannelPortProcs* ChannelPortsSuite();
const PIProgressProcs* ProgressSuite();

// Runs body (returning PIErr) and turns any exception into an error code.
template <typename Body> PIErr Guarded(Body body) noexcept
{
    try {
        return body();
    } catch (const CommandError& error) {
        return error.code;
    } catch (const std::bad_alloc&) {
        return piMemFullErr;
    } catch (...) {
        return piParamErr;
    }
}

// Copies text into a caller's buffer of bufferSize bytes, cut to fit, terminated.
PIErr CopyText(const std::string& text, char* buffer, std::size_t bufferSize);

} // namespace platform
