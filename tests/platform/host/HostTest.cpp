// The host's documents, properties, commands and history, played as plug-ins play them.
#include "Host.h"
#include "Commands.h"
#include "Terminology.h"
#include "TestDocuments.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Taking char[5] accepts exactly four characters plus the terminator, so a code of any other
// length fails to compile.
constexpr uint32_t C(const char (&code)[5])
{
    return FourCharCode(code);
}

// An enumerated element of desiredClass with enumeration type "Ordn", e.g. Ordinal(C("Dcmn"),
// C("Trgt")).
ReferenceElement Ordinal(uint32_t desiredClass, uint32_t ordinal)
{
    return EnumeratedElement(desiredClass, C("Ordn"), ordinal);
}

ReferenceElement Property(uint32_t key)
{
    return PropertyElement(C("Prpr"), key);
}

class HostTest : public ::testing::Test {
protected:
    // Every test's host has all commands registered before the test body, so Play finds "slct",
    // "Dplc" and "Cls ".
    HostTest() { AddAllCommands(host); }

    // The value of a property of the target object of desiredClass.
    ActionValue Read(uint32_t desiredClass, uint32_t key, std::vector<ReferenceElement> containers = {})
    {
        ActionReference reference;
        // The property element comes first, then the target object, then any containers.
        reference.elements = {Property(key), Ordinal(desiredClass, C("Trgt"))};
        reference.elements.insert(reference.elements.end(), containers.begin(), containers.end());
        std::unique_ptr<ActionDescriptor> result;
        const PIErr error = host.Get(reference, &result);
        EXPECT_EQ(error, piNoErr) << IdentifierText(desiredClass) << " " << IdentifierText(key);
        // On error the failed EXPECT has already reported it, and an empty value is returned
        // instead of using a null result.
        return error == piNoErr ? *result->Find(key) : ActionValue {};
    }

    PIErr Play(const char (&event)[5], const ActionDescriptor& parameters,
        std::unique_ptr<ActionDescriptor>* result = nullptr)
    {
        return host.Play(C(event), &parameters, plugInDialogSilent, result);
    }

    static ActionDescriptor On(const ReferenceElement& element)
    {
        // The object an event acts on goes under the key "null".
        ActionDescriptor parameters;
        parameters.Put(C("null"), ActionReference {{element}});
        return parameters;
    }

    Host host;
};

TEST_F(HostTest, DocumentPropertiesReadAsPluginsExpect)
{
    // Width and height read in points: 600 px / 300 ppi = 2 in × 72 = 144, and 400 / 300 × 72 =
    // 96.
    Document document = MakeDocument(600, 400, ColorMode::RGB, 16, [](int, int, int) { return 0; });
    document.content.resolution = 300;
    document.content.profileName = "sRGB IEC61966-2.1";
    document.exifText = "EXIF tag 1271 Maker\rEXIF tag 133434 1/125";
    host.AddDocument(document);

    EXPECT_NEAR(std::get<UnitFloat>(Read(C("Dcmn"), C("Wdth"))).value, 144.0, 1e-9) << "points, 72 per inch";
    EXPECT_EQ(std::get<UnitFloat>(Read(C("Dcmn"), C("Hght"))).unit, C("#Rlt"));
    EXPECT_NEAR(std::get<UnitFloat>(Read(C("Dcmn"), C("Hght"))).value, 96.0, 1e-9);
    EXPECT_EQ(std::get<UnitFloat>(Read(C("Dcmn"), C("Rslt"))).value, 300.0);
    EXPECT_EQ(std::get<int32_t>(Read(C("Dcmn"), C("Dpth"))), 16);
    EXPECT_EQ(std::get<Enumerated>(Read(C("Dcmn"), C("Md  "))).value, C("RGBC"));
    EXPECT_EQ(std::get<std::string>(Read(C("Dcmn"), StringIDToTypeID("profile"))), "sRGB IEC61966-2.1");
    EXPECT_EQ(std::get<std::string>(Read(C("Dcmn"), StringIDToTypeID("EXIF"))), document.exifText);
    EXPECT_EQ(std::get<int32_t>(Read(C("Dcmn"), C("NmbL"))), 0) << "the background is not counted";
    EXPECT_EQ(std::get<int32_t>(Read(C("Dcmn"), C("NmbO"))), 3);
    EXPECT_FALSE(std::get<bool>(Read(C("Dcmn"), C("IsDr"))));
    EXPECT_TRUE(std::get<bool>(Read(C("BckL"), C("Bckg"))));
    EXPECT_EQ(std::get<std::string>(Read(C("Lyr "), C("Nm  "))), "Background");
    EXPECT_EQ(std::get<std::string>(Read(C("HstS"), C("Nm  "))), "Open");
    EXPECT_EQ(std::get<std::string>(Read(C("Chnl"), C("Nm  "))), "Red");
}

