// Pictures of the dialogs as the display shows them (in the build folder's "screenshots"),
// to look at their layout.
#include "AboutDlg.h"
#include "AboutDlgPictures.h"
#include "ControlIds.h"
#include "DialogFixture.h"
#include "PreviewFixture.h"
#include "Screenshot.h"
#include "batch/BatchSets.h"
#include "batch/LoadBatchDlg.h"
#include "batch/SaveBatchDlg.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ScreenshotsTest : public PreviewTest {
protected:
    // Saves the window's picture as SCREENSHOTS_DIR/name.png and deletes any older file first, so
    // a stale picture cannot pass; a file of 1000 bytes or less fails the test.
    void Shoot(wxWindow* window, const std::string& name)
    {
        fs::create_directories(SCREENSHOTS_DIR);
        const std::string path = std::string(SCREENSHOTS_DIR) + "/" + name + ".png";
        fs::remove(path);
        ASSERT_TRUE(SaveScreenshot(window, path)) << path;
        EXPECT_GT(fs::file_size(path), 1000u) << path;
    }
};

TEST_F(ScreenshotsTest, TheDialogsAsTheyLook)
{
    OpenPatternDocument(600, 400, 300);
    SetRulerUnits("rulerInches");
    // Two saved batches for the Load dialog to list, one step per line with tab-separated fields;
    // Web Output holds three steps and Print one.
    std::ofstream(GetBatchPath() + "Web Output.vrs")
        << "Vireo Intake Sharpener 2\tCapture\tGentle\n"
           "Vireo Intake Sharpener 2\tResize Pixels\tTo Pixels\t(W=1200)\t1200\t0\t0\t0\t0\ty\n"
           "Vireo Palette 2\tWarm\tStrong Warm\t(Hide)\t0\t0\t0\t0\t0\tn\t2\n";
    std::ofstream(GetBatchPath() + "Print.vrs") << "Vireo Palette 2\tCool\tGentle Cool\n";

    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    Choose(dialog, kSet, "Resize Both");
    Shoot(dialog, "main-dialog");
    SetCheck(dialog, kCreateMask, true);
    Choose(dialog, kMaskType, "Hide Effect");
    // Runs the update-UI pass so the picture shows the controls as the mask choice leaves them.
    UpdateUI(dialog);
    Shoot(dialog, "main-dialog-hide-effect");
    Choose(dialog, kMaskType, "Show Effect");
    SetCheck(dialog, kCreateMask, false);

    SetCheck(dialog, kShowBatch, true);
    UpdateUI(dialog);
    Shoot(dialog, "main-dialog-empty-batch");
    // The first Add takes the Resize Both effect still chosen, the second a Capture Gentle step
    // with a mask, so the grid holds two rows for the picture.
    Click(dialog, wxID_ADD);
    Choose(dialog, kSet, "Capture");
    Choose(dialog, kEffect, "Gentle");
    SetCheck(dialog, kCreateMask, true);
    Click(dialog, wxID_ADD);
    Shoot(dialog, "main-dialog-batch");

    // From the keyboard: the list with the focus, its second entry chosen; the picture with it.
    dialog->FindWindow(kBatchGrid)->SetFocus();
    PressKeyOnDisplay(dialog, WXK_DOWN);
    Shoot(dialog, "keyboard-batch-list");
    dialog->FindWindow(kProxy)->SetFocus();
    Flush();
    Shoot(dialog, "keyboard-picture");

    // Each extra dialog is made, shown, pictured and destroyed before the next one.
    auto* load = new LoadBatchDlg(dialog, 300);
    SelectListItem(load, kLoadList, "Web Output");
    load->Show();
    Shoot(load, "load-batch-dialog");
    load->Destroy();

    auto* save = new SaveBatchDlg(dialog);
    Type(save, kSaveName, "Evening Prints");
    save->Show();
    Shoot(save, "save-batch-dialog");
    save->Destroy();

    auto* about = new AboutDlg(nullptr, pAbout, aboutSize);
    about->Show();
    Shoot(about, "about-box");
    about->Destroy();
}

// A landscape of 1500 x 1000 pixels: a sky darkening upwards, a sun, hills, and a fence
// whose thin pickets show what sharpening does.
int Landscape(int x, int y, int channel)
{
    // Distance from the sun's centre at 1100,250; within 90 pixels the pixel is sunlight.
    const double sun = std::hypot(x - 1100, y - 250);
    // Hill line from two sines around y 600; pixels below it are grass.
    const double hill = 600 + 80 * std::sin(x / 170.0) + 40 * std::sin(x / 53.0);
    // Pickets are 6 pixels wide every 40 pixels between y 700 and 820, with two rails 11 rows
    // high.
    const bool fence = y > 700 && y < 820 && (x % 40 < 6 || (y > 730 && y < 742) || (y > 790 && y < 802));
    const int sky[3] = {90 + y / 8, 140 + y / 8, 230};
    const int sunlight[3] = {255, 230, 120};
    // The moduli add a small fixed speckle to the grass.
    const int grass[3] = {60 + (x * 7 + y * 3) % 23, 120 + (x * 5 + y * 11) % 31, 40};
    const int wood[3] = {150, 110, 70};
    // The fence is tested first so it stands in front of both grass and sky.
    if (fence)
        return wood[channel];
    if (y > hill)
        return grass[channel];
    return sun < 90 ? sunlight[channel] : sky[channel];
}

TEST_F(ScreenshotsTest, ThePreviewFittedAndZoomed)
{
    host.AddDocument(platform::MakeDocument(1500, 1000, platform::ColorMode::RGB, 8, Landscape));
    auto params = MakeParams();
    params->moduleName = kPalette;
    params->setName = "Cool";
    VireoDlg* dialog = OpenMainDialog(*params);
    SetPreview(dialog, true);
    // The zoom frame where the mouse is.
    MouseOnProxy(dialog, wxEVT_MOTION, 380, 200);
    Shoot(dialog, "preview-fitted");
    MouseOnProxy(dialog, wxEVT_MOTION, -1, 0);

    ChooseEffect(dialog, kSharpener, "Capture", "Strong");
    // A click at the same point zooms the preview there.
    MouseOnProxy(dialog, wxEVT_LEFT_DOWN, 380, 200);
    UpdateUI(dialog);
    Shoot(dialog, "preview-zoomed");
}

} // namespace
