/*
 * Checks the host query functions against the simulated host from PlatformFixture. Each test sets
 * documents, EXIF text, application fields, commands or registry entries on host, then compares
 * what the queries return. With nothing open, the queries fall back to zeros and placeholder
 * names. Text queries write into a caller's buffer and are cut to its length. The pending image
 * size is set back to zeros at the end of DocumentFacts, so later queries see the host's own size
 * again. The edge-width query plays the processor command only once and afterwards reads its
 * registry entry.
 */
#include "host/HostQueries.h"
#include "PlatformFixture.h"
#include "Terminology.h"

#include <cmath>
#include <string>

namespace {

using platform::FourCharCode;

class HostQueriesTest : public PlatformFixture { };

std::string Text(void (*query)(char*, int), int length = 256)
{
    // Fills the buffer with 'x' so a query that writes nothing shows up. c_str() then cuts at the
    // first NUL the query wrote; with length 3, "RGB" comes back as "RG".
    std::string buffer(static_cast<std::size_t>(length), 'x');
    query(buffer.data(), length);
    return buffer.c_str();
}

TEST_F(HostQueriesTest, DocumentFacts)
{
    // 600×400 pixels at 300 ppi gives 600 / 300 × 72 = 144 and 400 / 300 × 72 = 96, which are the
    // values the width and height queries return.
    platform::Document& document = OpenDocument(600, 400, 300, 16);
    document.content.profileName = "ProPhoto RGB";
    EXPECT_DOUBLE_EQ(GetImageWidth(), 144.0);
    EXPECT_DOUBLE_EQ(GetImageHeight(), 96.0);
    EXPECT_DOUBLE_EQ(GetImageResolution(), 300.0);
    EXPECT_EQ(GetImageDepth(), 16);
    EXPECT_EQ(GetMode(), FourCharCode("RGBC"));
    // Text takes a function writing into a buffer, so this picks the GetMode overload that writes
    // the mode's name, not the four-char code.
    EXPECT_EQ(Text(GetMode), "RGB");
    EXPECT_EQ(Text(GetMode, 3), "RG") << "cut to the buffer";
    EXPECT_EQ(Text(GetProfile), "ProPhoto RGB");
    EXPECT_TRUE(HasBackgroundLayer());

    // A zero field counts as not pending: the width of 1000 replaces the host's, while the height
    // stays 96.
    SetTemporaryImageSize(1000, 0, 0);
    EXPECT_DOUBLE_EQ(GetImageWidth(), 1000.0) << "a pending width replaces the host's";
    EXPECT_DOUBLE_EQ(GetImageHeight(), 96.0);
    SetTemporaryImageSize(0, 0, std::nan(""));
    EXPECT_DOUBLE_EQ(GetImageWidth(), 144.0);
    EXPECT_TRUE(std::isnan(GetImageResolution())) << "not a number counts as pending";
    SetTemporaryImageSize(0, 0, 0);
}

TEST_F(HostQueriesTest, DefaultsWhenTheHostDoesNotAnswer)
{
    EXPECT_EQ(GetImageWidth(), 0.0);
    EXPECT_EQ(GetImageDepth(), 0);
    EXPECT_EQ(GetMode(), 0u);
    EXPECT_EQ(Text(GetMode), "Unknown");
    EXPECT_EQ(Text(GetProfile), "None");
    EXPECT_FALSE(IsDigital());
    EXPECT_FALSE(HasBackgroundLayer());

    host.AddDocument(platform::MakeDocument(
        2, 2, platform::ColorMode::Grayscale, 8, [](int, int, int) { return 0; }, true));
    EXPECT_EQ(Text(GetMode), "Grayscale");
    EXPECT_EQ(Text(GetProfile), "None") << "a document without a profile";
    EXPECT_FALSE(HasBackgroundLayer());
}

TEST_F(HostQueriesTest, CameraDataFromTheExifTags)
{
    platform::Document& document = OpenDocument(2, 2, 72);
    // Each case pairs a document's EXIF text, with lines split by carriage returns, and the
    // expected answer. A line that is not a tag, like "Some other text", does not stop the scan.
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"EXIF tag 1271 Maker\rEXIF tag 1306 2026:01:01", false},
        {"EXIF tag 1271 Maker\rEXIF tag 133434 1/125", true},
        {"EXIF tag 1271 Maker\rEXIF tag 134867 400", true},
        {"EXIF tag 134868 x\rEXIF tag 133434 1/125", false}, // past 34867: the scan ends
        {"Some other text\rEXIF tag 133434 1/125", true},
        {"EXIF tag 133433 x", false},
    };
    for (const auto& [exif, digital] : cases) {
        document.exifText = exif;
        EXPECT_EQ(IsDigital(), digital) << exif;
    }
}

