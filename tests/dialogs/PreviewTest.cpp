// The main dialog's live preview: the effect or the batch played on the preview document
// and shown, made again only when the choices change, stopped by Alt, by the end of the
// dialog or by a newer choice, its failures, its captions, and the user's document left
// as it was.
#include "CommandError.h"
#include "ControlIds.h"
#include "KeyboardState.h"
#include "PreviewFixture.h"
#include "Terminology.h"

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <cmath>
#include <cstdlib>

namespace {

using platform::FourCharCode;

// The caption expected when the scale shown is one the chosen effect cannot be previewed at: a
// Capture effect while fitted, a Resize Pixels effect while zoomed, or a batch that holds such an
// entry.
const char* const kOnlyAt100 = "Preview is only accurate at 100%.";
// Compared only with OneLine of the caption, because the dialog breaks long captions over lines;
// it is expected for Hide Effect on one effect, on a merged batch and on a newly added entry.
const char* const kHiddenByMask = "Hide Effect: the picture looks unchanged until the layer mask is painted, "
                                  "and a flat file is written unchanged (dozerid apply --layers keeps the "
                                  "effect's layer).";

// The parameters with the effect chosen.
void Choose(VireoParams& params, const char* module, const char* set, const char* effect)
{
    // Only writes the three names into the parameters the dialog opens with, so the dialog starts
    // on that effect; the Choose overload that takes a dialog and a control is a different helper.
    params.moduleName = module;
    params.setName = set;
    params.effectName = effect;
}

// Whether every sample of preview is 255 less that of plain.
void ExpectInverted(const wxImage& preview, const wxImage& plain)
{
    // Different sizes would let the loop read past one picture, so the helper stops here; an
    // ASSERT in a void helper returns from the helper only, and the calling test goes on.
    ASSERT_EQ(preview.GetSize(), plain.GetSize());
    // Mismatches are counted, not asserted one by one, so a wrong picture gives a single failure
    // with its count; for example, a plain sample of 100 must show as 155.
    int wrong = 0;
    for (int y = 0; y < plain.GetHeight(); ++y) {
        for (int x = 0; x < plain.GetWidth(); ++x) {
            // Only channels 0 to 2, since the shown pictures are RGB and Sample reads one of those
            // three.
            for (int c = 0; c < 3; ++c)
                wrong += Sample(preview, x, y, c) != 255 - Sample(plain, x, y, c);
        }
    }
    EXPECT_EQ(wrong, 0) << "samples not inverted";
}

// Sizes are compared first so std::equal never reads past b's data; then 3 bytes a pixel are
// compared, the RGB data of a wxImage, and any alpha is left out.
bool SamePicture(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize()
        && std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// The effect is expected to invert every sample, so the preview can be checked exactly against the
// picture shown before Preview is checked.
TEST_F(PreviewTest, CheckingPreviewShowsTheEffectOnTheReducedPicture)
{
    struct Case {
        int width, height;
        wxSize shown;
    };
    // A small picture is shown at its own size; 1024 x 600 is shown at 512 x 300, half in each
    // direction.
    for (const Case& c : {Case {100, 60, {100, 60}}, Case {1024, 600, {512, 300}}}) {
        platform::Document& document = OpenPatternDocument(c.width, c.height, 72);
        auto params = MakeParams();
        Choose(*params, kPalette, "Cool", "Gentle Cool");
        VireoDlg* dialog = OpenMainDialog(*params);
        // Taken while Preview is clear: the reference both for the inversion and for the picture
        // that must come back.
        const wxImage plain = Shown(dialog);
        ASSERT_EQ(plain.GetSize(), c.shown);

        SetPreview(dialog, true);
        ExpectInverted(Shown(dialog), plain);
        EXPECT_TRUE(Find<wxCheckBox>(dialog, wxID_PREVIEW)->IsChecked());
        // Playing the preview must not leave another document in front of the user's one.
        EXPECT_EQ(host.FrontDocument()->id, document.id) << "the user's document is in front again";

        SetPreview(dialog, false);
        // Clearing Preview brings back the plain picture byte for byte, not a re-rendered copy
        // that might differ.
        EXPECT_TRUE(SamePicture(Shown(dialog), plain));
        dialog->Destroy();
        Flush();
        // Each case closes its document so the next starts on a host with no document left over.
        host.CloseDocument(document.id);
    }
}

// The preview is compared pixel by pixel with the host's own sharpening of the same picture, so
// the effect shows unreduced and unchanged in any other way.
TEST_F(PreviewTest, ThePreviewDiffersFromThePictureExactlyWhereTheEffectChangesIt)
{
    // A lighter square on a flat ground, sharpened: only the square's edges change.
    const auto square = [](int x, int y, int) { return x >= 40 && x < 60 && y >= 20 && y < 40 ? 160 : 100; };
    // What the host's own Unsharp Mask (the effect's one step) makes of it.
    platform::Document& reference
        = host.AddDocument(platform::MakeDocument(100, 60, platform::ColorMode::RGB, 8, square));
    // Amount 60 percent, radius 1 pixel, threshold 0: the step the Gentle Capture effect is taken
    // to play.
    platform::ActionDescriptor sharpen;
    sharpen.Put(FourCharCode("Amnt"), platform::UnitFloat {FourCharCode("#Prc"), 60});
    sharpen.Put(FourCharCode("Rds "), platform::UnitFloat {FourCharCode("#Pxl"), 1.0});
    sharpen.Put(FourCharCode("Thsh"), int32_t {0});
    // Played silently on the reference document, the front one, so the result lands in its first
    // layer; a failed play stops the test before a wrong reference is used.
    ASSERT_EQ(host.Play(FourCharCode("UnsM"), &sharpen, plugInDialogSilent, nullptr), piNoErr);
    // Taken before the reference document closes; At gives a level as a fraction of full, which is
    // scaled by 255 and rounded below.
    const platform::Pixels sharpened = reference.content.layers[0].pixels;
    host.CloseDocument(reference.id);

    // The same square opened again, now as the user's document the dialog works on.
    host.AddDocument(platform::MakeDocument(100, 60, platform::ColorMode::RGB, 8, square));
    auto params = MakeParams();
    Choose(*params, kSharpener, "Capture", "Gentle");
    VireoDlg* dialog = OpenMainDialog(*params);
    SetPreview(dialog, true);
    const wxImage preview = Shown(dialog);
    int changed = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 100; ++x) {
            for (int c = 0; c < 3; ++c) {
                // For example, a level of 0.5 is expected as lround(127.5) = 128.
                const int expected = static_cast<int>(std::lround(sharpened->At(x, y, c) * 255));
                ASSERT_EQ(Sample(preview, x, y, c), expected) << x << "," << y;
                changed += expected != square(x, y, c);
            }
            // Far from the square nothing changes; on its edges everything does.
            const int distance = std::max({40 - x, x - 59, 20 - y, y - 39});
            // Ten or more pixels out, a 1-pixel radius cannot reach, so the ground keeps its 100.
            if (distance >= 10) {
                EXPECT_EQ(Sample(preview, x, y, 0), 100) << x << "," << y;
            }
            // The pixels either side of an edge must both change: the square's own border and the
            // ground next to it.
            if (distance == 0 || distance == 1) {
                EXPECT_NE(Sample(preview, x, y, 0), square(x, y, 0)) << x << "," << y;
            }
        }
    }
    // Guards against a pass where neither the reference nor the preview was sharpened at all.
    EXPECT_GT(changed, 0);
}