TEST_F(HostTest, ApplicationPropertiesFollowTheSettings)
{
    // Set after the host is built, so the read must reflect the value at the time of Get.
    host.application.majorVersion = 9;
    const ObjectValue version = std::get<ObjectValue>(Read(C("capp"), C("HstV")));
    EXPECT_EQ(*version.descriptor->Get<int32_t>(C("VrsM")), 9);
    EXPECT_EQ(std::get<std::string>(Read(C("capp"), C("HstN"))), host.application.hostName);
    EXPECT_EQ(std::get<int32_t>(Read(C("capp"), C("Sz  "))), 64);
    const Enumerated units = std::get<Enumerated>(Read(C("capp"), C("RlrU")));
    EXPECT_EQ(TypeIDToStringID(units.value), "rulerPixels");
    const ObjectValue settings = std::get<ObjectValue>(Read(C("capp"), StringIDToTypeID("colorSettings")));
    EXPECT_TRUE(*settings.descriptor->Get<bool>(StringIDToTypeID("askMismatchPasting")));
    const ObjectValue prefs = std::get<ObjectValue>(Read(C("capp"), StringIDToTypeID("interfacePrefs")));
    EXPECT_TRUE(*prefs.descriptor->Get<bool>(StringIDToTypeID("openNewDocsAsTabs")));
}

TEST_F(HostTest, MissingObjectsAndPropertiesAreErrors)
{
    std::unique_ptr<ActionDescriptor> result;
    // Without any document, the target document is a missing object.
    ActionReference noDocument {{Property(C("Wdth")), Ordinal(C("Dcmn"), C("Trgt"))}};
    EXPECT_EQ(host.Get(noDocument, &result), piNoSuchObjectErr);

    host.AddDocument(MakeDocument(
        4, 4, ColorMode::RGB, 8, [](int, int, int) { return 0; }, true));
    ActionReference background {{Property(C("Bckg")), Ordinal(C("BckL"), C("Trgt"))}};
    EXPECT_EQ(host.Get(background, &result), piNoSuchObjectErr) << "a layer document has no background";
    ActionReference unknown {{Property(C("Zzzz")), Ordinal(C("Dcmn"), C("Trgt"))}};
    // An unknown key on an existing object is piKeyNotFoundErr, unlike a missing object or a layer
    // index out of range.
    EXPECT_EQ(host.Get(unknown, &result), piKeyNotFoundErr);
    EXPECT_EQ(host.Get(ActionReference {{IndexElement(C("Lyr "), 3)}}, &result), piNoSuchObjectErr);
}

TEST_F(HostTest, UnknownEventsFailWithTheirName)
{
    std::unique_ptr<ActionDescriptor> result;
    // Parameters may be null, and the result is still filled with a message naming the event.
    EXPECT_EQ(host.Play(StringIDToTypeID("noSuchEvent"), nullptr, plugInDialogSilent, &result),
        piEventNotHandledErr);
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->Get<std::string>(C("Msge"))->find("noSuchEvent"), std::string::npos);
}

