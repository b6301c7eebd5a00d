/*
 * Routes GUI log records when there are no windows: errors are held until TakeErrors hands them
 * over or the log is destroyed, and warnings and messages go straight to standard error.
 */
#include "HeadlessLog.h"

#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

void WriteLine(const char* kind, const std::string& text)
{
    std::fprintf(stderr, "%s: %s%s\n", program_invocation_short_name, kind, text.c_str());
}

} // namespace

HeadlessLog::~HeadlessLog()
{
    for (const std::string& line : errors)
        WriteLine("", line);
}

std::vector<std::string> HeadlessLog::TakeErrors()
{
    return std::exchange(errors, {});
}

void HeadlessLog::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&)
{
    // Lower levels are more severe; records above wxLOG_Message, such as info or debug, are
    // dropped.
    if (level <= wxLOG_Error)
        errors.push_back(message.utf8_string());
    else if (level <= wxLOG_Message)
        WriteLine(level == wxLOG_Warning ? "warning: " : "", message.utf8_string());
}