TEST_F(PreviewTest, OnlyANewChoiceMakesANewPreview)
{
    OpenPatternDocument(1000, 500, 300);
    auto params = MakeParams();
    Choose(*params, kPalette, "Warm", "Gentle Warm");
    VireoDlg* dialog = OpenMainDialog(*params);
    // Counting starts after the dialog opened; Gentle Warm plays GsnB once a preview, and To
    // Pixels plays UnsM, as the counts below show.
    const int& blurs = CountPlays("GsnB");
    const int& sharpenings = CountPlays("UnsM");

    // With Preview clear, idle updates make no preview at all.
    UpdateUI(dialog);
    EXPECT_EQ(blurs, 0) << "Preview is not checked";
    SetPreview(dialog, true);
    EXPECT_EQ(blurs, 1);
    const wxImage warm = Shown(dialog);
    UpdateUI(dialog);
    EXPECT_EQ(blurs, 1) << "nothing changed";
    SetPreview(dialog, false);
    // The same choices checked again show the kept picture and play nothing.
    SetPreview(dialog, true);
    EXPECT_EQ(blurs, 1) << "the last preview is kept";
    EXPECT_TRUE(SamePicture(Shown(dialog), warm));
    // Cool then Warm again: Cool plays no GsnB, yet the count reaches 2, because the preview made
    // for Cool replaced the kept Warm one and Warm has to be played again.
    ChooseEffect(dialog, kPalette, "Cool", "Gentle Cool");
    UpdateUI(dialog);
    ChooseEffect(dialog, kPalette, "Warm", "Gentle Warm");
    UpdateUI(dialog);
    EXPECT_EQ(blurs, 2) << "only the last preview is kept";
    // The preview document is the only other open document, and its history stays at one state
    // however many previews were played.
    const std::vector<platform::Document*> others = OtherDocuments(host.FrontDocument()->id);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0]->history.size(), 1u) << "previews leave no states behind";

    // A resizing effect: what its shown size fields say takes part.
    ChooseEffect(dialog, kSharpener, "Resize Pixels", "To Pixels");
    UpdateUI(dialog);
    EXPECT_EQ(sharpenings, 1);
    // The width field is shown for this effect, so a new width is a new choice and plays again.
    Type(dialog, kWidth, "500");
    UpdateUI(dialog);
    EXPECT_EQ(sharpenings, 2);
    Type(dialog, kResolution, "150");
    UpdateUI(dialog);
    EXPECT_EQ(sharpenings, 2) << "the resolution field is hidden for this effect";
}

