// The main dialog's Module, Set and Effect choices, the message, and the size fields with
// the resize steps they make.
#include "ControlIds.h"
#include "DialogFixture.h"
#include "host/Preferences.h"

#include <wx/grid.h>
#include <wx/stattext.h>

#include <map>

namespace {

using SelectionTest = DialogTest;

// Module names as the registry lists them, used both for the Module choice and for GetEffect.
const char* const kSharpener = "Vireo Intake Sharpener 2";
const char* const kPalette = "Vireo Palette 2";

// Text of the item selected in the choice with that id.
wxString Selected(wxWindow* dialog, int id)
{
    return Find<wxChoice>(dialog, id)->GetStringSelection();
}

// Current text of the field, whether or not it is a valid number.
wxString Text(wxWindow* dialog, int id)
{
    return Find<wxTextCtrl>(dialog, id)->GetValue();
}

// The module, set and effect named in the parameters are selected when the dialog opens, and the
// module list keeps the registry's order with the sharpener first.
TEST_F(SelectionTest, TheChoicesStartAtTheParameters)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    params->moduleName = kPalette;
    params->setName = "Cool";
    params->effectName = "Gentle Cool";
    VireoDlg* dialog = OpenMainDialog(*params);
    EXPECT_EQ(Selected(dialog, kModule), kPalette);
    EXPECT_EQ(Selected(dialog, kSet), "Cool");
    EXPECT_EQ(Selected(dialog, kEffect), "Gentle Cool");
    auto* modules = Find<wxChoice>(dialog, kModule);
    ASSERT_EQ(modules->GetCount(), 2u);
    EXPECT_EQ(modules->GetString(0), kSharpener) << "registry order";
    EXPECT_EQ(modules->GetString(1), kPalette);
}

// Unknown names fall back to each choice's first item; the effect name must match case exactly, so
// "strong" leaves the first effect, Gentle, selected.
TEST_F(SelectionTest, NamesThatAreGoneSelectTheFirstItems)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    params->moduleName = "Vireo Gone 2";
    params->setName = "Nothing";
    params->effectName = "strong"; // differs in case only
    VireoDlg* dialog = OpenMainDialog(*params);
    EXPECT_EQ(Selected(dialog, kModule), kSharpener);
    EXPECT_EQ(Selected(dialog, kSet), "Capture");
    EXPECT_EQ(Selected(dialog, kEffect), "Gentle");
}

// Choosing a module selects the Last Set stored for it in preferences if that set still exists,
// else its first set, Warm; the parameters take the stored name even when the set is gone.
TEST_F(SelectionTest, AModuleOpensAtItsLastSet)
{
    OpenDocument(1000, 500, 300);
    struct Case {
        const char* lastSet; // null: none stored
        const char* shown;
    };
    for (const Case& c : {Case {"Cool", "Cool"}, Case {"Gone", "Warm"}, Case {nullptr, "Warm"}}) {
        {
            wxMacConfig store("Dozerid", "Norvane");
            // Cleared each round so a value from an earlier case cannot leak in.
            store.DeleteGroup("/Modules");
            if (c.lastSet != nullptr)
                store.Write(wxString("/Modules/") + kPalette + "/Last Set", c.lastSet);
        }
        auto params = MakeParams();
        VireoDlg* dialog = OpenMainDialog(*params);
        Choose(dialog, kModule, kPalette);
        EXPECT_EQ(Selected(dialog, kSet), c.shown) << (c.lastSet ? c.lastSet : "none");
        EXPECT_EQ(params->setName, c.lastSet != nullptr ? c.lastSet : "") << "the remembered set is taken";
        // Cool holds one effect, Warm two.
        EXPECT_EQ(Find<wxChoice>(dialog, kEffect)->GetCount(), c.shown == std::string("Cool") ? 1u : 2u);
        dialog->Destroy();
    }
}

