// The engine's two kinds of log line: information (written only while the run log file
// exists and verbose logging is on) and errors (always shown to the user or written to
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