TEST_F(PreviewTest, TheUsersDocumentStaysAsItWasAndThePreviewDocumentCloses)
{
    // OK and Cancel end the modal dialog; wxID_CLOSE stands for a modeless dialog that is
    // destroyed without a result.
    for (const int end : {wxID_OK, wxID_CANCEL, wxID_CLOSE}) {
        platform::Document& document = OpenPatternDocument(1000, 500, 72);
        // Taken before the dialog opens, so any change the preview makes to the user's document
        // shows below.
        const platform::Pixels pixels = document.content.layers[0].pixels;
        const std::size_t states = document.history.size();
        auto params = MakeParams();
        Choose(*params, kPalette, "Cool", "Gentle Cool");
        // Checks the preview document while it is open: its title, its three snapshots in order,
        // and a width of 512 after a click at (100, 100) zooms in.
        const auto preview = [&](wxDialog* dialog) {
            SetPreview(dialog, true);
            MouseOnProxy(dialog, wxEVT_LEFT_DOWN, 100, 100);
            UpdateUI(dialog);
            const std::vector<platform::Document*> others = OtherDocuments(document.id);
            ASSERT_EQ(others.size(), 1u);
            EXPECT_EQ(others[0]->title, "Vireo Preview");
            std::vector<std::string> snapshots;
            for (const platform::Snapshot& snapshot : others[0]->snapshots)
                snapshots.push_back(snapshot.name);
            EXPECT_EQ(snapshots, (std::vector<std::string> {"Image", "Preview", "Zoom"}));
            EXPECT_EQ(others[0]->content.width, 512) << "the zoomed crop";
        };
        if (end == wxID_CLOSE) {
            VireoDlg* dialog = OpenMainDialog(*params);
            preview(dialog);
            dialog->Destroy();
            Flush();
        } else {
            // The function runs inside the modal dialog once DoUI shows it; the click then ends
            // the dialog.
            modal->Run([&](wxDialog* dialog) {
                preview(dialog);
                Click(dialog, end);
            });
            // DoUI returns true only when the dialog ended with OK.
            EXPECT_EQ(DoUI(nullptr, params.get()), end == wxID_OK);
        }
        // However the dialog ends, the preview document is closed and the user's document is in
        // front with its pixels, history and single snapshot unchanged.
        EXPECT_TRUE(OtherDocuments(document.id).empty()) << end;
        EXPECT_EQ(host.FrontDocument(), &document) << end;
        EXPECT_EQ(document.content.layers[0].pixels, pixels) << end;
        EXPECT_EQ(document.history.size(), states) << end;
        EXPECT_EQ(document.snapshots.size(), 1u) << end;
        host.CloseDocument(document.id);
    }
}

TEST_F(PreviewTest, ANewerChoiceWhileAPreviewPlaysStopsItAndTheNewerIsShown)
{
    struct Case {
        const char* when;
        // Queued through CallAfter, the choice is handled before the first step plays, so no GsnB
        // is counted; made inside the first step, that step counts once.
        bool duringAStep; // else queued, handled between steps
        int blurs;
    };
    for (const Case& c :
        {Case {"while a step plays", true, 1}, Case {"waiting in the event queue", false, 0}}) {
        platform::Document& document = OpenPatternDocument(100, 60, 72);
        auto params = MakeParams();
        Choose(*params, kPalette, "Two Steps", "Blur Then Invert");
        VireoDlg* dialog = OpenMainDialog(*params);
        const wxImage plain = Shown(dialog);
        const auto chooseCool = [dialog] { Choose(dialog, kSet, "Cool"); };
        // With a before function, the new choice is made while the GsnB step is playing.
        const int& blurs = CountPlays("GsnB", c.duringAStep ? std::function<void()>(chooseCool) : nullptr);
        const int& inverts = CountPlays("Invr");
        if (!c.duringAStep)
            dialog->CallAfter(chooseCool);

        SetPreview(dialog, true);
        EXPECT_EQ(blurs, c.blurs) << c.when;
        // Only Cool's inversion plays; the older Blur Then Invert never reaches its second step,
        // which ExpectInverted confirms on the unblurred plain picture.
        EXPECT_EQ(inverts, 1) << c.when << ": the inversion of Gentle Cool alone";
        ExpectInverted(Shown(dialog), plain);
        EXPECT_TRUE(Find<wxCheckBox>(dialog, wxID_PREVIEW)->IsChecked()) << c.when;
        // Done before the dialog is destroyed, so chooseCool, which holds the dialog's pointer, is
        // not played in a later case.
        RestoreCommands();
        dialog->Destroy();
        Flush();
        host.CloseDocument(document.id);
    }
}

