// Pictures of the dialogs as the display shows them (in the build folder's "screenshots"),
// to look at their layout.
#include "AboutDlg.h"
#include "BatchSets.h"
#include "ControlIds.h"
#include "DialogFixture.h"
#include "EngineAbout.h"
#include "LoadBatchDlg.h"
#include "SaveBatchDlg.h"
#include "Screenshot.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ScreenshotsTest : public DialogTest {
protected:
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
    std::ofstream(GetBatchPath() + "Web Output.vrs")
        << "Vireo Intake Sharpener 2\tCapture\tGentle\n"
           "Vireo Intake Sharpener 2\tResize Pixels\tTo Pixels\t(W=1200)\t1200\t0\t0\t0\t0\ty\n"
           "Vireo Palette 2\tWarm\tStrong Warm\t(Hide)\t0\t0\t0\t0\t0\tn\t2\n";
    std::ofstream(GetBatchPath() + "Print.vrs") << "Vireo Palette 2\tCool\tGentle Cool\n";

    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    Choose(dialog, kSet, "Resize Both");
    Shoot(dialog, "main-dialog");

    SetCheck(dialog, kShowBatch, true);
    Click(dialog, wxID_ADD);
    Choose(dialog, kSet, "Capture");
    Choose(dialog, kEffect, "Gentle");
    SetCheck(dialog, kCreateMask, true);
    Click(dialog, wxID_ADD);
    Shoot(dialog, "main-dialog-batch");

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

} // namespace
