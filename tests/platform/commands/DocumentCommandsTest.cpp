// Whole documents: select, duplicate, save, snapshots, history, tools, colours and settings.
#include "Fixtures.h"
#include "ImageFile.h"
#include "StructureTest.h"

#include <filesystem>

namespace platform {
namespace {

// A 2 by 2 RGB document titled title, with a single "Background" layer filled with value.
Document Small(const std::string& title, int value = 60)
{
    Document document = EmptyDocument(2, 2, ColorMode::RGB);
    document.title = title;
    document.content.layers.push_back(MakeLayer("Background", FilledPixels(2, 2, 3, value), true));
    return document;
}

// Parameters for "Mk  " that make a 'SnpS' from the 'CrnH' property of 'HstS', named name;
// withUsing adds the 'Usng' enumeration, which the second snapshot in the snapshot test leaves
// out.
ActionDescriptor Snapshot(const std::string& name, bool withUsing = true)
{
    ActionDescriptor parameters = On({ClassElement(C("SnpS"))});
    parameters.Put(C("From"), ActionReference {{PropertyElement(C("HstS"), C("CrnH"))}});
    parameters.Put(C("Nm  "), name);
    if (withUsing)
        parameters.Put(C("Usng"), Enumerated {C("HstS"), C("FllD")});
    return parameters;
}

// 'Wdth' as a '#Prc' unit float of 50, with 'CnsP' true; the tests expect a 2-pixel width to
// become 1.
ActionDescriptor HalfSize()
{
    ActionDescriptor parameters;
    parameters.Put(C("Wdth"), UnitFloat {C("#Prc"), 50});
    parameters.Put(C("CnsP"), true);
    parameters.Put(C("Intr"), Enumerated {C("Intp"), C("Bcbc")});
    return parameters;
}

// Points at the 'HsSt' property of the target document.
ActionDescriptor ClearHistory()
{
    return On({PropertyElement(C("Prpr"), C("HsSt")), Ordinal(C("Dcmn"), C("Trgt"))});
}

class DocumentCommandsTest : public StructureTest { };

TEST_F(DocumentCommandsTest, DocumentsAreSelectedByEveryReference)
{
    // The ids are kept to check which document ends up in front.
    const int first = Add(Small("one.png")).id;
    const int second = Add(Small("two.png")).id;
    ASSERT_EQ(Play("slct", On({NameElement(C("Dcmn"), "one.png")})), piNoErr) << lastMessage;
    EXPECT_EQ(Front().id, first);
    // Index 2 selects the second document added.
    ASSERT_EQ(Play("slct", On({IndexElement(C("Dcmn"), 2)})), piNoErr) << lastMessage;
    EXPECT_EQ(Front().id, second);
    // Selecting by identifier uses the document's id.
    ASSERT_EQ(Play("slct", On({IdentifierElement(C("Dcmn"), static_cast<uint32_t>(first))})), piNoErr);
    EXPECT_EQ(Front().id, first);
    // Selecting the front document leaves the same one in front.
    ASSERT_EQ(Play("slct", On({Ordinal(C("Dcmn"), C("Frnt"))})), piNoErr);
    EXPECT_EQ(Front().id, first);
    // An unknown name fails with piNoSuchObjectErr.
    EXPECT_EQ(Play("slct", On({NameElement(C("Dcmn"), "three.png")})), piNoSuchObjectErr);
}

TEST_F(DocumentCommandsTest, ChoosingAToolChangesNoDocument)
{
    Document& document = Add(Small("tool.png"));
    ASSERT_EQ(Play("slct", On({ClassElement(C("PbTl"))})), piNoErr) << lastMessage;
    EXPECT_EQ(host.application.currentTool, C("PbTl"));
    // Choosing a tool adds no history state past the document's first and leaves it clean.
    EXPECT_EQ(document.history.size(), 1u);
    EXPECT_FALSE(document.dirty);
    // An unknown class is a parameter error, not a missing object, and the current tool stays as
    // it was.
    EXPECT_EQ(Play("slct", On({ClassElement(C("Zzzz"))})), piParamErr) << "not a tool";
    EXPECT_EQ(host.application.currentTool, C("PbTl"));
}

TEST_F(DocumentCommandsTest, EveryDocumentStartsWithASnapshotNamedAfterIt)
{
    Document& opened = Add(Small("photo.png"));
    ASSERT_EQ(opened.snapshots.size(), 1u);
    EXPECT_EQ(opened.snapshots[0].name, "photo.png");
    // The first snapshot holds the content as the document was added.
    EXPECT_TRUE(SameContent(opened.content, opened.snapshots[0].content));

    // The copy comes to the front, and its first snapshot takes the new name rather than the
    // original's title.
    ActionDescriptor duplicate = On({Ordinal(C("Dcmn"), C("Frst"))});
    duplicate.Put(C("Nm  "), std::string("Vireo Preview"));
    duplicate.Put(C("Mrgd"), true);
    ASSERT_EQ(Play("Dplc", duplicate), piNoErr) << lastMessage;
    Document& copy = Front();
    ASSERT_EQ(copy.snapshots.size(), 1u);
    EXPECT_EQ(copy.snapshots[0].name, "Vireo Preview");
}

TEST_F(DocumentCommandsTest, SnapshotsBringBackTheirContentExactly)
{
    // The preview set-up: snapshot, shrink, snapshot, drop the first snapshot, select, clear.
    Document& document = Add(Small("big.png", 90));
    // A second layer, so the snapshot must keep more than one layer.
    document.content.layers.push_back(MakeLayer("Layer 1", FilledPixels(2, 2, 4, 200)));
    ASSERT_EQ(Play("Mk  ", Snapshot("Image")), piNoErr) << lastMessage;
    const DocumentContent image = document.content;
    // Making a snapshot adds no history state.
    EXPECT_EQ(document.history.size(), 1u) << "a snapshot is no history state";

    ASSERT_EQ(Play("ImgS", HalfSize()), piNoErr) << lastMessage;
    ASSERT_EQ(Play("Mk  ", Snapshot("Preview", false)), piNoErr) << lastMessage;
    const DocumentContent preview = document.content;
    // Deletes the opening snapshot, which is named after the title, and leaves "Image" and
    // "Preview".
    ASSERT_EQ(Play("Dlt ", On({NameElement(C("SnpS"), "big.png")})), piNoErr) << lastMessage;
    ASSERT_EQ(document.snapshots.size(), 2u);

    // Selecting a snapshot restores its content exactly and adds a history state named after it.
    ASSERT_EQ(Play("slct", On({NameElement(C("SnpS"), "Image")})), piNoErr) << lastMessage;
    EXPECT_TRUE(SameContent(image, document.content));
    EXPECT_EQ(document.history.back().name, "Image");
    // A change played between the two selections must be undone by restoring "Preview".
    ASSERT_EQ(Play("FltI", ActionDescriptor {}), piNoErr);
    ASSERT_EQ(Play("slct", On({NameElement(C("SnpS"), "Preview")})), piNoErr) << lastMessage;
    EXPECT_TRUE(SameContent(preview, document.content));

    // Clearing keeps only the current state, named after the last snapshot selected, at index 0.
    ASSERT_EQ(Play("Cler", ClearHistory()), piNoErr) << lastMessage;
    ASSERT_EQ(document.history.size(), 1u);
    EXPECT_EQ(document.currentState, 0);
    EXPECT_EQ(document.history[0].name, "Preview");
    EXPECT_EQ(document.snapshots.size(), 2u) << "snapshots outlive the history";

    // An unknown snapshot name fails the same way for select and for delete.
    EXPECT_EQ(Play("slct", On({NameElement(C("SnpS"), "Zoom")})), piNoSuchObjectErr);
    EXPECT_EQ(Play("Dlt ", On({NameElement(C("SnpS"), "Zoom")})), piNoSuchObjectErr);
}

TEST_F(DocumentCommandsTest, EachCommandIsOneHistoryStateAndASuspensionFoldsThemIntoOne)
{
    Document& document = Add(Small("steps.png"));
    ASSERT_EQ(Play("Mk  ", On({ClassElement(C("Lyr "))})), piNoErr);
    ASSERT_EQ(Play("Mk  ", On({ClassElement(C("Lyr "))})), piNoErr);
    ASSERT_EQ(Play("MrgV", ActionDescriptor {}), piNoErr);
    // The opening state, two new layers and the merge make four states.
    ASSERT_EQ(document.history.size(), 4u);
    EXPECT_EQ(document.history[1].name, "New Layer");
    EXPECT_EQ(document.history[3].name, "Merge Visible");
    EXPECT_TRUE(document.dirty);

    // The lambda recovers the test from the void pointer to call Play inside the suspension, and
    // it returns the first error among the three plays.
    const auto steps = [](void* data) -> PIErr {
        DocumentCommandsTest& test = *static_cast<DocumentCommandsTest*>(data);
        const PIErr made = test.Play("Mk  ", On({ClassElement(C("Lyr "))}));
        const PIErr flattened = test.Play("FltI", ActionDescriptor {});
        const PIErr sized = test.Play("ImgS", HalfSize());
        return made != piNoErr ? made : flattened != piNoErr ? flattened : sized;
    };
    // Suspending on the target document folds the three plays into one state with the given name.
    ASSERT_EQ(host.SuspendHistory(ActionReference {{Ordinal(C("Dcmn"), C("Trgt"))}}, steps, this, "Vireo"),
        piNoErr);
    ASSERT_EQ(document.history.size(), 5u);
    EXPECT_EQ(document.history.back().name, "Vireo");
    // HalfSize inside the suspension halves the 2-pixel width to 1.
    EXPECT_EQ(document.content.width, 1);
    // The folded state holds the content as it stands after the last play.
    EXPECT_TRUE(SameContent(document.content, document.history.back().content));
}

TEST_F(DocumentCommandsTest, SavingWritesTheFormatAndTakesThePathUnlessACopy)
{
    const fixtures::ScratchFolder folder;
    Document& document = Add(Small("work.png", 30));
    ASSERT_EQ(Play("Mk  ", On({ClassElement(C("Lyr "))})), piNoErr);

    ActionDescriptor copy;
    // With 'Cpy ' true the file is written, but the title, the dirty flag and the history stay as
    // they were.
    copy.Put(C("As  "), ObjectValue {C("Pht3"), ActionDescriptor {}});
    copy.Put(C("In  "), AliasValue {folder.Path("check.copy")});
    copy.Put(C("Cpy "), true);
    ASSERT_EQ(Play("save", copy), piNoErr) << lastMessage;
    // The extension is appended because the given path has none.
    EXPECT_TRUE(std::filesystem::exists(folder.Path("check.copy.ora"))) << "the format's extension is added";
    EXPECT_EQ(document.title, "work.png") << "a copy leaves the document as it is";
    EXPECT_TRUE(document.dirty);
    EXPECT_EQ(document.history.size(), 2u);

    ActionDescriptor save;
    save.Put(C("As  "), ObjectValue {C("TIFF"), ActionDescriptor {}});
    // A save that is not a copy gives the document the path, title and format, and clears dirty.
    save.Put(C("In  "), AliasValue {folder.Path("result.TIF")});
    ASSERT_EQ(Play("save", save), piNoErr) << lastMessage;
    EXPECT_EQ(document.path, folder.Path("result.TIF"));
    EXPECT_EQ(document.title, "result.TIF");
    EXPECT_EQ(document.format, "TIFF");
    EXPECT_FALSE(document.dirty);
    EXPECT_EQ(document.history.size(), 2u) << "a save is no history state";
    // Reads the file back to check its size and the level 30 from Small.
    const fixtures::Image written = fixtures::ReadImage(folder.Path("result.TIF"));
    EXPECT_EQ(written.width, 2);
    EXPECT_EQ(written.At(1, 1, 0), 30);

    save.Put(C("As  "), ObjectValue {C("Pht3"), ActionDescriptor {}});
    save.Put(C("In  "), AliasValue {folder.Path("layers")});
    ASSERT_EQ(Play("save", save), piNoErr) << lastMessage;
    EXPECT_EQ(document.format, "OpenRaster");
    // The file is removed first, so its reappearance shows that the close wrote it.
    std::filesystem::remove(folder.Path("layers.ora"));
    ActionDescriptor close;
    // Closing with 'Svng' set to 'Ys  ' saves to the document's own path, in its own format.
    close.Put(C("Svng"), Enumerated {C("YsN "), C("Ys  ")});
    ASSERT_EQ(Play("Cls ", close), piNoErr) << lastMessage;
    EXPECT_TRUE(std::filesystem::exists(folder.Path("layers.ora")))
        << "closed with saving, in its own format";

    Add(Small("again.png"));
    save.Put(C("As  "), ObjectValue {C("PNGF"), ActionDescriptor {}});
    // Folders that do not exist give piIOErr with the file named in the message, and the title
    // stays.
    save.Put(C("In  "), AliasValue {folder.Path("missing/folder/out.png")});
    EXPECT_EQ(Play("save", save), piIOErr);
    EXPECT_NE(lastMessage.find("out.png"), std::string::npos) << lastMessage;
    EXPECT_EQ(Front().title, "again.png");
}

// Builds a "setd" on the target application's property named by string ID, with its 'T   ' value
// an object of that same class holding only the given keys.
ActionDescriptor SetApplication(const char* property, std::vector<std::pair<uint32_t, ActionValue>> values)
{
    ActionDescriptor object;
    for (auto& [key, value] : values)
        object.Put(key, value);
    ActionDescriptor parameters
        = On({PropertyElement(C("Prpr"), StringIDToTypeID(property)), Ordinal(C("capp"), C("Trgt"))});
    parameters.Put(C("T   "), ObjectValue {StringIDToTypeID(property), object});
    return parameters;
}

TEST_F(DocumentCommandsTest, SettingsAndColoursChangeOnlyWhatIsGiven)
{
    ASSERT_EQ(
        Play("setd",
            SetApplication("colorSettings",
                {{StringIDToTypeID("askMismatchOpening"), false}, {StringIDToTypeID("askMissing"), false}})),
        piNoErr)
        << lastMessage;
    const ColorSettings& settings = host.application.colorSettings;
    EXPECT_FALSE(settings.askMismatchOpening);
    EXPECT_TRUE(settings.askMismatchPasting);
    EXPECT_FALSE(settings.askMissing);
    // Changing any switch renames the settings "Custom".
    EXPECT_EQ(settings.name, "Custom") << "edited switches are no longer the preset";
    // Setting only a name the application does not know keeps the switches as they were.
    ASSERT_EQ(Play("setd", SetApplication("colorSettings", {{C("Nm  "), std::string("Prepress")}})), piNoErr);
    EXPECT_EQ(settings.name, "Prepress");
    EXPECT_FALSE(settings.askMissing) << "a name the application does not know brings no switches";
    // The default preset's name turns all three switches back on.
    ASSERT_EQ(
        Play("setd", SetApplication("colorSettings", {{C("Nm  "), std::string("Dozerid Default")}})), piNoErr);
    EXPECT_TRUE(settings.askMismatchOpening && settings.askMismatchPasting && settings.askMissing)
        << "the default preset brings its switches back";

    ASSERT_EQ(
        Play("setd", SetApplication("interfacePrefs", {{StringIDToTypeID("openNewDocsAsTabs"), false}})),
        piNoErr);
    EXPECT_FALSE(host.application.openNewDocsAsTabs);
    // A long where a boolean is expected is a type error.
    EXPECT_EQ(Play("setd",
                  SetApplication("interfacePrefs", {{StringIDToTypeID("openNewDocsAsTabs"), int32_t {0}}})),
        piWrongTypeErr);

    Document& document = Add(Small("colours.png"));
    ActionDescriptor white;
    // Components are doubles on a 0..255 scale; 'Grn ' is changed for the background so the two
    // colours can be told apart.
    white.Put(C("Rd  "), 255.0);
    white.Put(C("Grn "), 255.0);
    white.Put(C("Bl  "), 255.0);
    ActionDescriptor foreground = On({PropertyElement(C("Clr "), C("FrgC"))});
    foreground.Put(C("T   "), ObjectValue {C("RGBC"), white});
    ASSERT_EQ(Play("setd", foreground), piNoErr) << lastMessage;
    EXPECT_EQ(host.application.foregroundColor.green, 255.0);
    ActionDescriptor background = On({PropertyElement(C("Clr "), C("BckC"))});
    white.Put(C("Grn "), 12.5);
    background.Put(C("T   "), ObjectValue {C("RGBC"), white});
    ASSERT_EQ(Play("setd", background), piNoErr) << lastMessage;
    EXPECT_EQ(host.application.backgroundColor.green, 12.5);
    // A component of 256 is out of range, and the background keeps its earlier blue of 255.
    white.Put(C("Bl  "), 256.0);
    background.Put(C("T   "), ObjectValue {C("RGBC"), white});
    EXPECT_EQ(Play("setd", background), piParamErr);
    EXPECT_EQ(host.application.backgroundColor.blue, 255.0);
    // Colour and setting changes add no history and leave the document clean.
    EXPECT_EQ(document.history.size(), 1u);
    EXPECT_FALSE(document.dirty);
}

} // namespace
} // namespace platform