TEST_F(PreviewTest, TheLampsTakeTurnsWhileAPreviewPlays)
{
    OpenPatternDocument(100, 60, 72);
    auto params = MakeParams();
    Choose(*params, kPalette, "Two Steps", "Blur Then Invert");
    VireoDlg* dialog = OpenMainDialog(*params);
    auto* lamps = Find<wxStaticBitmap>(dialog, kProgress);
    // The 300 ms pause in the first step gives the lamps time to move on before the second step
    // captures them.
    CountPlays("GsnB", [] { wxMilliSleep(300); });
    wxImage lampsWhileInverting;
    CountPlays("Invr", [&] { lampsWhileInverting = lamps->GetBitmap().ConvertToImage(); });

    SetPreview(dialog, true);
    ASSERT_TRUE(lampsWhileInverting.IsOk());
    // Lamp k's centre is at (5 + 12 (k - 1), 4); a lit lamp is yellow.
    int lit = 0;
    // Four lamps 12 pixels apart: centres at x 5, 17, 29 and 41, all at y 4.
    for (int lamp = 0; lamp < 4; ++lamp) {
        const int x = 5 + 12 * lamp;
        // A lamp counts as lit only where the bitmap is opaque and exactly yellow; a dark lamp is
        // transparent.
        lit += !lampsWhileInverting.IsTransparent(x, 4)
            && wxColour(lampsWhileInverting.GetRed(x, 4), lampsWhileInverting.GetGreen(x, 4),
                   lampsWhileInverting.GetBlue(x, 4))
                == wxColour(0xFF, 0xFF, 0x00);
    }
    EXPECT_EQ(lit, 1) << "one lamp lit after the first tick";
    // Once the preview has finished, the first lamp is dark again.
    EXPECT_TRUE(lamps->GetBitmap().ConvertToImage().IsTransparent(5, 4)) << "dark again afterwards";
}

TEST_F(PreviewTest, HoldingAltStopsThePreview)
{
    OpenPatternDocument(100, 60, 72);
    auto params = MakeParams();
    Choose(*params, kPalette, "Two Steps", "Blur Then Invert");
    VireoDlg* dialog = OpenMainDialog(*params);
    const wxImage plain = Shown(dialog);
    CountPlays("GsnB", [] { wxMilliSleep(300); });
    const int& inverts = CountPlays("Invr");
    {
        // Alt is held only for this scope, which covers the whole preview and the 300 ms of its
        // first step.
        const HeldKey alt(WXK_ALT);
        SetPreview(dialog, true);
    }
    EXPECT_EQ(inverts, 0) << "stopped before the second step";
    // A stopped preview clears Preview and leaves the plain picture, without a message.
    EXPECT_FALSE(Find<wxCheckBox>(dialog, wxID_PREVIEW)->IsChecked());
    EXPECT_TRUE(SamePicture(Shown(dialog), plain));
    EXPECT_TRUE(modal->messages.empty()) << "a stop is no error";
}

TEST_F(PreviewTest, EndingTheDialogStopsThePreviewAndClosesThePreviewDocumentAfterIt)
{
    for (const int end : {wxID_OK, wxID_CANCEL}) {
        platform::Document& document = OpenPatternDocument(100, 60, 72);
        const platform::Pixels pixels = document.content.layers[0].pixels;
        auto params = MakeParams();
        Choose(*params, kPalette, "Two Steps", "Blur Then Invert");
        VireoDlg* dialog = OpenMainDialog(*params);
        std::size_t openWhileStopping = 0;
        // The dialog is ended inside the first step, while the preview document is still being
        // played on.
        CountPlays("GsnB", [&] {
            Click(dialog, end);
            openWhileStopping = OtherDocuments(document.id).size();
        });
        const int& inverts = CountPlays("Invr");
        SetPreview(dialog, true);
        EXPECT_EQ(openWhileStopping, 1u) << end << ": the preview document is played on";
        // The second step never plays, and the preview document is closed only after the stopped
        // play.
        EXPECT_EQ(inverts, 0) << end;
        EXPECT_TRUE(OtherDocuments(document.id).empty()) << end;
        EXPECT_EQ(document.content.layers[0].pixels, pixels) << end;
        // Ending with OK writes the chosen effect to the parameters' batch as one entry; Cancel
        // leaves it empty.
        EXPECT_EQ(params->batch.Count(), end == wxID_OK ? 1 : 0);
        // Done before the dialog is destroyed, so the before function, which clicks this dialog,
        // is not played in a later case.
        RestoreCommands();
        dialog->Destroy();
        Flush();
        host.CloseDocument(document.id);
    }
}

