// The main dialog's preview document: a private copy of the user's document in the host,
// merged, converted to RGB and reduced, from whose snapshots every preview starts; the
// 100 % crop of the zoomed view; switching the front document; reading its pixels back.
#include "PITerms.h"
#include "VireoDlg.h"
#include "dialog/PreviewPicture.h"
#include "host/HostPlays.h"
#include "host/HostQueries.h"
#include "host/ImageDataReading.h"
#include "host/PreviewDocumentPlays.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kPreviewTitle = "Vireo Preview";
// The preview document's longer side at most.
constexpr int kPreviewSide = 512;

// The whole pixels of a length in points at resolution.
int Pixels(double resolution, double points)
{
    return static_cast<int>(resolution * points / 72 + 0.5);
}

} // namespace

void VireoDlg::InitPreviewImageData()
{
    userDocumentID = TargetDocumentID();
    documentWidth = GetImageWidth();
    documentHeight = GetImageHeight();
    documentResolution = GetImageResolution();
    grayscaleDocument = GetMode() == enumGrayscaleMode;
    MeasurePreviewArea();
    if (userDocumentID != 0)
        BuildPreviewDocument();
}

wxSize VireoDlg::FullPixelSize() const
{
    return wxSize(Pixels(documentResolution, documentWidth), Pixels(documentResolution, documentHeight));
}

void VireoDlg::MeasurePreviewArea()
{
    // What the reduction will make of the document; the copy's own size replaces it.
    const wxSize full = FullPixelSize();
    const double width = std::max(1, full.GetWidth());
    const double height = std::max(1, full.GetHeight());
    const double scale = std::min(1.0, kPreviewSide / std::max(width, height));
    previewWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    previewHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
}

void VireoDlg::BuildPreviewDocument()
{
    // Only a new document may be worked on: a duplicate that failed would leave the user's
    // own document in front.
    if (DuplicateMerged(kPreviewTitle) != piNoErr || TargetDocumentID() == userDocumentID)
        return;
    previewDocumentID = TargetDocumentID();
    ConvertToRGBProfile();
    if (GetHostMajorVersion() == 10 && !HasBackgroundLayer()) {
        FlattenImage();
        noBackgroundLayer = true;
    }
    MakeSnapshot("Image", true);
    const wxSize full = FullPixelSize();
    if (full.GetWidth() > kPreviewSide || full.GetHeight() > kPreviewSide)
        ReduceToSide(kPreviewSide, full.GetWidth() > full.GetHeight());
    MakeSnapshot("Preview", true);
    DeleteSnapshot(kPreviewTitle);
    SelectSnapshot("Preview");
    ClearHistory();
    previewAvailable = GetMode() == enumRGBColor && GetPreviewImageSize();
}

bool VireoDlg::SetFrontImage(int32_t documentID)
{
    // The host shows no document windows, so the dialog keeps the keyboard focus.
    if (TargetDocumentID() != documentID)
        SelectDocument(documentID);
    return TargetDocumentID() == documentID;
}

void VireoDlg::InitZoomImageData(int left, int top, int right, int bottom)
{
    SelectSnapshot("Image");
    CropTo(left, top, right, bottom);
    DeleteSnapshot("Zoom"); // none yet the first time
    MakeSnapshot("Zoom", false);
    SelectSnapshot("Zoom");
    ClearHistory();
}

void VireoDlg::ClosePreview()
{
    if (previewDocumentID == 0)
        return;
    // The running preview plays on the document: it is closed when the preview has stopped.
    if (previewBusy) {
        closeAfterPreview = true;
        return;
    }
    // Named by its ID, so that no other document can be closed in its place.
    CloseWithoutSaving(previewDocumentID);
    previewDocumentID = 0;
    previewAvailable = false;
}

bool VireoDlg::GetPreviewImageSize()
{
    const std::optional<ImageFacts> facts = ReadImageFacts();
    if (!facts || (facts->depth != 8 && facts->depth != 16))
        return false;
    previewWidth = facts->width;
    previewHeight = facts->height;
    previewDepth = facts->depth;
    return true;
}

bool VireoDlg::GetPreviewImageData(wxBitmap& bitmap)
{
    if (!previewAvailable)
        return false;
    std::optional<PixelRows> rows = ReadPixelRows(previewWidth, previewHeight, previewDepth);
    if (!rows || (rows->planes != 3 && rows->planes != 4))
        return false;
    int rowBytes = rows->rowBytes;
    if (previewDepth == 16) {
        ConvertTo8Bit(rows->bytes.data(), previewWidth, previewHeight, rowBytes, rows->planes);
        rowBytes /= 2;
    }
    return DrawPixelRows(rows->bytes.data(), rowBytes, rows->planes, previewWidth, previewHeight, bitmap);
}
