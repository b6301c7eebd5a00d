// Zooming the main dialog's preview: the frame that follows the mouse, the 100 % crop a
// click shows (flush with the borders near them), the preview made on that crop, and the
// click back to the fitted picture.
#include "ControlIds.h"
#include "PreviewFixture.h"

#include <wx/checkbox.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

namespace {

// A 1000 x 500 picture: the preview area shows it at 512 x 256.
constexpr int kFullWidth = 1000;
constexpr int kFullHeight = 500;

bool SamePicture(const wxImage& one, const wxImage& other)
{
    return one.GetSize() == other.GetSize()
        && std::equal(one.GetData(), one.GetData() + 3 * one.GetWidth() * one.GetHeight(), other.GetData());
}

class ZoomTest : public PreviewTest {
protected:
    // Whether picture shows the pattern from (left, top) of the full-size picture on.
    static void ExpectCropAt(const wxImage& picture, int left, int top, const char* what)
    {
        ASSERT_EQ(picture.GetSize(), wxSize(512, 256)) << what;
        for (const auto& [x, y] : {std::pair {0, 0}, std::pair {100, 37}, std::pair {511, 255}}) {
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(Sample(picture, x, y, c), PatternSample(left + x, top + y, c))
                    << what << " at " << x << "," << y;
        }
    }
};

TEST_F(ZoomTest, AClickShowsTheFullSizePictureAtTheClickedPlaceWithinItsBorders)
{
    OpenPatternDocument(kFullWidth, kFullHeight, 72);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    const wxImage fitted = Shown(dialog);
    struct Case {
        const char* where;
        int x, y; // the click on the 512 x 256 picture
        int left, top; // the crop's corner in the full-size picture
    };
    for (const Case& c : {
             // Centred on the click: 1000 * 256 / 512 - 256, 500 * 128 / 256 - 128.
             Case {"the middle", 256, 128, 244, 122},
             Case {"the top left corner", 0, 0, 0, 0},
             Case {"the bottom right corner", 511, 255, kFullWidth - 512, kFullHeight - 256},
             Case {"the left border", 10, 200, 0, kFullHeight - 256},
         }) {
        MouseOnProxy(dialog, wxEVT_LEFT_DOWN, c.x, c.y);
        UpdateUI(dialog);
        ExpectCropAt(Shown(dialog), c.left, c.top, c.where);
        EXPECT_TRUE(dialog->FindWindow(kProxy)->GetCursor().IsOk()) << "the magnifier to zoom out";

        MouseOnProxy(dialog, wxEVT_LEFT_DOWN, c.x, c.y);
        UpdateUI(dialog);
        EXPECT_EQ(Shown(dialog).GetRed(300, 100), fitted.GetRed(300, 100)) << c.where << ": fitted again";
    }
}

TEST_F(ZoomTest, TheZoomedPreviewIsMadeOnTheCropAndMadeAgainAfterZoomingOut)
{
    OpenPatternDocument(kFullWidth, kFullHeight, 72);
    auto params = MakeParams();
    params->moduleName = kPalette;
    params->setName = "Cool";
    VireoDlg* dialog = OpenMainDialog(*params);
    const int& inverts = CountPlays("Invr");
    SetPreview(dialog, true);
    ASSERT_EQ(inverts, 1);

    MouseOnProxy(dialog, wxEVT_LEFT_DOWN, 256, 128);
    UpdateUI(dialog);
    EXPECT_EQ(inverts, 2);
    const wxImage zoomed = Shown(dialog);
    for (const auto& [x, y] : {std::pair {0, 0}, std::pair {300, 200}})
        EXPECT_EQ(Sample(zoomed, x, y, 0), 255 - PatternSample(244 + x, 122 + y, 0)) << x << "," << y;

    MouseOnProxy(dialog, wxEVT_LEFT_DOWN, 256, 128);
    UpdateUI(dialog);
    EXPECT_EQ(inverts, 3) << "only the last preview is kept: the fitted one is made again";
    MouseOnProxy(dialog, wxEVT_LEFT_DOWN, 256, 128);
    UpdateUI(dialog);
    EXPECT_EQ(inverts, 4) << "a zoom may be elsewhere: its preview is made again";
    EXPECT_TRUE(Find<wxCheckBox>(dialog, wxID_PREVIEW)->IsChecked());
}

TEST_F(ZoomTest, TheZoomedViewSaysItsScaleInItsTopRightCorner)
{
    OpenPatternDocument(kFullWidth, kFullHeight, 72);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    const wxImage fitted = Shown(dialog);
    // Zoomed on the middle, the crop from (244, 122): the pixels of its top right corner, where
    // the mark's white letters on a dark veil go, that differ from the picture's.
    MouseOnProxy(dialog, wxEVT_LEFT_DOWN, 256, 128);
    UpdateUI(dialog);
    const wxImage zoomed = Shown(dialog);
    int marked = 0;
    for (int y = 4; y < 24; ++y) {
        for (int x = 460; x < 508; ++x)
            marked += Sample(zoomed, x, y, 1) != PatternSample(244 + x, 122 + y, 1);
    }
    EXPECT_GT(marked, 200) << "\"100 %\" on the zoomed picture";
    EXPECT_EQ(Sample(zoomed, 100, 100, 1), PatternSample(344, 222, 1)) << "the rest of the picture unmarked";

    MouseOnProxy(dialog, wxEVT_LEFT_DOWN, 256, 128);
    UpdateUI(dialog);
    EXPECT_TRUE(SamePicture(Shown(dialog), fitted)) << "fitted again, without the mark";
}

TEST_F(ZoomTest, AFrameFollowsTheMouseOverTheFittedPicture)
{
    OpenPatternDocument(kFullWidth, kFullHeight, 72);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    const wxImage plain = Shown(dialog);
    // The frame covers what a 100 % view shows: 512 * 512 / 1000 by 256 * 256 / 500
    // pixels, a light grey veil of opacity 64 / 255 in a grey outline.
    const auto veiled = [&](int x, int y) {
        return static_cast<int>(std::lround(plain.GetRed(x, y) * (255 - 64) / 255.0 + 192 * 64 / 255.0));
    };
    struct Case {
        const char* where;
        int x, y; // the mouse
        wxRect frame;
    };
    for (const Case& c : {
             Case {"the middle", 256, 128, wxRect(256 - 131, 128 - 65, 262, 131)},
             Case {"near the top left corner", 20, 5, wxRect(0, 0, 262, 131)},
             // Halving the odd height puts the frame a pixel beyond the bottom, where it is cut off.
             Case {"near the bottom right corner", 500, 250, wxRect(512 - 262, 256 - 130, 262, 131)},
         }) {
        MouseOnProxy(dialog, wxEVT_MOTION, c.x, c.y);
        const wxImage shown = Shown(dialog);
        const wxPoint inside(c.frame.x + c.frame.width / 2, c.frame.y + c.frame.height / 2);
        EXPECT_NEAR(shown.GetRed(inside.x, inside.y), veiled(inside.x, inside.y), 1) << c.where;
        for (const wxPoint& outside :
            {wxPoint(c.frame.GetLeft() - 3, inside.y), wxPoint(c.frame.GetRight() + 3, inside.y),
                wxPoint(inside.x, c.frame.GetTop() - 3), wxPoint(inside.x, c.frame.GetBottom() + 3)}) {
            if (wxRect(plain.GetSize()).Contains(outside)) {
                EXPECT_EQ(shown.GetRed(outside.x, outside.y), plain.GetRed(outside.x, outside.y))
                    << c.where << ": " << outside.x << "," << outside.y;
            }
        }
    }
    MouseOnProxy(dialog, wxEVT_MOTION, -1, 100);
    EXPECT_EQ(Shown(dialog).GetRed(256, 128), plain.GetRed(256, 128)) << "the frame goes with the mouse";
}

TEST_F(ZoomTest, AClickWhileAPreviewIsMadeDoesNotZoom)
{
    OpenPatternDocument(kFullWidth, kFullHeight, 72);
    auto params = MakeParams();
    params->moduleName = kPalette;
    params->setName = "Cool";
    VireoDlg* dialog = OpenMainDialog(*params);
    const wxImage plain = Shown(dialog);
    CountPlays("Invr", [dialog] { MouseOnProxy(dialog, wxEVT_LEFT_DOWN, 256, 128); });
    SetPreview(dialog, true);
    const wxImage shown = Shown(dialog);
    EXPECT_EQ(Sample(shown, 300, 100, 0), 255 - Sample(plain, 300, 100, 0)) << "the fitted preview";
}

TEST_F(ZoomTest, TheMouseZoomsAsAUserClicks)
{
    OpenPatternDocument(kFullWidth, kFullHeight, 72);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    dialog->Raise();
    Flush();
    const wxRect area = dialog->FindWindow(kProxy)->GetScreenRect();
    wxUIActionSimulator mouse;
    mouse.MouseMove(area.GetPosition() + wxPoint(256, 128));
    mouse.MouseClick();
    for (int round = 0; round < 20 && Shown(dialog).GetRed(0, 0) != PatternSample(244, 122, 0); ++round) {
        Flush();
        wxMilliSleep(20);
    }
    UpdateUI(dialog);
    ExpectCropAt(Shown(dialog), 244, 122, "clicked in the middle");
}

TEST_F(ZoomTest, AClickBesideThePictureIsNoZoom)
{
    OpenPatternDocument(kFullWidth, kFullHeight, 72);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    dialog->Raise();
    Flush();
    const wxImage fitted = Shown(dialog);
    const wxRect picture = dialog->FindWindow(kProxy)->GetScreenRect();
    auto* merge = Find<wxCheckBox>(dialog, kMerge);
    const wxRect box = merge->GetScreenRect();
    wxUIActionSimulator mouse;
    // Over the picture, then straight onto the check box, as a quick hand moves.
    mouse.MouseMove(picture.GetPosition() + wxPoint(256, 128));
    AwaitUntil([&] { return !SamePicture(Shown(dialog), fitted); });
    EXPECT_FALSE(dialog->FindWindow(kProxy)->HasCapture())
        << "a picture holding the mouse takes the next click";
    mouse.MouseMove(box.GetPosition() + wxPoint(8, box.height / 2));
    mouse.MouseClick();
    EXPECT_TRUE(AwaitUntil([merge] { return merge->IsChecked(); })) << "the click went to the check box";
    UpdateUI(dialog);
    EXPECT_TRUE(SamePicture(Shown(dialog), fitted)) << "not zoomed, no frame";

    // A click the picture is handed from beside it (above, left, right, below) is not for it.
    for (const wxPoint beside : {wxPoint(256, -3), wxPoint(-1, 100), wxPoint(512, 100), wxPoint(100, 256)}) {
        MouseOnProxy(dialog, wxEVT_LEFT_DOWN, beside.x, beside.y);
        UpdateUI(dialog);
        EXPECT_TRUE(SamePicture(Shown(dialog), fitted)) << beside.x << "," << beside.y;
    }
}

} // namespace