TEST_F(PreviewTest, AFailingStepUnchecksPreviewAndSaysWhy)
{
    OpenPatternDocument(100, 60, 72);
    auto params = MakeParams();
    Choose(*params, kPalette, "Cool", "Gentle Cool");
    VireoDlg* dialog = OpenMainDialog(*params);
    const wxImage plain = Shown(dialog);
    // Throwing from the before function makes the inversion step fail as a command would.
    CountPlays("Invr", [] { throw platform::CommandError(piParamErr, "no inverting today"); });
    // Dismisses the error message the failure raises, so the test is not held up by it.
    modal->Answer(wxID_OK);
    SetPreview(dialog, true);
    ASSERT_EQ(modal->messages.size(), 1u);
    // The message names the effect path, the document's size, resolution and depth, and that the
    // failure came from making the preview.
    EXPECT_NE(modal->messages[0].find("Error executing Vireo Palette 2/Cool/Gentle Cool"), std::string::npos)
        << modal->messages[0];
    EXPECT_NE(modal->messages[0].find("Image: 100 x 60 (72 ppi) 8-bit"), std::string::npos);
    EXPECT_NE(modal->messages[0].find("Error generating preview"), std::string::npos);
    EXPECT_FALSE(Find<wxCheckBox>(dialog, wxID_PREVIEW)->IsChecked());
    EXPECT_TRUE(SamePicture(Shown(dialog), plain));
}

TEST_F(PreviewTest, CaptionsSayHowFarThePreviewCanBeTrusted)
{
    const char* const emptyBatch = "The OK button and Preview are unavailable until a Module, Set, and "
                                   "Effect are added to the batch list.";
    struct Case {
        const char* what;
        // A single null adds nothing, giving a shown but empty batch list.
        std::vector<const char*> batch; // sets of batch entries; none: a single effect
        const char* set; // of the single effect
        bool zoomed;
        const char* caption;
        // A caption or note of a single space is what these tests take for nothing said.
        const char* note; // null: not looked at
        bool previewOffered;
    };
    for (const Case& c : {
             Case {"an effect previewable fitted", {}, "Warm", false, " ", nullptr, true},
             Case {"an effect previewable only at 100 %", {}, "Capture", false, kOnlyAt100, nullptr, true},
             Case {"... zoomed", {}, "Capture", true, " ", nullptr, true},
             Case {"an effect previewable only fitted, zoomed", {}, "Resize Pixels", true, kOnlyAt100,
                 nullptr, true},
             Case {"an empty batch list", {nullptr}, nullptr, false, " ", emptyBatch, false},
             Case {"a previewable batch", {"Warm", "Cool"}, nullptr, false, " ", " ", true},
             Case {"a batch with one effect only at 100 %", {"Warm", "Capture"}, nullptr, false, kOnlyAt100,
                 " ", true},
         }) {
        OpenPatternDocument(1000, 500, 72);
        auto params = MakeParams();
        VireoDlg* dialog = OpenMainDialog(*params);
        // The module follows from the set: Warm belongs to kPalette, the others to kSharpener.
        if (c.set != nullptr)
            Choose(dialog, kModule, std::string(c.set) == "Warm" ? kPalette : kSharpener);
        if (c.set != nullptr)
            Choose(dialog, kSet, c.set);
        if (!c.batch.empty()) {
            SetCheck(dialog, kShowBatch, true);
            for (const char* set : c.batch) {
                if (set == nullptr)
                    continue;
                Choose(dialog, kModule, std::string(set) == "Capture" ? kSharpener : kPalette);
                Choose(dialog, kSet, set);
                Click(dialog, wxID_ADD);
            }
        }
        // A left click on the preview area zooms it in.
        if (c.zoomed)
            MouseOnProxy(dialog, wxEVT_LEFT_DOWN, 10, 10);
        // Preview is checked directly; the update that follows decides whether it may stay
        // checked.
        SetCheck(dialog, wxID_PREVIEW, true);
        UpdateUI(dialog);
        EXPECT_EQ(Caption(dialog), c.caption) << c.what;
        if (c.note != nullptr) {
            wxString note = dialog->FindWindow(kBatchNote)->GetLabel();
            note.Replace("\n", " ");
            EXPECT_EQ(note, c.note) << c.what;
        }
        EXPECT_EQ(Enabled(dialog, wxID_PREVIEW), c.previewOffered) << c.what;
        // Where Preview is not offered it ends both disabled and unchecked, although it was
        // checked above.
        EXPECT_EQ(Find<wxCheckBox>(dialog, wxID_PREVIEW)->IsChecked(), c.previewOffered) << c.what;
        dialog->Destroy();
        Flush();
        host.CloseDocument(host.FrontDocument()->id);
    }
}

