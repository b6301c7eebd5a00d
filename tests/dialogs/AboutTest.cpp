// The About box: the picture it shows, the alternative one while Ctrl is held, the
// engine's own pictures, and the way there from the main dialog's Info button.
#include "AboutDlg.h"
#include "AboutDlgPictures.h"
#include "ControlIds.h"
#include "DialogFixture.h"
#include "KeyboardState.h"

#include <wx/bmpbuttn.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cstring>

namespace {

using AboutTest = DialogTest;

// A Windows bitmap file of a plain picture.
std::vector<unsigned char> BitmapFile(int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 40, 80, 120);
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_BMP));
    std::vector<unsigned char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The size of the picture the next About box shows; the box is closed by clicking it.
void ExpectPicture(ModalScript& modal, wxSize size)
{
    // Every test here calls this before the DoAbout or Click that opens the box, so the check is
    // in place when the box appears; clicking OK is what ends that modal run.
    modal.Run([size](wxDialog* about) {
        EXPECT_EQ(about->GetId(), kAboutBox);
        EXPECT_EQ(about->GetTitle(), "");
        auto* button = Find<wxBitmapButton>(about, wxID_OK);
        const wxBitmap picture = button->GetBitmapLabel();
        // A picture that did not load compares as the default wxSize, which is the size the
        // unreadable-bytes test expects.
        EXPECT_EQ(picture.IsOk() ? picture.GetSize() : wxSize(), size);
        Click(about, wxID_OK);
    });
}

TEST_F(AboutTest, TheEnginesPicturesAreRunLengthEncodedBitmaps)
{
    const std::pair<const unsigned char*, int32_t> pictures[]
        = {{pAbout, aboutSize}, {pAltAbout, altAboutSize}};
    for (const auto& [bytes, size] : pictures) {
        // 54 bytes are the BMP file header (14) plus the info header (40), so the offsets 28 and
        // 30 read below lie inside them.
        ASSERT_GT(size, 54);
        EXPECT_EQ(std::memcmp(bytes, "BM", 2), 0);
        EXPECT_EQ(bytes[28], 8) << "bits per pixel";
        EXPECT_EQ(bytes[30], 1) << "RLE8";
        wxImage::AddHandler(new wxBMPHandler);
        wxMemoryInputStream in(bytes, static_cast<std::size_t>(size));
        wxImage image;
        ASSERT_TRUE(image.LoadFile(in, wxBITMAP_TYPE_BMP));
        // Both built-in pictures decode to 504 by 216, the size the Info test below expects to
        // see.
        EXPECT_EQ(image.GetSize(), wxSize(504, 216));
    }
    EXPECT_NE(aboutSize, altAboutSize) << "two different pictures";
}

TEST_F(AboutTest, TheBoxShowsThePictureOrItsAlternativeWhileCtrlIsHeld)
{
    VireoParams params;
    params.aboutImage = BitmapFile(20, 10);
    params.altAboutImage = BitmapFile(30, 12);
    // With no key held the first picture (20 by 10) shows, Ctrl switches to the alternative (30 by
    // 12), and Alt alone leaves the first one.
    ExpectPicture(*modal, wxSize(20, 10));
    DoAbout(nullptr, &params);
    {
        // HeldKey keeps the key down only for this block, so the next case starts with no key
        // held.
        const HeldKey ctrl(WXK_CONTROL);
        ExpectPicture(*modal, wxSize(30, 12));
        DoAbout(nullptr, &params);
    }
    {
        const HeldKey alt(WXK_ALT);
        ExpectPicture(*modal, wxSize(20, 10));
        DoAbout(nullptr, &params);
    }
}

TEST_F(AboutTest, BytesNoReaderKnowsGiveAnEmptyBox)
{
    VireoParams params;
    // Five bytes that no image reader takes, then no bytes at all: in both cases the box still
    // opens, just without a picture.
    params.aboutImage = {1, 2, 3, 4, 5};
    ExpectPicture(*modal, wxSize());
    DoAbout(nullptr, &params);
    params.aboutImage.clear();
    ExpectPicture(*modal, wxSize());
    DoAbout(nullptr, &params);
}

TEST_F(AboutTest, InfoWithCtrlOrAltShowsTheEnginesAbout)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    {
        const HeldKey alt(WXK_ALT);
        // With Alt held, Info opens the About box with the engine's built-in picture, whose size
        // was checked above.
        ExpectPicture(*modal, wxSize(504, 216));
        Click(dialog, kInfo);
    }
    // After the click the params hold both built-in pictures at their full sizes, and the first
    // one matches pAbout byte for byte.
    EXPECT_EQ(params->aboutImage.size(), static_cast<std::size_t>(aboutSize));
    EXPECT_EQ(params->altAboutImage.size(), static_cast<std::size_t>(altAboutSize));
    EXPECT_EQ(std::memcmp(params->aboutImage.data(), pAbout, params->aboutImage.size()), 0);
}

} // namespace