TEST_F(HostTest, SelectDuplicateAndCloseDocuments)
{
    // Channel 0 is 200 everywhere, and the other channel is 255 at x = 0 and 0 at x = 1.
    Document layered = MakeDocument(
        2, 1, ColorMode::Grayscale, 8, [](int x, int, int c) { return c == 0 ? 200 : (x == 0 ? 255 : 0); },
        true);
    Layer top = layered.content.layers[0];
    top.name = "Top";
    top.opacity = 50;
    // A copy of the first layer named "Top" at opacity 50 makes the document two-layered.
    layered.content.layers.push_back(top);
    const int first = host.AddDocument(layered).id;
    const int second
        = host.AddDocument(MakeDocument(3, 3, ColorMode::RGB, 8, [](int, int, int) { return 7; })).id;
    // The most recently added document becomes the front one.
    EXPECT_EQ(host.FrontDocument()->id, second);

    ASSERT_EQ(Play("slct", On(IdentifierElement(C("Dcmn"), static_cast<uint32_t>(first)))), piNoErr);
    EXPECT_EQ(host.FrontDocument()->id, first);

    ActionDescriptor duplicate = On(Ordinal(C("Dcmn"), C("Frst")));
    duplicate.Put(C("Nm  "), std::string("Vireo Preview"));
    duplicate.Put(C("Mrgd"), true);
    std::unique_ptr<ActionDescriptor> result;
    // The result's DocI holds the new document's id, and the copy becomes the front document.
    ASSERT_EQ(Play("Dplc", duplicate, &result), piNoErr);
    const Document* copy = host.FrontDocument();
    const int copyID = copy->id;
    EXPECT_EQ(copyID, *result->Get<int32_t>(C("DocI")));
    EXPECT_EQ(copy->title, "Vireo Preview");
    ASSERT_EQ(copy->content.layers.size(), 1u) << "merged";
    EXPECT_EQ(host.FindDocument(first)->content.layers.size(), 2u) << "the source keeps its layers";

    ActionDescriptor close;
    close.Put(C("Svng"), Enumerated {C("YsN "), C("N   ")});
    // With no target given, the close acts on the front document, which is the copy.
    ASSERT_EQ(Play("Cls ", close), piNoErr);
    EXPECT_EQ(host.FindDocument(copyID), nullptr);
    EXPECT_EQ(host.Documents().size(), 2u);

    // Selecting an id no document has fails without changing anything.
    EXPECT_EQ(Play("slct", On(IdentifierElement(C("Dcmn"), 99))), piNoSuchObjectErr);
}

// Passed through the void* of SuspendHistory: changes is how many times ChangeTheDocument calls
// Changed, and answer is the error it returns.
struct HistoryScript {
    Host* host;
    int documentID;
    int changes;
    PIErr answer;
};

PIErr ChangeTheDocument(void* data)
{
    auto* script = static_cast<HistoryScript*>(data);
    for (int i = 0; i < script->changes; ++i)
        script->host->Changed(*script->host->FindDocument(script->documentID), "Step " + std::to_string(i));
    return script->answer;
}

TEST_F(HostTest, SuspendedHistoryFormsOneStateWithItsName)
{
    const int id
        = host.AddDocument(MakeDocument(2, 2, ColorMode::RGB, 8, [](int, int, int) { return 1; })).id;
    const ActionReference document {{Ordinal(C("Dcmn"), C("Trgt"))}};
    HistoryScript script {&host, id, 3, piNoErr};
    // The three changes collapse into one history state named after the suspension, so the history
    // holds the opening state plus this one, two in all.
    EXPECT_EQ(host.SuspendHistory(document, ChangeTheDocument, &script, "Dozerid"), piNoErr);
    const Document& changed = *host.FindDocument(id);
    ASSERT_EQ(changed.history.size(), 2u);
    EXPECT_EQ(changed.history.back().name, "Dozerid");
    EXPECT_TRUE(changed.dirty);

    HistoryScript failing {&host, id, 0, piUserCanceledErr};
    // The callback's error is what SuspendHistory returns. With no changes, no state is added.
    EXPECT_EQ(host.SuspendHistory(document, ChangeTheDocument, &failing, "Nothing"), piUserCanceledErr);
    EXPECT_EQ(changed.history.size(), 2u) << "a suspension that changes nothing adds no state";

    // Outside a suspension, Changed adds its own state under its own name.
    host.Changed(*host.FindDocument(id), "Plain");
    EXPECT_EQ(changed.history.back().name, "Plain");
}

} // namespace
} // namespace platform
