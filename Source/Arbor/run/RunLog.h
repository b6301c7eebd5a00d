// The engine's kinds of log line: information (written only while the run log file exists
// and verbose logging is on), warnings and errors (always shown to the user or written to
// the active log target).
#pragma once

#include <wx/log.h>

template <typename... Args> void LogInfo(const wxFormatString& format, Args... args)
{
    wxLogVerbose(format, args...);
}

template <typename... Args> void LogError(const wxFormatString& format, Args... args)
{
    wxLogError(format, args...);
}

// What the user should know although the run goes on: written to the run log and shown.
template <typename... Args> void LogWarning(const wxFormatString& format, Args... args)
{
    wxLogWarning(format, args...);
}