// The first effect describes the document in the ruler unit; other effects show their own message
// or none.
TEST_F(SelectionTest, TheMessageShowsTheDocumentInTheRulerUnits)
{
    OpenDocument(1000, 500, 300);
    SetRulerUnits("rulerCm");
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    const auto message = [&] {
        // Line breaks become spaces so the whole label compares as one line.
        wxString text = Find<wxStaticText>(dialog, kMessage)->GetLabelText();
        text.Replace("\n", " ");
        return text;
    };
    // 1000 x 500 pixels at 300 ppi: 240 x 120 points, 8.4666 x 4.2333 cm.
    EXPECT_EQ(message(), "Pixels: 1000 x 500 pixels Printed: 8.47 cm. x 4.23 cm. at 300.00 ppi");
    Choose(dialog, kEffect, "Strong");
    EXPECT_EQ(message(), "") << "no message";
    // Changing the set selects its first effect, whose message replaces the document description.
    Choose(dialog, kSet, "Resize Pixels");
    EXPECT_EQ(Selected(dialog, kEffect), "To Pixels");
    EXPECT_EQ(message(), "Sharpens for the size you give.");
}

// Capture hides the sizes, Resize Pixels shows width and height only, and Resize Document and
// Resize Both add the resolution. Lengths are read-only only for Resize Document under a pixel
// ruler.
TEST_F(SelectionTest, TheSizeFieldsFollowTheResizeType)
{
    OpenDocument(1000, 500, 300);
    struct Case {
        const char* set;
        const char* units;
        bool lengths, resolution, lengthsEditable;
    };
    const Case cases[] = {
        {"Capture", "rulerInches", false, false, true},
        {"Resize Pixels", "rulerInches", true, false, true},
        {"Resize Document", "rulerInches", true, true, true},
        {"Resize Document", "rulerPixels", true, true, false},
        {"Resize Both", "rulerPixels", true, true, true},
    };
    for (const Case& c : cases) {
        SetRulerUnits(c.units);
        auto params = MakeParams();
        VireoDlg* dialog = OpenMainDialog(*params);
        Choose(dialog, kSet, c.set);
        for (int id : {kWidth, kHeight}) {
            EXPECT_EQ(dialog->FindWindow(id)->IsShown(), c.lengths) << c.set << " " << c.units;
            EXPECT_EQ(dialog->FindWindow(id)->IsEnabled(), c.lengthsEditable) << c.set << " " << c.units;
        }
        EXPECT_EQ(dialog->FindWindow(kResolution)->IsShown(), c.resolution) << c.set;
        dialog->Destroy();
    }
}

TEST_F(SelectionTest, TheSizeFieldsShowTheDocumentInEveryRulerUnit)
{
    // 1000 x 500 pixels at 300 ppi: 240 x 120 points.
    OpenDocument(1000, 500, 300);
    struct Case {
        const char* units;
        const char* width;
        const char* height;
        const char* unit; // shown beside both
    };
    // Percent and unknown unit names show inches. 1000 pixels at 300 ppi are 3.33333 in, which
    // times 2.54 is 8.46667 cm; 240 points over 12 are 20 picas.
    const Case cases[] = {
        {"rulerPixels", "1000", "500", "px"}, {"rulerInches", "3.33333", "1.66667", "in"},
        {"rulerPercent", "3.33333", "1.66667", "in"}, {"rulerCm", "8.46667", "4.23333", "cm"},
        {"rulerMm", "84.6667", "42.3333", "mm"}, {"rulerPoints", "240", "120", "pt"},
        {"rulerPicas", "20", "10", "pc"},
        {"rulerFurlongs", "3.33333", "1.66667", "in"}, // a unit not known by name counts as inches
    };
    // The unit beside a field is a label whose text is the unit shown.
    const auto unitOf
        = [](wxWindow* dialog, int id) { return dialog->FindWindow(id)->GetLabel().ToStdString(); };
    for (const Case& c : cases) {
        SetRulerUnits(c.units);
        auto params = MakeParams();
        VireoDlg* dialog = OpenMainDialog(*params);
        Choose(dialog, kSet, "Resize Both");
        EXPECT_EQ(Text(dialog, kWidth), c.width) << c.units;
        EXPECT_EQ(Text(dialog, kHeight), c.height) << c.units;
        EXPECT_EQ(Text(dialog, kResolution), "300") << c.units;
        EXPECT_EQ(unitOf(dialog, kWidthUnit), c.unit);
        EXPECT_EQ(unitOf(dialog, kHeightUnit), c.unit);
        EXPECT_EQ(unitOf(dialog, kResolutionUnit), "ppi");
        // A new size in pixels shows pixels whatever the ruler says.
        Choose(dialog, kSet, "Resize Pixels");
        EXPECT_EQ(Text(dialog, kWidth), "1000") << c.units;
        EXPECT_EQ(Text(dialog, kHeight), "500") << c.units;
        EXPECT_EQ(unitOf(dialog, kWidthUnit), "px") << c.units;
        EXPECT_FALSE(dialog->FindWindow(kResolutionUnit)->IsShown()) << c.units;
        dialog->Destroy();
    }
}