TEST_F(HostQueriesTest, ApplicationFacts)
{
    char name[64] = "unchanged";
    GetHostName(name, sizeof name);
    EXPECT_EQ(std::string(name), host.application.hostName);
    EXPECT_EQ(GetHostMajorVersion(), 13);
    host.application.majorVersion = 9;
    EXPECT_EQ(GetHostMajorVersion(), 9);
    EXPECT_TRUE(ShowToolTips());

    // Known ruler names map to 1 through 7; an unknown name maps to 0.
    const std::pair<const char*, int> units[] = {
        {"rulerPixels", 1},
        {"rulerInches", 2},
        {"rulerPercent", 3},
        {"rulerCm", 4},
        {"rulerMm", 5},
        {"rulerPoints", 6},
        {"rulerPicas", 7},
        {"rulerFurlongs", 0},
    };
    for (const auto& [ruler, expected] : units) {
        host.application.rulerUnits = ruler;
        EXPECT_EQ(GetUnitsType(), expected) << ruler;
    }

    char settings[64] = "";
    EXPECT_EQ(GetColorSettingsName(settings, sizeof settings), piNoErr);
    EXPECT_EQ(std::string(settings), host.application.colorSettings.name);
    // Each starts at 9 so an output left unwritten would be noticed. With only pasting turned off,
    // the answer is 1, 0, 1.
    unsigned char opening = 9, pasting = 9, missing = 9;
    host.application.colorSettings.askMismatchPasting = false;
    EXPECT_EQ(GetProfileMismatchOptions(&opening, &pasting, &missing), piNoErr);
    EXPECT_EQ(opening, 1);
    EXPECT_EQ(pasting, 0);
    EXPECT_EQ(missing, 1);
}

TEST_F(HostQueriesTest, TabsAreAskedAboveVersionTen)
{
    // The fixture's host is version 13, where the setting is asked; on version 10 the query
    // answers false without asking.
    EXPECT_TRUE(OpenNewDocsAsTabs());
    host.application.majorVersion = 10;
    EXPECT_FALSE(OpenNewDocsAsTabs()) << "not asked on version 10";
}

TEST_F(HostQueriesTest, SettingsChangeThroughTheHost)
{
    platform::Application& app = host.application;
    // The arguments are in the order opening, pasting, missing, as the three fields checked below
    // show.
    EXPECT_EQ(SetProfileMismatchOptions(0, 1, 0), piNoErr);
    EXPECT_FALSE(app.colorSettings.askMismatchOpening);
    EXPECT_TRUE(app.colorSettings.askMismatchPasting);
    EXPECT_FALSE(app.colorSettings.askMissing);
    EXPECT_EQ(SetColorSettings("Europe Prepress"), piNoErr);
    EXPECT_EQ(app.colorSettings.name, "Europe Prepress");

    EXPECT_EQ(SetOpenNewDocsAsTabs(false), piNoErr);
    EXPECT_FALSE(app.openNewDocsAsTabs);
    app.majorVersion = 10;
    EXPECT_EQ(SetOpenNewDocsAsTabs(true), piNoErr);
    // On version 10 the setter still reports piNoErr but leaves the setting unchanged.
    EXPECT_FALSE(app.openNewDocsAsTabs) << "nothing is played on version 10";
}

TEST_F(HostQueriesTest, ChannelTargetingAndClipboardAreReset)
{
    const platform::Document& document = OpenDocument(4, 4, 72);
    EXPECT_EQ(SetChannel(), piNoErr);
    EXPECT_TRUE(document.content.channels.empty()) << "the temporary channel is made and deleted again";

    // Puts a copy of the document's content on the clipboard, so the purge has something to clear.
    host.application.clipboard = platform::Application::Clipboard {document.content};
    EXPECT_EQ(PurgeClipboard(), piNoErr);
    EXPECT_FALSE(host.application.clipboard.has_value());
}

TEST_F(HostQueriesTest, TheEdgeWidthIsMeasuredOncePerRun)
{
    int plays = 0;
    // Registers the processor under its string ID. The handler checks the domain and flag it is
    // played with, then stores EdgW in the NV-Processor registry entry, where the query reads the
    // width.
    host.AddCommand(platform::StringIDToTypeID("VRSProcessor"),
        [&plays](platform::Host& h, const platform::ActionDescriptor& parameters, PIDialogPlayOptions,
            platform::ActionDescriptor&) {
            ++plays;
            EXPECT_EQ(*parameters.Get<std::string>(FourCharCode("Domn")), "Edge Width");
            EXPECT_TRUE(*parameters.Get<bool>(FourCharCode("PCmp")));
            platform::ActionDescriptor stored;
            stored.Put(FourCharCode("EdgW"), 2.75);
            h.registry["NV-Processor"] = {stored, false};
        });
    EXPECT_DOUBLE_EQ(GetImageEdgeWidth(), 2.75);
    EXPECT_DOUBLE_EQ(GetImageEdgeWidth(), 2.75);
    // The second query reads the stored entry, so the command was played only for the first.
    EXPECT_EQ(plays, 1);
    // Removes the entry so no measurement is left in the registry after this test.
    host.registry.erase("NV-Processor");
}

TEST_F(HostQueriesTest, NoProcessorGivesNoEdgeWidth)
{
    // With no processor command registered and no registry entry, the query gives 0.0.
    EXPECT_EQ(GetImageEdgeWidth(), 0.0);
}

} // namespace
