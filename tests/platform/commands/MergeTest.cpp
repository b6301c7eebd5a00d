// FltI, MrgV and Mrg2 on small stacks whose composites are worked out by hand.
#include "StructureTest.h"

namespace platform {
namespace {

// A 1 x 1 gray layer of the value, opaque unless alpha is given.
Layer Gray(const std::string& name, int value, int alpha = 255)
{
    // Two channels, gray then alpha, so a partly covered layer can be built from the alpha
    // argument.
    return MakeLayer(name, LevelPixels(1, 1, 2, {value, alpha}));
}

// A 1 x 1 gray document with the layers, bottom first.
Document Stack(std::vector<Layer> layers)
{
    Document document = EmptyDocument(1, 1, ColorMode::Grayscale);
    document.content.layers = std::move(layers);
    // The top layer is made the target, which is the layer Mrg2 merges down unless a test moves
    // the target.
    document.content.targetLayer = static_cast<int>(document.content.layers.size()) - 1;
    return document;
}

Layer Background(int value)
{
    // A background has one channel and no alpha, so it is always opaque.
    return MakeLayer("Background", FilledPixels(1, 1, 1, value), true);
}

Layer WithOpacity(Layer layer, double opacity)
{
    layer.opacity = opacity;
    return layer;
}

Layer Hidden(Layer layer)
{
    layer.visible = false;
    return layer;
}

class MergeTest : public StructureTest { };

TEST_F(MergeTest, FlatteningLeavesOneBackgroundOfTheVisibleLayersOverWhite)
{
    struct Case {
        const char* what;
        std::vector<Layer> layers;
        int expected;
    };
    const Case cases[] = {
        // 100 + 0.5 (200 - 100); the hidden 0 does not count.
        {"half over the background", {Background(100), WithOpacity(Gray("A", 200), 50), Hidden(Gray("B", 0))},
            150},
        // 0 at 20 % coverage over white: 0.2 * 0 + 0.8 * 255.
        {"transparency becomes white", {Gray("A", 0, 51)}, 204},
        {"nothing visible is white", {Hidden(Gray("A", 0))}, 255},
    };
    // Each case adds a fresh document and reads it back through the reference Add returns.
    for (const Case& step : cases) {
        Document& document = Add(Stack(step.layers));
        ASSERT_EQ(Play("FltI", ActionDescriptor {}), piNoErr) << step.what << ": " << lastMessage;
        const DocumentContent& content = document.content;
        ASSERT_EQ(content.layers.size(), 1u) << step.what;
        // Even a stack with no background, as in the last two cases, must come out as a single
        // background layer.
        EXPECT_TRUE(content.layers[0].background) << step.what;
        EXPECT_EQ(content.layers[0].name, "Background") << step.what;
        EXPECT_EQ(LevelAt(content.layers[0].pixels, 0, 0, 0), step.expected) << step.what;
        EXPECT_EQ(document.history.back().name, "Flatten Image") << step.what;
    }
}

TEST_F(MergeTest, MergingVisibleLayersKeepsTheHiddenOnesInPlace)
{
    Document& withBackground
        = Add(Stack({Background(100), Hidden(Gray("Hidden", 7)), WithOpacity(Gray("Top", 200), 50)}));
    ASSERT_EQ(Play("MrgV", ActionDescriptor {}), piNoErr) << lastMessage;
    const DocumentContent& merged = withBackground.content;
    ASSERT_EQ(merged.layers.size(), 2u);
    EXPECT_TRUE(merged.layers[0].background) << "a merged background stays the background";
    EXPECT_EQ(LevelAt(merged.layers[0].pixels, 0, 0, 0), 150);
    EXPECT_EQ(merged.layers[1].name, "Hidden");
    EXPECT_EQ(merged.targetLayer, 0);
    EXPECT_EQ(withBackground.history.back().name, "Merge Visible");

    // Without the background: 40 under 200 at 50 % gives 120, opaque, in the top visible place.
    Document& layers = Add(Stack({Gray("A", 40), Hidden(Gray("B", 7)), WithOpacity(Gray("C", 200), 50)}));
    // A is consumed into the merge, so B slides to position 0 and the result takes C's name and
    // position 1, with opacity reset to 100 and alpha 255.
    ASSERT_EQ(Play("MrgV", ActionDescriptor {}), piNoErr) << lastMessage;
    const DocumentContent& content = layers.content;
    ASSERT_EQ(content.layers.size(), 2u);
    EXPECT_EQ(content.layers[0].name, "B");
    EXPECT_EQ(content.layers[1].name, "C");
    EXPECT_FALSE(content.layers[1].background);
    EXPECT_EQ(content.layers[1].opacity, 100.0);
    EXPECT_EQ(LevelAt(content.layers[1].pixels, 0, 0, 0), 120);
    EXPECT_EQ(LevelAt(content.layers[1].pixels, 0, 0, 1), 255);
    EXPECT_EQ(content.targetLayer, 1);

    // A stack whose only layer is hidden gives MrgV nothing to merge.
    Add(Stack({Hidden(Gray("A", 40))}));
    EXPECT_EQ(Play("MrgV", ActionDescriptor {}), piParamErr) << "nothing visible to merge";
}

TEST_F(MergeTest, MergingDownCompositesTheTargetIntoTheLayerBelow)
{
    // The same 150 as MrgV: the target is composited into the background, which stays the single
    // background layer.
    Document& onBackground = Add(Stack({Background(100), WithOpacity(Gray("Top", 200), 50)}));
    ASSERT_EQ(Play("Mrg2", ActionDescriptor {}), piNoErr) << lastMessage;
    ASSERT_EQ(onBackground.content.layers.size(), 1u);
    EXPECT_TRUE(onBackground.content.layers[0].background);
    EXPECT_EQ(LevelAt(onBackground.content.layers[0].pixels, 0, 0, 0), 150);
    EXPECT_EQ(onBackground.history.back().name, "Merge Down");

    // The lower layer keeps its own opacity: 60 under 200 at 50 % is 130, still at 30 %.
    Document& onLayer = Add(
        Stack({Background(0), WithOpacity(Gray("Lower", 60), 30), WithOpacity(Gray("Upper", 200), 50)}));
    // Background(0) takes no part; only Upper goes into Lower, and the target moves down to the
    // merged layer at position 1.
    ASSERT_EQ(Play("Mrg2", ActionDescriptor {}), piNoErr) << lastMessage;
    ASSERT_EQ(onLayer.content.layers.size(), 2u);
    const Layer& lower = onLayer.content.layers[1];
    EXPECT_EQ(lower.name, "Lower");
    EXPECT_EQ(lower.opacity, 30.0);
    EXPECT_EQ(LevelAt(lower.pixels, 0, 0, 0), 130);
    EXPECT_EQ(onLayer.content.targetLayer, 1);

    Document& bottom = Add(Stack({Gray("Only", 1), Gray("Other", 2)}));
    // The target is moved to the bottom layer, below which nothing can take the merge.
    bottom.content.targetLayer = 0;
    EXPECT_EQ(Play("Mrg2", ActionDescriptor {}), piParamErr) << "nothing below the bottom layer";
    // Stack makes the hidden top layer the target; the merge must fail and leave both layers in
    // place.
    Document& hidden = Add(Stack({Background(1), Hidden(Gray("Hidden", 2))}));
    EXPECT_EQ(Play("Mrg2", ActionDescriptor {}), piParamErr);
    EXPECT_EQ(hidden.content.layers.size(), 2u);
}

} // namespace
} // namespace platform
