// The engine's log when no window can show its errors. Warnings go to standard error at once,
// as command-line programs write them ("<program>: warning: <text>", no time stamp). Error
// lines are kept: a failed run hands them to the host with its result, which shows them
// beside what it was working on; whatever is not taken is written to standard error at the
// end. Information lines belong to the run log file only.
#pragma once

#include <wx/log.h>

#include <string>
#include <vector>

class HeadlessLog : public wxLog {
public:
    ~HeadlessLog() override;

    // The error lines logged so far, in order; they are not written out any more.
    std::vector<std::string> TakeErrors();

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;

private:
    std::vector<std::string> errors;
};
