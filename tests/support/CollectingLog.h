// A log target that keeps the text of every line logged while it is active, with verbose
// logging (the information lines) on or off for that time.
#pragma once

#include <wx/log.h>

#include <string>
#include <vector>

class CollectingLog : public wxLog {
public:
    explicit CollectingLog(bool verbose = false)
        : previous(wxLog::SetActiveTarget(this))
        , wasVerbose(wxLog::GetVerbose())
    {
        wxLog::SetVerbose(verbose);
    }
    ~CollectingLog() override
    {
        wxLog::SetActiveTarget(previous);
        wxLog::SetVerbose(wasVerbose);
    }

    CollectingLog(const CollectingLog&) = delete;
    CollectingLog& operator=(const CollectingLog&) = delete;

    std::vector<std::string> lines;

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        lines.push_back(message.utf8_string());
    }

private:
    wxLog* previous;
    bool wasVerbose;
};
