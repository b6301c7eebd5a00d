// Mk, Dlt, setd and move on layers, the background, alpha channels and layer masks.
#include "StructureTest.h"

namespace platform {
namespace {

// A 2 x 1 gray document: a background of 100 and a layer "Top" of 200 at 50 % opacity.
Document TwoLayers()
{
    Document document = EmptyDocument(2, 1, ColorMode::Grayscale);
    document.content.layers.push_back(MakeLayer("Background", FilledPixels(2, 1, 1, 100), true));
    // A two-channel layer: level 200 with alpha 255 at both pixels.
    Layer top = MakeLayer("Top", LevelPixels(2, 1, 2, {200, 255, 200, 255}));
    top.opacity = 50;
    document.content.layers.push_back(top);
    // targetLayer counts layers from 0 at the bottom, so 1 is "Top".
    document.content.targetLayer = 1;
    return document;
}

// Builds Mk parameters for a layer. A Usng object is added only when settings are given, so the
// default call carries the class reference alone.
ActionDescriptor NewLayer(std::vector<std::pair<uint32_t, ActionValue>> settings = {})
{
    ActionDescriptor parameters = On({ClassElement(C("Lyr "))});
    if (!settings.empty()) {
        ActionDescriptor layer;
        for (auto& [key, value] : settings)
            layer.Put(key, value);
        parameters.Put(C("Usng"), ObjectValue {C("Lyr "), layer});
    }
    return parameters;
}

// Layer names from the bottom of the stack to the top.
std::vector<std::string> Names(const Document& document)
{
    std::vector<std::string> names;
    for (const Layer& layer : document.content.layers)
        names.push_back(layer.name);
    return names;
}

class LayerCommandsTest : public StructureTest { };

TEST_F(LayerCommandsTest, NewLayersAreTransparentAndGoAboveOrBelowTheTarget)
{
    Document& document = Add(TwoLayers());
    ASSERT_EQ(Play("Mk  ", NewLayer()), piNoErr) << lastMessage;
    EXPECT_EQ(Names(document), (std::vector<std::string> {"Background", "Top", "Layer 1"}));
    // The new layer is placed just above the old target ("Top" at index 1) and becomes the target.
    EXPECT_EQ(document.content.targetLayer, 2);
    const Layer& made = document.content.layers[2];
    EXPECT_EQ(made.pixels->channels, 2);
    // Channel 1 is the new layer's alpha, which is 0.
    EXPECT_EQ(LevelAt(made.pixels, 1, 0, 1), 0) << "transparent";
    EXPECT_EQ(document.history.back().name, "New Layer");

    // The "below" flag puts the layer under the current target, "Layer 1" at index 2. The new
    // layer takes index 2 and becomes the target. The opacity, name and blend mode given in Usng
    // are applied.
    ActionDescriptor named = NewLayer({{C("Nm  "), std::string("~tmp")},
        {C("Opct"), UnitFloat {C("#Prc"), 0}}, {C("Md  "), Enumerated {C("BlnM"), C("Mltp")}}});
    named.Put(StringIDToTypeID("below"), true);
    ASSERT_EQ(Play("Mk  ", named), piNoErr) << lastMessage;
    EXPECT_EQ(Names(document), (std::vector<std::string> {"Background", "Top", "~tmp", "Layer 1"}));
    EXPECT_EQ(document.content.targetLayer, 2);
    EXPECT_EQ(document.content.layers[2].opacity, 0.0);
    EXPECT_EQ(document.content.layers[2].blendMode, C("Mltp"));
    EXPECT_NE(document.content.layers[2].id, document.content.layers[3].id);
    // The starting entry plus two New Layer steps.
    EXPECT_EQ(document.history.size(), 3u);
}

TEST_F(LayerCommandsTest, ATemporaryBackgroundComesAndGoesWithoutChangingTheLayers)
{
    // A layer of 0 at 20 % transparency shows as 0.2 * 0 + 0.8 * 255 = 204 over white.
    Document document = EmptyDocument(1, 1, ColorMode::Grayscale);
    document.content.layers.push_back(MakeLayer("Layer 0", LevelPixels(1, 1, 2, {0, 51})));
    Document& added = Add(document);
    // A copy of the content, kept to compare after the temporary background is removed.
    const DocumentContent before = added.content;

    // With no background, reference index 1 names the bottom layer, "Layer 0".
    ASSERT_EQ(Play("slct", On({IndexElement(C("Lyr "), 1)})), piNoErr) << lastMessage;
    ActionDescriptor below = NewLayer();
    below.Put(StringIDToTypeID("below"), true);
    // The empty new layer goes under "Layer 0" and becomes the target.
    ASSERT_EQ(Play("Mk  ", below), piNoErr) << lastMessage;
    ActionDescriptor background = On({ClassElement(C("BckL"))});
    background.Put(C("Usng"), ActionReference {{IndexElement(C("Lyr "), 1)}});
    // Reference index 1 now names the empty bottom layer. That layer turns into the background,
    // and "Layer 0" is left untouched.
    ASSERT_EQ(Play("Mk  ", background), piNoErr) << lastMessage;
    ASSERT_EQ(Names(added), (std::vector<std::string> {"Background", "Layer 0"}));
    EXPECT_TRUE(added.content.layers[0].background);
    EXPECT_EQ(added.content.layers[0].pixels->channels, 1);
    EXPECT_EQ(LevelAt(added.content.layers[0].pixels, 0, 0, 0), 255) << "an empty layer becomes white";
    EXPECT_EQ(added.history.back().name, "Background From Layer");

    // Index 0 names the background. Deleting it must give back exactly the content from before.
    ASSERT_EQ(Play("Dlt ", On({IndexElement(C("Lyr "), 0)})), piNoErr) << lastMessage;
    ASSERT_EQ(added.content.layers.size(), 1u);
    EXPECT_TRUE(SameContent(before, added.content));
}

TEST_F(LayerCommandsTest, ALayerBecomesTheBackgroundOverWhite)
{
    Document document = EmptyDocument(1, 1, ColorMode::Grayscale);
    document.content.layers.push_back(MakeLayer("Layer 0", LevelPixels(1, 1, 2, {0, 51})));
    document.content.layers.push_back(MakeLayer("Layer 1", LevelPixels(1, 1, 2, {9, 255})));
    Document& added = Add(document);
    ActionDescriptor background = On({ClassElement(C("BckL"))});
    background.Put(C("Usng"), ActionReference {{IndexElement(C("Lyr "), 1)}});
    ASSERT_EQ(Play("Mk  ", background), piNoErr) << lastMessage;
    EXPECT_EQ(LevelAt(added.content.layers[0].pixels, 0, 0, 0), 204);
    // A second background is refused while one exists.
    EXPECT_EQ(Play("Mk  ", background), piParamErr) << "there is a background already";
}

TEST_F(LayerCommandsTest, DeletingLayersByEveryReference)
{
    Document document = EmptyDocument(1, 1, ColorMode::Grayscale);
    for (const char* name : {"A", "B", "C", "D"})
        document.content.layers.push_back(MakeLayer(name, FilledPixels(1, 1, 2, 255)));
    // The target is D, the top layer.
    document.content.targetLayer = 3;
    Document& added = Add(document);
    ASSERT_EQ(Play("Dlt ", On({NameElement(C("Lyr "), "B")})), piNoErr) << lastMessage;
    EXPECT_EQ(Names(added), (std::vector<std::string> {"A", "C", "D"}));
    // Removing B shifts D down from index 3 to 2, and the target index follows it.
    EXPECT_EQ(added.content.targetLayer, 2) << "the target stays on D";
    ASSERT_EQ(Play("Dlt ", On({Ordinal(C("Lyr "), C("Trgt"))})), piNoErr) << lastMessage;
    EXPECT_EQ(Names(added), (std::vector<std::string> {"A", "C"}));
    // The target was D at index 2. After D is deleted, the target becomes C just below it.
    EXPECT_EQ(added.content.targetLayer, 1) << "the layer below the deleted target";
    // Without a background, reference index 1 is A, the bottom layer, which leaves only C.
    ASSERT_EQ(Play("Dlt ", On({IndexElement(C("Lyr "), 1)})), piNoErr) << lastMessage;
    EXPECT_EQ(Names(added), (std::vector<std::string> {"C"}));
    EXPECT_EQ(added.history.back().name, "Delete Layer");

    // Deleting the only remaining layer is refused. An unknown name gives a different error, and
    // neither call removes a layer.
    EXPECT_EQ(Play("Dlt ", On({NameElement(C("Lyr "), "C")})), piParamErr) << "the last layer stays";
    EXPECT_EQ(Play("Dlt ", On({NameElement(C("Lyr "), "~tmp")})), piNoSuchObjectErr);
    EXPECT_EQ(added.content.layers.size(), 1u);
}

TEST_F(LayerCommandsTest, DuplicatingALayerPutsTheCopyAboveIt)
{
    Document& document = Add(TwoLayers());
    ASSERT_EQ(Play("Dplc", On({NameElement(C("Lyr "), "Background")})), piNoErr) << lastMessage;
    EXPECT_EQ(Names(document), (std::vector<std::string> {"Background", "Background copy", "Top"}));
    const Layer& copy = document.content.layers[1];
    EXPECT_FALSE(copy.background);
    EXPECT_EQ(LevelAt(copy.pixels, 0, 0, 0), 100);
    // The copy is not a background and gains an alpha channel set to 255.
    EXPECT_EQ(LevelAt(copy.pixels, 0, 0, 1), 255) << "a copy of the background is opaque";
    EXPECT_EQ(document.content.targetLayer, 1);

    // The front ordinal names the top layer, "Top" at index 2. Its copy goes above it at index 3
    // with the given name.
    ActionDescriptor named = On({Ordinal(C("Lyr "), C("Frnt"))});
    named.Put(C("Nm  "), std::string("Top again"));
    ASSERT_EQ(Play("Dplc", named), piNoErr) << lastMessage;
    EXPECT_EQ(document.content.layers[3].name, "Top again");
    EXPECT_EQ(document.content.layers[3].opacity, 50.0);
    // The copy keeps the source's opacity, and its Pixels compare equal to the source's.
    EXPECT_EQ(document.content.layers[3].pixels, document.content.layers[2].pixels) << "pixels are shared";
}

// Builds setd parameters: the layer reference plus a "T   " object that holds only the given
// settings.
ActionDescriptor SetLayer(
    const ReferenceElement& layer, std::vector<std::pair<uint32_t, ActionValue>> settings)
{
    ActionDescriptor object;
    for (auto& [key, value] : settings)
        object.Put(key, value);
    ActionDescriptor parameters = On({layer});
    parameters.Put(C("T   "), ObjectValue {C("Lyr "), object});
    return parameters;
}

TEST_F(LayerCommandsTest, SettingLayerPropertiesChangesOnlyTheGivenOnes)
{
    Document& document = Add(TwoLayers());
    ASSERT_EQ(
        Play("setd", SetLayer(Ordinal(C("Lyr "), C("Trgt")), {{C("Nm  "), std::string("Effect")}})), piNoErr)
        << lastMessage;
    const Layer& layer = document.content.layers[1];
    EXPECT_EQ(layer.name, "Effect");
    // Renaming leaves the opacity set in TwoLayers untouched.
    EXPECT_EQ(layer.opacity, 50.0);
    ASSERT_EQ(Play("setd",
                  SetLayer(NameElement(C("Lyr "), "Effect"),
                      {{C("Opct"), UnitFloat {C("#Prc"), 80}}, {C("Md  "), Enumerated {C("BlnM"), C("Scrn")}},
                          {C("Vsbl"), false}})),
        piNoErr)
        << lastMessage;
    EXPECT_EQ(document.content.layers[1].opacity, 80.0);
    EXPECT_EQ(document.content.layers[1].blendMode, C("Scrn"));
    EXPECT_FALSE(document.content.layers[1].visible);
    // Two successful setd calls on top of the starting entry.
    EXPECT_EQ(document.history.size(), 3u);
    EXPECT_EQ(document.history.back().name, "Layer Properties");

    // Index 0 is the background, which cannot go below full opacity.
    EXPECT_EQ(Play("setd", SetLayer(IndexElement(C("Lyr "), 0), {{C("Opct"), UnitFloat {C("#Prc"), 50}}})),
        piParamErr)
        << "the background keeps full opacity";
    // An opacity of 101 is outside 0..100.
    EXPECT_EQ(Play("setd", SetLayer(IndexElement(C("Lyr "), 1), {{C("Opct"), UnitFloat {C("#Prc"), 101}}})),
        piParamErr);
    EXPECT_EQ(
        Play("setd", SetLayer(IndexElement(C("Lyr "), 1), {{C("Md  "), Enumerated {C("BlnM"), C("Zzzz")}}})),
        piParamErr);
    // None of the three refusals adds a history step.
    EXPECT_EQ(document.history.size(), 3u);
}

TEST_F(LayerCommandsTest, MovingALayerToEachKindOfPlace)
{
    struct Case {
        ReferenceElement to;
        std::vector<std::string> order;
    };
    // The background with A, B, C, D above it; B (index 2) moves.
    const Case cases[] = {
        {Ordinal(C("Lyr "), C("Frnt")), {"Background", "A", "C", "D", "B"}},
        {Ordinal(C("Lyr "), C("Bckd")), {"Background", "B", "A", "C", "D"}},
        {Ordinal(C("Lyr "), C("Nxt ")), {"Background", "A", "C", "B", "D"}},
        {Ordinal(C("Lyr "), C("Prvs")), {"Background", "B", "A", "C", "D"}},
        {IndexElement(C("Lyr "), 4), {"Background", "A", "C", "D", "B"}},
        {IndexElement(C("Lyr "), 2), {"Background", "A", "B", "C", "D"}},
    };
    // A fresh five-layer document for each case, with B as the target.
    for (const Case& step : cases) {
        Document document = EmptyDocument(1, 1, ColorMode::Grayscale);
        document.content.layers.push_back(MakeLayer("Background", FilledPixels(1, 1, 1, 0), true));
        for (const char* name : {"A", "B", "C", "D"})
            document.content.layers.push_back(MakeLayer(name, FilledPixels(1, 1, 2, 255)));
        document.content.targetLayer = 2;
        Document& added = Add(document);
        ActionDescriptor move = On({Ordinal(C("Lyr "), C("Trgt"))});
        move.Put(C("T   "), ActionReference {{step.to}});
        ASSERT_EQ(Play("move", move), piNoErr) << lastMessage;
        EXPECT_EQ(Names(added), step.order) << IdentifierText(step.to.form);
        EXPECT_EQ(added.content.layers[added.content.targetLayer].name, "B")
            << "the target moves with its layer";
        EXPECT_EQ(added.history.back().name, "Layer Order");
    }
}

TEST_F(LayerCommandsTest, TheBackgroundNeitherMovesNorIsPassed)
{
    Document& document = Add(TwoLayers());
    ActionDescriptor move = On({IndexElement(C("Lyr "), 0)});
    move.Put(C("T   "), ActionReference {{Ordinal(C("Lyr "), C("Frnt"))}});
    // The background itself cannot be moved.
    EXPECT_EQ(Play("move", move), piParamErr);
    ActionDescriptor under = On({IndexElement(C("Lyr "), 1)});
    under.Put(C("T   "), ActionReference {{IndexElement(C("Lyr "), 0)}});
    // No layer can go to index 0, below the background.
    EXPECT_EQ(Play("move", under), piParamErr);
    // Neither refused move is recorded.
    EXPECT_EQ(document.history.size(), 1u);
}

// Builds Mk parameters for a new channel. It carries a colour indicator, an RGB colour of 255, 0,
// 0 and an opacity given as an int32.
ActionDescriptor NewChannel()
{
    ActionDescriptor red;
    red.Put(C("Rd  "), 255.0);
    red.Put(C("Grn "), 0.0);
    red.Put(C("Bl  "), 0.0);
    ActionDescriptor channel;
    channel.Put(C("ClrI"), Enumerated {C("MskI"), C("MskA")});
    channel.Put(C("Clr "), ObjectValue {C("RGBC"), red});
    channel.Put(C("Opct"), int32_t {50});
    ActionDescriptor parameters;
    parameters.Put(C("Nw  "), ObjectValue {C("Chnl"), channel});
    return parameters;
}

TEST_F(LayerCommandsTest, AnAlphaChannelIsMadeBlackAndDeletedAsTheTarget)
{
    Document& document = Add(TwoLayers());
    ASSERT_EQ(Play("Mk  ", NewChannel()), piNoErr) << lastMessage;
    ASSERT_EQ(document.content.channels.size(), 1u);
    EXPECT_EQ(document.content.channels[0].name, "Alpha 1");
    // The new alpha channel is filled with 0 and becomes the target channel.
    EXPECT_EQ(LevelAt(document.content.channels[0].pixels, 1, 0, 0), 0);
    EXPECT_EQ(document.content.targetChannel, 0);
    EXPECT_EQ(document.history.back().name, "New Channel");

    ASSERT_EQ(Play("Dlt ", On({Ordinal(C("Chnl"), C("Trgt"))})), piNoErr) << lastMessage;
    EXPECT_TRUE(document.content.channels.empty());
    // After deletion no channel is targeted, shown as -1.
    EXPECT_EQ(document.content.targetChannel, -1);
    // With no target and no channel left, both the ordinal reference and the name reference fail
    // to resolve.
    EXPECT_EQ(Play("Dlt ", On({Ordinal(C("Chnl"), C("Trgt"))})), piNoSuchObjectErr)
        << "no channel is targeted";
    EXPECT_EQ(Play("Dlt ", On({NameElement(C("Chnl"), "Alpha 1")})), piNoSuchObjectErr);
}

// Builds Mk parameters for a mask at the mask channel reference. The Usng enumeration chooses how
// the mask is filled.
ActionDescriptor NewMask(uint32_t how)
{
    ActionDescriptor parameters;
    parameters.Put(C("Nw  "), ClassValue {C("Chnl")});
    parameters.Put(C("At  "), ActionReference {{EnumeratedElement(C("Chnl"), C("Chnl"), C("Msk "))}});
    parameters.Put(C("Usng"), Enumerated {C("UsrM"), how});
    return parameters;
}

TEST_F(LayerCommandsTest, LayerMasksStartFromAllTheSelectionOrNothing)
{
    struct Case {
        uint32_t how;
        bool withSelection;
        int left;
        int right; // mask levels of the two pixels
    };
    // RvlA fills the mask with 255 and HdAl with 0. RvlS copies the selection {255, 51}, and HdSl
    // inverts it to 255 - 255 = 0 and 255 - 51 = 204. Without a selection, everything counts as
    // selected.
    const Case cases[] = {
        {C("RvlA"), false, 255, 255},
        {C("HdAl"), false, 0, 0},
        {C("RvlS"), true, 255, 51},
        {C("HdSl"), true, 0, 204},
        {C("RvlS"), false, 255, 255}, // no selection: all is selected
        {C("HdSl"), false, 0, 0},
    };
    for (const Case& step : cases) {
        // Each case starts from a fresh TwoLayers, so the mask goes on the target "Top".
        Document document = TwoLayers();
        if (step.withSelection)
            document.content.selection = LevelPixels(2, 1, 1, {255, 51});
        Document& added = Add(document);
        const std::string how = IdentifierText(step.how);
        ASSERT_EQ(Play("Mk  ", NewMask(step.how)), piNoErr) << how << ": " << lastMessage;
        const Pixels& mask = added.content.layers[1].mask;
        ASSERT_TRUE(mask) << how;
        EXPECT_EQ(LevelAt(mask, 0, 0, 0), step.left) << how;
        EXPECT_EQ(LevelAt(mask, 1, 0, 0), step.right) << how;
        EXPECT_EQ(added.history.back().name, "Add Layer Mask");
        // A layer that already has a mask refuses another.
        EXPECT_EQ(Play("Mk  ", NewMask(C("RvlA"))), piParamErr) << "a second mask";
    }
    Add(TwoLayers());
    // Index 0 selects the background, which cannot take a mask.
    ASSERT_EQ(Play("slct", On({IndexElement(C("Lyr "), 0)})), piNoErr);
    EXPECT_EQ(Play("Mk  ", NewMask(C("RvlA"))), piParamErr) << "the background takes no mask";
}

} // namespace
} // namespace platform
