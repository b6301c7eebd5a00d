/*
 * Builds the About box as one bitmap button with the id wxID_OK, so a click on the picture ends
 * the modal dialog, and fills it from image bytes that the caller keeps alive. DoAbout picks the
 * main or the alternative picture from VireoParams by the state of the Ctrl key and shows the
 * dialog modally, while the bytes stay in params.
 */
#include "AboutDlg.h"

#include "VireoParams.h"

#include <wx/bmpbuttn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sizer.h>
#include <wx/utils.h>

wxIMPLEMENT_CLASS(AboutDlg, wxPSDialog);

AboutDlg::AboutDlg(wxWindow* parent, const unsigned char* picture, std::size_t length, wxWindowID id,
    const wxString& caption, const wxPoint& position, const wxSize& size, long style)
    : picture(picture)
    , length(length)
{
    CreateFitted(parent, id, caption, position, size, style);
}

void AboutDlg::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    pictureButton = new wxBitmapButton(this, wxID_OK, wxNullBitmap);
    sizer->Add(pictureButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 0);

    // Registers every image handler so that wxBITMAP_TYPE_ANY can recognise the bytes, whose
    // format is not known in advance.
    wxInitAllImageHandlers();
    wxImage image;
    // Null or zero-length data skips loading; image then stays invalid and the button keeps
    // wxNullBitmap.
    if (picture != nullptr && length > 0) {
        const wxLogNull quiet; // bytes no handler reads leave the button empty
        wxMemoryInputStream stream(picture, length);
        image.LoadFile(stream, wxBITMAP_TYPE_ANY);
    }
    if (image.IsOk())
        pictureButton->SetBitmapLabel(wxBitmap(image));
}

void DoAbout(wxWindow* parent, VireoParams* params)
{
    // Holding Ctrl when the command runs selects params->altAboutImage instead of aboutImage.
    const bool alternative = wxGetKeyState(WXK_CONTROL);
    const std::vector<unsigned char>& picture = alternative ? params->altAboutImage : params->aboutImage;
    // The dialog keeps only a pointer into params' vector, which outlives this modal call.
    AboutDlg dialog(parent, picture.data(), picture.size());
    dialog.ShowModal();
}