// One typed value and its expected outcome; expected is compared only when none is false.
struct Typed {
    const char* set;
    const char* units;
    int field;
    const char* text;
    VireoResize expected; // widthPixels, heightPixels, width, height, resolution, resample
    bool none; // no resize step at all
    // What the other fields show afterwards (null: not looked at).
    const char* width;
    const char* height;
    const char* resolution;
};

// Null is expected only when none is set; otherwise every field must match, with doubles compared
// to within a few units in the last place.
void ExpectResize(const std::unique_ptr<VireoResize>& resize, const Typed& c)
{
    const std::string what = std::string(c.set) + " " + c.units + " " + c.text;
    if (c.none) {
        EXPECT_EQ(resize, nullptr) << what;
        return;
    }
    ASSERT_NE(resize, nullptr) << what;
    EXPECT_EQ(resize->widthPixels, c.expected.widthPixels) << what;
    EXPECT_EQ(resize->heightPixels, c.expected.heightPixels) << what;
    EXPECT_DOUBLE_EQ(resize->width, c.expected.width) << what;
    EXPECT_DOUBLE_EQ(resize->height, c.expected.height) << what;
    EXPECT_DOUBLE_EQ(resize->resolution, c.expected.resolution) << what;
    EXPECT_EQ(resize->resample, c.expected.resample) << what;
}