TEST_F(PreviewTest, ABatchIsPreviewedEntryAfterEntry)
{
    OpenPatternDocument(1000, 500, 72);
    auto params = MakeParams();
    Choose(*params, kPalette, "Warm", "Gentle Warm");
    VireoDlg* dialog = OpenMainDialog(*params);
    SetPreview(dialog, true);
    const wxImage warm = Shown(dialog);

    SetCheck(dialog, kShowBatch, true);
    // Adds Gentle Warm first, then Gentle Cool, so the batch plays Warm and then Cool.
    Click(dialog, wxID_ADD);
    ChooseEffect(dialog, kPalette, "Cool", "Gentle Cool");
    Click(dialog, wxID_ADD);
    SetPreview(dialog, true);
    // The batch preview is Cool played on Warm's result, so it is the Warm picture inverted.
    ExpectInverted(Shown(dialog), warm);
}

TEST_F(PreviewTest, AResizeInTheBatchFindsTheLaterEntriesForTheUsersDocumentAtTheNewSize)
{
    // "Two Steps" is offered for documents without the sRGB profile, which the preview
    // document has been converted to.
    OpenPatternDocument(1000, 500, 72);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    SetCheck(dialog, kShowBatch, true);
    ChooseEffect(dialog, kSharpener, "Resize Pixels", "To Pixels");
    Type(dialog, kWidth, "500");
    Click(dialog, wxID_ADD);
    ChooseEffect(dialog, kPalette, "Two Steps", "Blur Then Invert");
    Click(dialog, wxID_ADD);
    // The registry entry from before the preview, compared by pointer below.
    const ActionSet* before = params->GetEffect(kPalette, "Two Steps", "Blur Then Invert");
    const int& inverts = CountPlays("Invr");

    SetPreview(dialog, true);
    EXPECT_TRUE(modal->messages.empty());
    EXPECT_EQ(inverts, 1);
    EXPECT_TRUE(Find<wxCheckBox>(dialog, wxID_PREVIEW)->IsChecked());
    // A new pointer shows the effects were looked up again for the user's document at its new
    // size, which kept Two Steps available and let its inversion play once.
    EXPECT_NE(params->GetEffect(kPalette, "Two Steps", "Blur Then Invert"), before)
        << "the registry was rebuilt";
}

TEST_F(PreviewTest, AGrayPictureIsPreviewedGray)
{
    // Shown in RGB after a colour-managed conversion; the effect plays in gray.
    host.AddDocument(platform::MakeDocument(
        100, 60, platform::ColorMode::Grayscale, 8, [](int x, int, int) { return x * 2; }));
    auto params = MakeParams();
    Choose(*params, kPalette, "Cool", "Gentle Cool");
    VireoDlg* dialog = OpenMainDialog(*params);
    const wxImage plain = Shown(dialog);
    // Shown as gray, R, G and B agree, and the source's x * 2 ramp never falls from left to right.
    for (int x = 0; x < 100; ++x) {
        EXPECT_EQ(Sample(plain, x, 30, 0), Sample(plain, x, 30, 1)) << x;
        EXPECT_EQ(Sample(plain, x, 30, 0), Sample(plain, x, 30, 2)) << x;
        if (x > 0) {
            EXPECT_GE(Sample(plain, x, 30, 0), Sample(plain, x - 1, 30, 0)) << x;
        }
    }
    SetPreview(dialog, true);
    ExpectInverted(Shown(dialog), plain);
}

