// The selection (setd fsel) and the clipboard (CpyM, past, Prge).
#include "StructureTest.h"

namespace platform {
namespace {

// The reference names the selection property of the channel class under "null"; to, what to
// select, goes under "T   ".
ActionDescriptor SelectTo(ActionValue to)
{
    ActionDescriptor parameters = On({PropertyElement(C("Chnl"), C("fsel"))});
    parameters.Put(C("T   "), std::move(to));
    return parameters;
}

// A 4 x 3 RGB document whose pixel (x, y) is (10 x, 10 y, 50) on a background.
Document Grid()
{
    std::vector<int> samples;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x)
            samples.insert(samples.end(), {10 * x, 10 * y, 50});
    }
    // Samples run row by row with the three channels interleaved, so pixel (3, 2) is (30, 20, 50).
    Document document = EmptyDocument(4, 3, ColorMode::RGB);
    document.content.layers.push_back(MakeLayer("Background", LevelPixels(4, 3, 3, samples), true));
    return document;
}

class SelectionClipboardTest : public StructureTest { };

TEST_F(SelectionClipboardTest, SelectAllAndDeselect)
{
    Document& document = Add(Grid());
    // Select All fills the selection to 255 down to the last pixel (3, 2); Deselect then removes
    // the selection raster rather than zeroing it.
    ASSERT_EQ(Play("setd", SelectTo(Enumerated {C("Ordn"), C("Al  ")})), piNoErr) << lastMessage;
    ASSERT_TRUE(document.content.selection);
    EXPECT_EQ(LevelAt(document.content.selection, 3, 2, 0), 255);
    EXPECT_EQ(document.history.back().name, "Select All");
    ASSERT_EQ(Play("setd", SelectTo(Enumerated {C("Ordn"), C("None")})), piNoErr) << lastMessage;
    EXPECT_FALSE(document.content.selection);
    EXPECT_EQ(document.history.back().name, "Deselect");
}

TEST_F(SelectionClipboardTest, TheCompositeLoadsAsASoftSelectionByItsLuma)
{
    Document document = EmptyDocument(3, 1, ColorMode::RGB);
    // Opaque red, opaque blue and black at alpha 51, which is 20 %; there is no background layer
    // under them.
    document.content.layers.push_back(
        MakeLayer("Layer 0", LevelPixels(3, 1, 4, {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 51})));
    Document& added = Add(document);
    ASSERT_EQ(Play("setd", SelectTo(ActionReference {{EnumeratedElement(C("Chnl"), C("Chnl"), C("RGB "))}})),
        piNoErr)
        << lastMessage;
    // 0.299 * 255 = 76.2; 0.114 * 255 = 29.1; black at 20 % over white: 204.
    const std::vector<int> expected = {76, 29, 204};
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(LevelAt(added.content.selection, x, 0, 0), expected[x]) << x;
    EXPECT_EQ(added.history.back().name, "Load Selection");
}

TEST_F(SelectionClipboardTest, AnAlphaChannelLoadsByName)
{
    Document document = Grid();
    // Every sample of the channel is 77, so loading it gives a soft selection equal to the
    // channel.
    document.content.channels.push_back({"Edges", LevelPixels(4, 3, 1, std::vector<int>(12, 77))});
    Document& added = Add(document);
    ASSERT_EQ(Play("setd", SelectTo(ActionReference {{NameElement(C("Chnl"), "Edges")}})), piNoErr)
        << lastMessage;
    EXPECT_EQ(added.content.selection, added.content.channels[0].pixels);
    // A name no channel has is an error, not an empty selection.
    EXPECT_EQ(Play("setd", SelectTo(ActionReference {{NameElement(C("Chnl"), "Nope")}})), piNoSuchObjectErr);
}

TEST_F(SelectionClipboardTest, CopyMergedTakesTheSelectedBoundsWithSoftEdgesTransparent)
{
    Document document = Grid();
    Layer top = MakeLayer("Top", LevelPixels(4, 3, 4, std::vector<int>(48, 0)));
    document.content.layers.push_back(top); // fully transparent: the composite is the background
    // Only (1, 1) and (2, 1) are selected, so the copy's bounds are 2 x 1 starting at (1, 1).
    std::vector<int> selection(12, 0);
    selection[1 * 4 + 1] = 255; // (1, 1)
    selection[1 * 4 + 2] = 102; // (2, 1): 40 %
    document.content.selection = LevelPixels(4, 3, 1, selection);
    Document& added = Add(document);
    ASSERT_EQ(Play("CpyM", ActionDescriptor {}), piNoErr) << lastMessage;
    ASSERT_TRUE(host.application.clipboard);
    const DocumentContent& clip = host.application.clipboard->content;
    ASSERT_EQ(clip.width, 2);
    ASSERT_EQ(clip.height, 1);
    const Pixels& pixels = clip.layers[0].pixels;
    // Clip pixel (0, 0) is grid (1, 1) = (10, 10, 50), fully selected, hence opaque.
    EXPECT_EQ(LevelAt(pixels, 0, 0, 0), 10);
    EXPECT_EQ(LevelAt(pixels, 0, 0, 1), 10);
    EXPECT_EQ(LevelAt(pixels, 0, 0, 3), 255);
    // Clip pixel (1, 0) is grid (2, 1) with red 20, and its selection level 102 becomes its alpha.
    EXPECT_EQ(LevelAt(pixels, 1, 0, 0), 20);
    EXPECT_EQ(LevelAt(pixels, 1, 0, 3), 102);
    // The clipboard belongs to the application, so the document keeps its one history state.
    EXPECT_EQ(added.history.size(), 1u) << "copying changes no document";
}

