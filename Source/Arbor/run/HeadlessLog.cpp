/*
 * Keeps error records as UTF-8 lines until the host takes them or destruction writes them out.
 * Warnings and plain messages go to standard error at once, after the program's short name.
 */
#include "run/HeadlessLog.h"

#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

// One message; the lines after its first are indented under it.
void WriteLine(const char* kind, std::string text)
{
    // Each newline gains a two-space indent, and the search resumes at at + 3, just past the
    // inserted text.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 3))
        text.replace(at, 1, "\n  ");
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
    if (level <= wxLOG_Error)
        errors.push_back(message.utf8_string());
    else if (level <= wxLOG_Message)
        WriteLine(level == wxLOG_Warning ? "warning: " : "", message.utf8_string());
}