TEST_F(PreviewTest, ASixteenBitPictureIsShownAtEightBits)
{
    // For example, (37, 11) in channel 0 is 22277, which goes to lround(11138.67) = 11139, then
    // 111390 / 1285 = 86; 65535 goes to 32768 and then 255.
    const auto level = [](int x, int y, int c) { return x * 600 + y * 7 + c * 1000; };
    // A level of 65535 goes to the preview as 0 to 32768, then v * 10 / 1285.
    const auto shown
        = [](int level) { return static_cast<int>(std::lround(level / 65535.0 * 32768) * 10 / 1285); };
    host.AddDocument(platform::MakeDocument(100, 60, platform::ColorMode::RGB, 16, level));
    auto params = MakeParams();
    Choose(*params, kPalette, "Cool", "Gentle Cool");
    VireoDlg* dialog = OpenMainDialog(*params);
    const wxImage plain = Shown(dialog);
    SetPreview(dialog, true);
    const wxImage preview = Shown(dialog);
    for (const auto& [x, y] : {std::pair {0, 0}, std::pair {37, 11}, std::pair {99, 59}}) {
        for (int c = 0; c < 3; ++c) {
            // Converting to the working profile may move a level by one.
            EXPECT_LE(std::abs(Sample(plain, x, y, c) - shown(level(x, y, c))), 1) << x << "," << y;
            EXPECT_LE(std::abs(Sample(preview, x, y, c) - shown(65535 - level(x, y, c))), 1) << x << "," << y;
        }
    }
}

TEST_F(PreviewTest, TransparentPartsShowWhiteAndAFlattenedCopyIsNoted)
{
    // The left half transparent.
    const auto half
        = [](int x, int y, int c) { return c == 3 ? (x < 50 ? 0 : 255) : PatternSample(x, y, c); };
    // The same transparent document under host versions 13 and 10; only 10 is expected to warn.
    for (const int version : {13, 10}) {
        host.application.majorVersion = version;
        platform::Document& document
            = host.AddDocument(platform::MakeDocument(100, 60, platform::ColorMode::RGB, 8, half, true));
        auto params = MakeParams();
        VireoDlg* dialog = OpenMainDialog(*params);
        const wxImage plain = Shown(dialog);
        // The transparent left half shows white; the opaque right half shows the pattern as it is.
        EXPECT_EQ(wxColour(plain.GetRed(10, 10), plain.GetGreen(10, 10), plain.GetBlue(10, 10)), *wxWHITE);
        EXPECT_EQ(Sample(plain, 70, 10, 0), PatternSample(70, 10, 0));
        // Choosing a module refreshes the caption in the update that follows.
        Choose(dialog, kModule, kPalette);
        UpdateUI(dialog);
        EXPECT_EQ(Caption(dialog),
            version == 10 ? "Preview may be inaccurate due to a lack of background layer in the image." : " ")
            << version;
        dialog->Destroy();
        Flush();
        host.CloseDocument(document.id);
    }
}

// Without the image-data reader, or with one that answers what cannot be read.
class UnreadablePreviewTest : public PreviewTest {
protected:
    // The fixture loads no reader; the cases that need one add their own command instead.
    UnreadablePreviewTest() { withImageDataReader = false; }
};

