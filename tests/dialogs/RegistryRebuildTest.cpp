// A preview at another size rebuilds the module registry. Whatever the dialog holds of it
// (its choices, the batch rows, the entries OK makes) must still be sound afterwards: every
// road that reads them is taken here, which the sanitizer build watches, and the run finds
// its effects for the document's own size.
#include "ControlIds.h"
#include "PreviewFixture.h"
#include "dialog/Browser.h"

#include <wx/checkbox.h>

namespace {

// The first step an effect plays: tells the variants of "Banded" apart ("invert" below 800
// pixels, "desaturate" from 800).
std::string FirstStep(const ActionSet* effect)
{
    return effect != nullptr && effect->steps.Count() > 0 ? effect->steps[0]->eventName : "";
}

class RegistryRebuildTest : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        SetBrowserForTesting([](const wxString&) { return true; });
    }
    void TearDown() override
    {
        SetBrowserForTesting(nullptr);
        PreviewTest::TearDown();
    }

    // A preview of "To Pixels" at 500 pixels wide: the registry is rebuilt for that size.
    void PreviewAtHalfTheWidth(VireoDlg* dialog, VireoParams& params)
    {
        ChooseEffect(dialog, kSharpener, "Resize Pixels", "To Pixels");
        Type(dialog, kWidth, "500");
        SetPreview(dialog, true);
        ASSERT_EQ(params.generatedWidth, 500.0) << "the registry was rebuilt for the previewed size";
    }
};

TEST_F(RegistryRebuildTest, EveryChoiceAndButtonStillWorksAfterARebuild)
{
    OpenPatternDocument(1000, 500, 72);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    PreviewAtHalfTheWidth(dialog, *params);

    Choose(dialog, kSet, "Capture");
    Choose(dialog, kModule, kPalette);
    ChooseEffect(dialog, kPalette, "Cool", "Gentle Cool");
    modal->Answer(wxID_OK); // the test module's guide is not installed beside a plug-in here
    Click(dialog, kHelp);
    Click(dialog, kInfo);
    SetCheck(dialog, kShowBatch, true);
    Click(dialog, wxID_ADD);
    SetCheck(dialog, kShowBatch, false);
    SetCheck(dialog, kShowBatch, true);
    Click(dialog, wxID_OK);
    ASSERT_EQ(params->batch.Count(), 1);
    ASSERT_TRUE(params->ResolveBatch());
    EXPECT_EQ(params->batch[0]->effect, params->GetEffect(kPalette, "Cool", "Gentle Cool"));
}

TEST_F(RegistryRebuildTest, BatchRowsKeptThroughARebuildPlayTheDocumentsVariants)
{
    // The row is added for the document (1000 pixels: the wide variant), then a batch
    // preview with a resize rebuilds the registry; the row is kept while the batch options
    // are hidden and a single-effect preview rebuilds it again.
    OpenPatternDocument(1000, 500, 72);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    SetCheck(dialog, kShowBatch, true);
    ChooseEffect(dialog, kSharpener, "Resize Pixels", "To Pixels");
    Type(dialog, kWidth, "500");
    Click(dialog, wxID_ADD);
    ChooseEffect(dialog, kPalette, "Banded", "By Width");
    Click(dialog, wxID_ADD);
    SetPreview(dialog, true);
    SetCheck(dialog, kShowBatch, false);
    PreviewAtHalfTheWidth(dialog, *params);
    SetCheck(dialog, kShowBatch, true);
    Click(dialog, wxID_OK);

    ASSERT_EQ(params->batch.Count(), 2);
    ASSERT_TRUE(params->ResolveBatch());
    EXPECT_EQ(FirstStep(params->batch[1]->effect), "desaturate")
        << "resolved for the 1000-pixel document (a resize step before it re-resolves it when it runs)";
}

TEST_F(RegistryRebuildTest, AtOkTheEffectIsFoundForTheDocumentsOwnSize)
{
    // A preview at 500 pixels leaves the registry built for that size, where "Banded" is the
    // narrow variant; the effect chosen afterwards has no resize of its own, so the run on the
    // 1000-pixel document must play the wide variant.
    OpenPatternDocument(1000, 500, 72);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    PreviewAtHalfTheWidth(dialog, *params);
    ChooseEffect(dialog, kPalette, "Banded", "By Width");
    Click(dialog, wxID_OK);
    ASSERT_EQ(params->batch.Count(), 1);
    ASSERT_TRUE(params->ResolveBatch());
    EXPECT_EQ(FirstStep(params->batch[0]->effect), "desaturate");
}

TEST_F(RegistryRebuildTest, SizesTheHostCannotMakeAreNotTaken)
{
    OpenPatternDocument(1000, 500, 72);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    ChooseEffect(dialog, kSharpener, "Resize Pixels", "To Pixels");
    const ActionSet* effect = params->GetEffect(kSharpener, "Resize Pixels", "To Pixels");
    Type(dialog, kWidth, "2000");
    ASSERT_NE(dialog->GenerateResize(effect), nullptr);
    EXPECT_EQ(dialog->GenerateResize(effect)->widthPixels, 2000);
    for (const char* text : {"30001", "40000", "60001"}) {
        Type(dialog, kWidth, text);
        ASSERT_NE(dialog->GenerateResize(effect), nullptr);
        EXPECT_EQ(dialog->GenerateResize(effect)->widthPixels, 2000)
            << text << " is refused like other bad values";
    }
    // A height that would take the width past the limit is refused too.
    Type(dialog, kHeight, "16000");
    EXPECT_EQ(dialog->GenerateResize(effect)->widthPixels, 2000);
}

} // namespace
