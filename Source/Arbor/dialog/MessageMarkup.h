// An effect's message as the dialog shows it: the tags "<Return>", "<PixelSize>",
// "<Size>" and "<Resolution>" replaced by a line break and by the document's facts when
// the dialog opened, sizes in the host's ruler units. Without a document (no resolution) the
// facts are named instead.
#pragma once

#include "VireoResizeRequest.h"

#include <wx/string.h>

wxString ExpandMessageTags(const wxString& text, const DocumentSize& document, int rulerUnits);