TEST_F(SelectionClipboardTest, PasteCentresTheClipboardInANewLayerAboveTheTarget)
{
    Add(Grid());
    ASSERT_EQ(Play("setd", SelectTo(Enumerated {C("Ordn"), C("Al  ")})), piNoErr);
    ASSERT_EQ(Play("CpyM", ActionDescriptor {}), piNoErr);

    // Pasted into a 6 x 5 gray document: 4 x 3 centred at (1, 1); gray is the luma.
    Document target = EmptyDocument(6, 5, ColorMode::Grayscale);
    // Background has one gray channel and Above gray plus alpha; the paste lands between them
    // because Background is made the target.
    target.content.layers.push_back(MakeLayer("Background", FilledPixels(6, 5, 1, 0), true));
    target.content.layers.push_back(MakeLayer("Above", FilledPixels(6, 5, 2, 0)));
    Document& document = Add(target);
    ASSERT_EQ(Play("slct", On({PropertyElement(C("Lyr "), C("Bckg"))})), piNoErr) << lastMessage;
    ActionDescriptor paste;
    // Anti-aliasing is set to none here; the second paste below leaves the parameter out.
    paste.Put(C("AntA"), Enumerated {C("Annt"), C("Anno")});
    ASSERT_EQ(Play("past", paste), piNoErr) << lastMessage;
    ASSERT_EQ(document.content.layers.size(), 3u);
    EXPECT_EQ(document.content.layers[1].name, "Layer 1");
    EXPECT_EQ(document.content.targetLayer, 1);
    const Pixels pasted = document.content.layers[1].pixels;
    // Channel 1 is the new layer's alpha: 0 outside the 4 x 3 placement at (1, 1), 255 inside.
    EXPECT_EQ(LevelAt(pasted, 0, 0, 1), 0) << "outside the pasted pixels";
    EXPECT_EQ(LevelAt(pasted, 1, 1, 1), 255);
    // Grid pixel (3, 2) = (30, 20, 50): 0.299 * 30 + 0.587 * 20 + 0.114 * 50 = 26.41.
    EXPECT_EQ(LevelAt(pasted, 4, 3, 0), 26);
    // (5, 4) is one past the placement's last column and row, which end at (4, 3).
    EXPECT_EQ(LevelAt(pasted, 5, 4, 1), 0);
    EXPECT_EQ(document.history.back().name, "Paste");

    // Within a selection, the pasted pixels centre on its bounds: columns 4..5, rows 0..1.
    std::vector<int> selection(30, 0);
    // Indices 4, 5, 10 and 11 are columns 4 and 5 of rows 0 and 1 in a width of 6.
    for (int i : {4, 5, 10, 11})
        selection[i] = 255;
    document.content.selection = LevelPixels(6, 5, 1, selection);
    ASSERT_EQ(Play("past", ActionDescriptor {}), piNoErr) << lastMessage;
    const Pixels placed = document.content.layers[2].pixels;
    // Left 4 + (2 - 4) / 2 = 3, top 0 + (2 - 3) / 2 rounded down = -1: clip pixel (0, 1) lands at (3, 0).
    EXPECT_EQ(LevelAt(placed, 3, 0, 0), LevelAt(pasted, 1, 2, 0));
    // Column 2 is left of the placement, which starts at column 3.
    EXPECT_EQ(LevelAt(placed, 2, 0, 1), 0);
    // The new layer goes above the target, which the first paste made Layer 1.
    EXPECT_EQ(document.content.layers[2].name, "Layer 2");
}

TEST_F(SelectionClipboardTest, PurgingEmptiesTheClipboardAndPastingThenFails)
{
    Document& document = Add(Grid());
    // There is no selection here, yet copying succeeds and fills the clipboard.
    ASSERT_EQ(Play("CpyM", ActionDescriptor {}), piNoErr) << lastMessage;
    ASSERT_TRUE(host.application.clipboard);
    ActionDescriptor purge;
    purge.Put(C("null"), Enumerated {C("PrgI"), C("Clpb")});
    ASSERT_EQ(Play("Prge", purge), piNoErr) << lastMessage;
    EXPECT_FALSE(host.application.clipboard);
    // With the clipboard purged, paste finds nothing, says so, and adds no layer.
    EXPECT_EQ(Play("past", ActionDescriptor {}), piNoSuchObjectErr);
    EXPECT_NE(lastMessage.find("clipboard"), std::string::npos);
    EXPECT_EQ(document.content.layers.size(), 1u);
}

TEST_F(SelectionClipboardTest, AnEmptySelectionCopiesNothing)
{
    Document document = Grid();
    // A selection whose every sample is 0 selects nothing, so there are no bounds to copy and the
    // clipboard stays unset.
    document.content.selection = FilledPixels(4, 3, 1, 0);
    Add(document);
    EXPECT_EQ(Play("CpyM", ActionDescriptor {}), piParamErr);
    EXPECT_FALSE(host.application.clipboard);
}

} // namespace
} // namespace platform