TEST_F(UnreadablePreviewTest, ThePreviewIsUnavailableAndSaysSo)
{
    struct Case {
        const char* what;
        int32_t rowBytes; // 0: no reader at all
        int length;
    };
    // Rows of 100 pixels in 3 planes need 300 bytes: 300-byte rows with 29999 bytes are one byte
    // short, and 299-byte rows cannot hold a row.
    for (const Case& c : {Case {"no reader", 0, 0}, Case {"rows longer than the data", 300, 100 * 300 - 1},
             Case {"rows shorter than the pixels", 299, 100 * 300}}) {
        if (c.rowBytes != 0) {
            // Sizes are answered right, pixels wrong.
            host.AddCommand(platform::StringIDToTypeID("788F5A74-B008-4992-839A-4818417D2B2D"),
                [c](platform::Host& host, const platform::ActionDescriptor& command, PIDialogPlayOptions,
                    platform::ActionDescriptor&) {
                    const auto key = [](const char* id) { return platform::StringIDToTypeID(id); };
                    platform::ActionDescriptor answer;
                    // Command 0 asks for the image facts, which are answered right; any other
                    // command asks for pixels.
                    if (*command.Get<int32_t>(key("command")) == 0) {
                        answer.Put(key("imageWidth"), int32_t {100});
                        answer.Put(key("imageHeight"), int32_t {100});
                        answer.Put(key("imageDepth"), int32_t {8});
                    } else {
                        answer.Put(key("imageRowBytes"), c.rowBytes);
                        answer.Put(key("imagePlanes"), int32_t {3});
                        answer.Put(key("imageData"), platform::RawData {std::vector<uint8_t>(c.length, 7)});
                    }
                    // The answer goes into the registry under "imageData", where the engine reads
                    // it back.
                    host.registry["imageData"] = platform::RegistryEntry {answer, false};
                });
        }
        platform::Document& document = OpenPatternDocument(100, 100, 72);
        auto params = MakeParams();
        VireoDlg* dialog = OpenMainDialog(*params);
        SetPreview(dialog, true);
        EXPECT_EQ(Caption(dialog), "Preview is unavailable.") << c.what;
        EXPECT_FALSE(Enabled(dialog, wxID_PREVIEW)) << c.what;
        EXPECT_FALSE(Find<wxCheckBox>(dialog, wxID_PREVIEW)->IsChecked()) << c.what;
        const wxImage shown = Shown(dialog);
        // The preview area falls back to a 100 x 100 flat gray picture.
        EXPECT_EQ(shown.GetSize(), wxSize(100, 100));
        EXPECT_EQ(wxColour(shown.GetRed(50, 50), shown.GetGreen(50, 50), shown.GetBlue(50, 50)),
            wxColour(128, 128, 128))
            << c.what;
        // Without readable pixels the preview area sets no cursor, and a click does not zoom.
        EXPECT_FALSE(dialog->FindWindow(kProxy)->GetCursor().IsOk()) << c.what << ": no magnifier";
        MouseOnProxy(dialog, wxEVT_LEFT_DOWN, 50, 50);
        UpdateUI(dialog);
        EXPECT_EQ(Shown(dialog).GetRed(50, 50), 128) << c.what << ": no zoom";
        dialog->Destroy();
        Flush();
        // No preview document is left open after the dialog ends.
        EXPECT_TRUE(OtherDocuments(document.id).empty()) << c.what;
        host.CloseDocument(document.id);
    }
}

// A caption as one line: the dialog wraps long ones.
wxString OneLine(wxString caption)
{
    // Turns line breaks into spaces so a wrapped caption can be compared with its one-line text.
    caption.Replace("\n", " ");
    return caption;
}

// A mask that hides the effect leaves the picture as it was: the preview shows it so and the
// caption says why, for one effect, a merged batch and a batch entry of its own.
TEST_F(PreviewTest, AMaskThatHidesTheEffectIsShownAndSaid)
{
    OpenPatternDocument(1000, 500, 300);
    auto params = MakeParams();
    Choose(*params, kPalette, "Warm", "Gentle Warm");
    VireoDlg* dialog = OpenMainDialog(*params);
    const wxImage plain = Shown(dialog);
    SetPreview(dialog, true);
    ASSERT_FALSE(SamePicture(Shown(dialog), plain)) << "the effect shows";
    const wxImage warm = Shown(dialog);

    // With a mask set to Hide Effect, the preview shows the plain picture.
    SetCheck(dialog, kCreateMask, true);
    Choose(dialog, kMaskType, "Hide Effect");
    UpdateUI(dialog);
    EXPECT_TRUE(SamePicture(Shown(dialog), plain));
    EXPECT_EQ(OneLine(Caption(dialog)), kHiddenByMask);
    // Switching to Show Effect shows the earlier effect picture again.
    Choose(dialog, kMaskType, "Show Effect");
    UpdateUI(dialog);
    EXPECT_TRUE(SamePicture(Shown(dialog), warm));
    EXPECT_NE(OneLine(Caption(dialog)), kHiddenByMask);

    // In a batch the entries carry their masks, unless the batch is merged.
    SetCheck(dialog, kShowBatch, true);
    // The entry is added with Show Effect; the mask choice that follows changes only the current
    // choice, not that entry.
    Click(dialog, wxID_ADD);
    Choose(dialog, kMaskType, "Hide Effect");
    UpdateUI(dialog);
    EXPECT_TRUE(SamePicture(Shown(dialog), warm)) << "the entry shows its effect";
    EXPECT_NE(OneLine(Caption(dialog)), kHiddenByMask);
    // Merged, the batch takes the current mask, so Hide Effect hides the whole batch.
    SetCheck(dialog, kMerge, true);
    UpdateUI(dialog);
    EXPECT_TRUE(SamePicture(Shown(dialog), plain)) << "merged, the mask hides the batch";
    EXPECT_EQ(OneLine(Caption(dialog)), kHiddenByMask);
    SetCheck(dialog, kMerge, false);
    // Unmerged again, the entry added now carries Hide Effect, so the caption says so.
    Click(dialog, wxID_ADD);
    UpdateUI(dialog);
    EXPECT_EQ(OneLine(Caption(dialog)), kHiddenByMask) << "the new entry hides its effect";
}

} // namespace