TEST_F(SelectionTest, TypedSizesMakeTheirResizeSteps)
{
    // 1000 x 500 pixels at 300 ppi: 240 x 120 points.
    OpenDocument(1000, 500, 300);
    // Expected lengths are in points: 10 cm is 72*10/2.54, about 283.46, and 50 mm is about
    // 141.73.
    const double cm10 = 72 * 10 / 2.54;
    const double mm50 = 72 * 50 / 25.4;
    // Values equal to the document's own (1000 pixels, 300 ppi, 20 picas) expect no step. The
    // other fields keep the aspect ratio, so a width of 1200 pixels shows a height of 600.
    const Typed cases[] = {
        // New pixels: 1200 wide is 288 points at 300 ppi.
        {"Resize Pixels", "rulerCm", kWidth, "1200", {1200, 0, 0, 0, 0, true}, false, nullptr, "600",
            nullptr},
        {"Resize Pixels", "rulerCm", kWidth, "1000", {}, true, nullptr, "500", nullptr},
        {"Resize Pixels", "rulerInches", kHeight, "250", {0, 250, 0, 0, 0, true}, false, "500", nullptr,
            nullptr},
        // New document size: half the resolution doubles the size; 8 in is 576 points at 125 ppi.
        {"Resize Document", "rulerInches", kResolution, "150", {0, 0, 0, 0, 150, false}, false, "6.66667",
            "3.33333", nullptr},
        {"Resize Document", "rulerPixels", kResolution, "150", {0, 0, 0, 0, 150, false}, false, "1000", "500",
            nullptr},
        {"Resize Document", "rulerInches", kWidth, "8", {0, 0, 576, 0, 0, false}, false, nullptr, "4", "125"},
        {"Resize Document", "rulerInches", kHeight, "4", {0, 0, 0, 288, 0, false}, false, "8", nullptr,
            "125"},
        {"Resize Document", "rulerInches", kResolution, "300", {}, true, "3.33333", "1.66667", nullptr},
        // New size and resolution, resampled unless the pixels stay.
        {"Resize Both", "rulerCm", kWidth, "10", {0, 0, cm10, 0, 300, true}, false, nullptr, "5", "300"},
        {"Resize Both", "rulerMm", kHeight, "50", {0, 0, 0, mm50, 300, true}, false, "100", nullptr, "300"},
        {"Resize Both", "rulerInches", kResolution, "200", {0, 0, 240, 0, 200, true}, false, "3.33333",
            "1.66667", nullptr},
        {"Resize Both", "rulerPicas", kWidth, "20", {}, true, nullptr, "10", "300"},
        {"Resize Both", "rulerPoints", kWidth, "480", {0, 0, 480, 0, 300, true}, false, nullptr, "240",
            "300"},
    };
    // Each case opens a fresh dialog under its ruler unit and types into one field. It then checks
    // that the text stays as typed, the resize step made, and every other field that has an
    // expectation.
    for (const Typed& c : cases) {
        SetRulerUnits(c.units);
        auto params = MakeParams();
        VireoDlg* dialog = OpenMainDialog(*params);
        Choose(dialog, kSet, c.set);
        Type(dialog, c.field, c.text);
        const std::string what = std::string(c.set) + " " + c.units + " " + c.text;
        EXPECT_EQ(Text(dialog, c.field), c.text) << "the typed field is left as typed: " << what;
        ExpectResize(dialog->GenerateResize(params->GetEffect(
                         kSharpener, c.set, Selected(dialog, kEffect).utf8_string().c_str())),
            c);
        // Null expectations are skipped; in every case the typed field's own entry is null.
        for (const auto& [id, shown] : {std::pair {kWidth, c.width}, std::pair {kHeight, c.height},
                 std::pair {kResolution, c.resolution}}) {
            if (shown != nullptr) {
                EXPECT_EQ(Text(dialog, id), shown) << id << ": " << what;
            }
        }
        dialog->Destroy();
    }
}

// Zero, negatives, text, empty input, trailing junk, inf, nan and out-of-range magnitudes give no
// resize step and leave the other fields unchanged.
TEST_F(SelectionTest, TypingWhatIsNotAPositiveSizeChangesNothing)
{
    OpenDocument(1000, 500, 300);
    SetRulerUnits("rulerInches");
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    Choose(dialog, kSet, "Resize Both");
    const ActionSet* effect = params->GetEffect(kSharpener, "Resize Both", "To Size and Resolution");
    const std::map<int, wxString> shown = {{kWidth, "3.33333"}, {kHeight, "1.66667"}, {kResolution, "300"}};
    for (const auto& [field, before] : shown) {
        for (const char* text : {"0", "-5", "abc", "", "12abc", "inf", "nan", "1e300", "1e-300"}) {
            Type(dialog, field, text);
            EXPECT_EQ(dialog->GenerateResize(effect), nullptr) << field << " " << text;
            for (const auto& [other, value] : shown) {
                if (other != field) {
                    EXPECT_EQ(Text(dialog, other), value) << field << " " << text;
                }
            }
        }
        // ChangeValue sends no text event, so restoring the field changes nothing else before the
        // next field is tried.
        Find<wxTextCtrl>(dialog, field)->ChangeValue(before);
    }
}

TEST_F(SelectionTest, OnlyNumbersCanBeTypedIntoTheSizeFields)
{
    OpenDocument(1000, 500, 300);
    SetRulerUnits("rulerInches");
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    Choose(dialog, kSet, "Resize Both");
    for (const int field : {kWidth, kHeight, kResolution}) {
        auto* text = Find<wxTextCtrl>(dialog, field);
        text->ChangeValue("");
        TypeKeys(text, "a1b2,x.5 c-");
        EXPECT_EQ(text->GetValue(), "12.5") << field;
    }
}

