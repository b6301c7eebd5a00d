// Layers are numbered from the bottom: a background is index 0, the layers above it 1, 2, ...;
// without a background the bottom layer is index 1. References and properties follow that.
#include "Properties.h"
#include "StructureTest.h"

namespace platform {
namespace {

// A 1 x 1 gray document: an optional background "Background" and the layers A, B, C above it.
Document Stack(bool withBackground)
{
    // With a background the vector holds Background, A, B, C, so vector position equals layer
    // index; without it A sits at position 0 yet is index 1, which is the mismatch the tests below
    // probe.
    Document document = EmptyDocument(1, 1, ColorMode::Grayscale);
    if (withBackground)
        document.content.layers.push_back(MakeLayer("Background", FilledPixels(1, 1, 1, 10), true));
    for (const char* name : {"A", "B", "C"})
        document.content.layers.push_back(MakeLayer(name, FilledPixels(1, 1, 2, 255)));
    return document;
}

// Both helpers go through the host and report failures with EXPECT rather than ASSERT, so a
// failing step still returns a value and later checks in the same test keep running.
class LayerIndexTest : public StructureTest {
protected:
    std::string Selected(const ReferenceElement& element)
    {
        // The result is read from targetLayer after the play, so when selection fails the name
        // returned is whatever layer was already the target, and the comparison fails alongside
        // the error check.
        const PIErr code = Play("slct", On({element}));
        EXPECT_EQ(code, piNoErr) << lastMessage;
        return Front().content.layers[Front().content.targetLayer].name;
    }

    // Builds a property reference of key on the object and asks the host for it; desiredClass only
    // labels the failure message, and the value is looked up under the same key in the returned
    // descriptor.
    ActionValue Property(uint32_t desiredClass, uint32_t key, const ReferenceElement& object)
    {
        std::unique_ptr<ActionDescriptor> result;
        const ActionReference reference {{PropertyElement(C("Prpr"), key), object}};
        EXPECT_EQ(host.Get(reference, &result), piNoErr) << IdentifierText(desiredClass);
        return result ? *result->Find(key) : ActionValue {};
    }
};

TEST_F(LayerIndexTest, IndexZeroIsTheBackgroundAndTheLayersCountFromOne)
{
    // Four layers with a background, so the indices run 0 to 3 and index 4 names no layer.
    Add(Stack(true));
    EXPECT_EQ(Selected(IndexElement(C("Lyr "), 0)), "Background");
    EXPECT_EQ(Selected(IndexElement(C("Lyr "), 1)), "A");
    EXPECT_EQ(Selected(IndexElement(C("Lyr "), 3)), "C");
    EXPECT_EQ(Play("slct", On({IndexElement(C("Lyr "), 4)})), piNoSuchObjectErr);

    EXPECT_EQ(std::get<int32_t>(Property(C("Dcmn"), C("NmbL"), Ordinal(C("Dcmn"), C("Trgt")))), 3)
        << "the background is not counted";
    // The reported indices match vector positions here only because a background occupies position
    // 0.
    EXPECT_EQ(std::get<int32_t>(Property(C("Lyr "), C("ItmI"), NameElement(C("Lyr "), "Background"))), 0);
    EXPECT_EQ(std::get<int32_t>(Property(C("Lyr "), C("ItmI"), NameElement(C("Lyr "), "B"))), 2);
}

TEST_F(LayerIndexTest, WithoutABackgroundTheBottomLayerIsIndexOne)
{
    Add(Stack(false));
    // Without a background nothing answers to index 0, the slot a background would hold.
    EXPECT_EQ(Play("slct", On({IndexElement(C("Lyr "), 0)})), piNoSuchObjectErr);
    EXPECT_EQ(Selected(IndexElement(C("Lyr "), 1)), "A");
    EXPECT_EQ(Selected(IndexElement(C("Lyr "), 3)), "C");
    EXPECT_EQ(std::get<int32_t>(Property(C("Dcmn"), C("NmbL"), Ordinal(C("Dcmn"), C("Trgt")))), 3);
    // A is at vector position 0 but reports index 1, the offset that LayerIndexTest adds when no
    // background exists.
    EXPECT_EQ(std::get<int32_t>(Property(C("Lyr "), C("ItmI"), NameElement(C("Lyr "), "A"))), 1);
}

TEST_F(LayerIndexTest, EveryFormOfLayerReferenceNamesItsLayer)
{
    Document& document = Add(Stack(true));
    // Position 2 is B because Background takes position 0; the id is read before any selection
    // runs.
    const uint32_t idOfB = static_cast<uint32_t>(document.content.layers[2].id);
    struct Case {
        ReferenceElement element;
        const char* expected;
    };
    // The cases run in order and each relative form starts from the target the previous case left:
    // the ordinal Trgt follows the id selection of B, offset 2 from A (index 1) lands on index 3,
    // C, then Prvs from C gives B and Nxt from B gives C.
    const Case cases[] = {
        {NameElement(C("Lyr "), "B"), "B"},
        {IdentifierElement(C("Lyr "), idOfB), "B"},
        {Ordinal(C("Lyr "), C("Trgt")), "B"}, // the target stays B
        {Ordinal(C("Lyr "), C("Frnt")), "C"}, // the top
        {Ordinal(C("Lyr "), C("Bckd")), "Background"}, // the bottom
        {IndexElement(C("Lyr "), 1), "A"},
        {OffsetElement(C("Lyr "), 2), "C"}, // from A
        {Ordinal(C("Lyr "), C("Prvs")), "B"}, // from C
        {Ordinal(C("Lyr "), C("Nxt ")), "C"}, // from B
        {PropertyElement(C("Lyr "), C("Bckg")), "Background"},
    };
    for (const Case& step : cases)
        EXPECT_EQ(Selected(step.element), step.expected) << IdentifierText(step.element.form);
}

TEST_F(LayerIndexTest, TheBackgroundPropertyNamesNothingWithoutABackground)
{
    Add(Stack(false));
    // The background property cannot resolve without a background layer, and the error text must
    // say so.
    EXPECT_EQ(Play("slct", On({PropertyElement(C("Lyr "), C("Bckg"))})), piNoSuchObjectErr);
    EXPECT_NE(lastMessage.find("background"), std::string::npos) << lastMessage;
}

TEST_F(LayerIndexTest, SelectingALayerMakesItVisibleOnlyWhenAsked)
{
    Document& document = Add(Stack(true));
    // Layer 1 is A; copying the content into the last history state makes that state record A as
    // hidden too, so the later checks start from a consistent history.
    document.content.layers[1].visible = false;
    document.history.back().content = document.content;

    ActionDescriptor keep = On({NameElement(C("Lyr "), "A")});
    // With MkVs false the selection only moves the target: A stays hidden and the history keeps
    // its single state.
    keep.Put(C("MkVs"), false);
    ASSERT_EQ(Play("slct", keep), piNoErr);
    EXPECT_FALSE(document.content.layers[1].visible);
    EXPECT_EQ(document.history.size(), 1u) << "choosing the target is no history state";

    ActionDescriptor show = On({NameElement(C("Lyr "), "A")});
    show.Put(C("MkVs"), true);
    // With MkVs true the same selection also shows A, and that change is recorded as its own
    // history state.
    ASSERT_EQ(Play("slct", show), piNoErr);
    EXPECT_TRUE(document.content.layers[1].visible);
    EXPECT_EQ(document.history.back().name, "Show Layer");
}

} // namespace
} // namespace platform
