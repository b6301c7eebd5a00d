#include "run/CollectedErrors.h"

#include "run/GuiLibrary.h"

#include <wx/msgdlg.h>

void CollectedErrors::Collector::DoLogTextAtLevel(wxLogLevel level, const wxString& message)
{
    if (level <= wxLOG_Error)
        lines.push_back(message.utf8_string());
}

CollectedErrors::CollectedErrors()
    : collector(new Collector)
    , chain(new wxLogChain(collector))
{
}

CollectedErrors::~CollectedErrors()
{
    const std::vector<std::string> lines = collector->lines;
    delete chain; // restores the previous target and deletes the collector
    // A run without its dialog never waits for a click, even with a display present.
    if (lines.empty() || !GuiLibrary::ShowsErrorsInWindows())
        return;
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    wxMessageBox(wxString::FromUTF8(text), "Norvane Dozerid", wxOK | wxICON_ERROR);
}
