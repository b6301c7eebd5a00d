#include "DocumentPicture.h"

#include "PIUObjects.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A new, empty file of the temporary folder ending in ".png"; empty when none can be made.
std::string MakeTemporaryPng()
{
    std::string path = (std::filesystem::temp_directory_path() / "dozerid-picture-XXXXXX.png").string();
    const int file = mkstemps(path.data(), 4);
    if (file < 0)
        return "";
    close(file);
    return path;
}

// Plays the host's save of a PNG copy of the front document into path.
bool SaveCopy(const std::string& path)
{
    PIPath alias = nullptr;
    if (sPIPath->FromPOSIX(path.c_str(), &alias) != piNoErr)
        return false;
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutObject(
        descriptor, PI_CODE('A', 's', ' ', ' '), PI_CODE('P', 'N', 'G', 'F'), PIUDescriptor::Make());
    sPSActionDescriptor->PutAlias(descriptor, PI_CODE('I', 'n', ' ', ' '), alias);
    sPSActionDescriptor->PutBoolean(descriptor, PI_CODE('C', 'p', 'y', ' '), true);
    sPIPath->Free(alias);
    PIUDescriptor result;
    return sPSActionControl->Play(result.Out(), PI_CODE('s', 'a', 'v', 'e'), descriptor, plugInDialogSilent)
        == piNoErr;
}

wxBitmap PlainPicture(int width, int height)
{
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(128, 128, 128)));
    dc.Clear();
    return bitmap;
}

} // namespace

wxBitmap ReadDocumentPicture(int width, int height)
{
    const std::string path = MakeTemporaryPng();
    if (path.empty())
        return PlainPicture(width, height);
    wxImage image;
    if (SaveCopy(path)) {
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        const wxLogNull quiet; // a file the host could not write is no error of the user's
        image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    }
    std::remove(path.c_str());
    if (!image.IsOk())
        return PlainPicture(width, height);
    image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image, 24);
}