// What the user leaves in a size field, and what OK and Add then say.
struct LeftInField {
    int field;
    const char* text;
    const char* message;
};

TEST_F(SelectionTest, OkAndAddRefuseASizeFieldThatHoldsNoSize)
{
    // 1000 x 500 pixels at 300 ppi, in inches: 3.33333 x 1.66667.
    OpenDocument(1000, 500, 300);
    SetRulerUnits("rulerInches");
    const LeftInField cases[] = {
        // Pasted or dropped text is not filtered as typing is.
        {kWidth, "abc", "The width \"abc\" is not a size: type a number above 0."},
        {kWidth, "", "The width \"\" is not a size: type a number above 0."},
        {kHeight, "0", "The height \"0\" is not a size: type a number above 0."},
        {kResolution, "1e400", "The resolution \"1e400\" is not a size: type a number above 0."},
        // 200 inches at 300 ppi are 60000 pixels.
        {kWidth, "200", "The width 200 cannot be made: a width of 60000 pixels is outside 1 to 30000."},
        {kResolution, "40000",
            "The resolution 40000 cannot be made: a resolution of 40000 ppi is outside 1 to 30000."},
    };
    // Each case runs against both OK and Add. It expects a single message with the exact text, the
    // dialog still open, no batch entry or grid row, and the focus back on the field.
    for (const LeftInField& c : cases) {
        for (const int button : {wxID_OK, wxID_ADD}) {
            const std::string what = std::string(c.text) + (button == wxID_OK ? " OK" : " Add");
            auto params = MakeParams();
            // Add works with the batch options shown.
            params->showBatch = button == wxID_ADD;
            VireoDlg* dialog = OpenMainDialog(*params);
            Choose(dialog, kSet, "Resize Both");
            Type(dialog, c.field, c.text);
            // Queues the answer to the message box the click is expected to raise.
            modal->Answer(wxID_OK);
            Click(dialog, button);
            ASSERT_EQ(modal->messages.size(), 1u) << what;
            EXPECT_EQ(modal->messages[0], c.message) << what;
            modal->messages.clear();
            EXPECT_TRUE(dialog->IsShown()) << what;
            EXPECT_EQ(params->batch.Count(), 0) << what;
            EXPECT_EQ(Find<wxGrid>(dialog, kBatchGrid)->GetNumberRows(), 0) << what;
            EXPECT_EQ(wxWindow::FindFocus(), dialog->FindWindow(c.field)) << what << ": the field to mend";

            // Mended, the size is taken.
            Type(dialog, c.field, c.field == kResolution ? "150" : "2");
            Click(dialog, button);
            EXPECT_TRUE(modal->messages.empty()) << what;
            // OK records the step in the parameters, while Add is seen as a grid row.
            if (button == wxID_OK) {
                EXPECT_EQ(params->batch.Count(), 1) << what;
            } else {
                EXPECT_EQ(Find<wxGrid>(dialog, kBatchGrid)->GetNumberRows(), 1) << what;
            }
            dialog->Destroy();
            // Lets the destroyed dialog go before the next round opens another.
            Flush();
        }
    }
}

// Changing the resize type converts the size last typed rather than going back to the document's
// size.
TEST_F(SelectionTest, ANewResizeTypeStartsFromTheSizeAskedFor)
{
    OpenDocument(1000, 500, 300);
    SetRulerUnits("rulerInches");
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    Choose(dialog, kSet, "Resize Both");
    Type(dialog, kWidth, "8"); // 576 points
    Choose(dialog, kSet, "Resize Document");
    // The document size keeps the pixels: 1000 pixels over 8 inches.
    EXPECT_EQ(Text(dialog, kResolution), "125");
    EXPECT_EQ(Text(dialog, kWidth), "8");
    Choose(dialog, kSet, "Resize Pixels");
    EXPECT_EQ(Text(dialog, kWidth), "2400") << "8 inches at the document's 300 ppi";
}

} // namespace
