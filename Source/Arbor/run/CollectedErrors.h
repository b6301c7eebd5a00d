// Error lines of one played effect, collected while they go on to the active log
// target; shown to the user together in one message window at the end when the call shows
// its errors in windows (otherwise the active target keeps them for the host).
#pragma once

#include <wx/log.h>

#include <string>
#include <vector>

class CollectedErrors {
public:
    CollectedErrors();
    ~CollectedErrors();

    CollectedErrors(const CollectedErrors&) = delete;
    CollectedErrors& operator=(const CollectedErrors&) = delete;

private:
    class Collector : public wxLog {
    public:
        std::vector<std::string> lines;

    protected:
        void DoLogTextAtLevel(wxLogLevel level, const wxString& message) override;
    };

    Collector* collector;
    wxLogChain* chain;
};
