// What photographers put in their files, through opening and saving: camera EXIF from every
// format, XMP and IPTC kept, orientation applied, damaged blocks left out. Fixtures get their
// metadata from hand-laid TIFF structures, from the pixel library's own writers and from the
// metadata library; saved files are checked by a separate read of the file with the metadata
// library and, where it is installed, with exiftool.
#include "ImageFile.h"

#include "Fixtures.h"

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using fixtures::Bytes;
using fixtures::TiffBuilder;

constexpr const char* kRights = "(c) 2026 A. Photographer";
constexpr const char* kKeywords[] = {"harbour", "boats"};

// Splits on carriage returns only; empty text gives no pieces and a trailing \r gives a final
// empty piece, e.g. "a\r" yields "a" and "".
std::vector<std::string> Pieces(const std::string& exifText)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (!exifText.empty() && start <= exifText.size()) {
        const std::size_t end = std::min(exifText.find('\r', start), exifText.size());
        pieces.push_back(exifText.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// Matches a whole piece, tag and value together, so "EXIF tag 133434 1/80" does not match a value
// of 1/800.
bool HasPiece(const std::string& exifText, const std::string& piece)
{
    const std::vector<std::string> pieces = Pieces(exifText);
    return std::find(pieces.begin(), pieces.end(), piece) != pieces.end();
}

bool HasTag(const std::string& exifText, int tag)
{
    // The trailing space makes the match exact: tag 271 looks for "EXIF tag 1271 " and so never
    // matches 2710; rfind at position 0 is a starts-with test.
    const std::string start = "EXIF tag 1" + std::to_string(tag) + " ";
    for (const std::string& piece : Pieces(exifText))
        if (piece.rfind(start, 0) == 0)
            return true;
    return false;
}

// Camera EXIF as a raw converter writes it: Make and Model in IFD0, exposure in the Exif IFD.
void AddCameraTags(TiffBuilder& tiff, int ifd0)
{
    const int exif = tiff.NewIfd();
    tiff.Ascii(ifd0, 271, "Canon");
    tiff.Ascii(ifd0, 272, "Canon EOS 350D DIGITAL");
    tiff.Link(ifd0, 34665, exif);
    tiff.Rational(exif, 33434, 1, 80);
    tiff.Shorts(exif, 34867, {200});
}

Bytes CameraBlock(uint16_t orientation = 1)
{
    TiffBuilder tiff;
    AddCameraTags(tiff, 0);
    // Orientation goes into IFD0 beside Make and Model; the default 1 means stored upright.
    tiff.Shorts(0, 274, {orientation});
    return tiff.Build();
}

// XMP rights and IPTC keywords and copyright, added with the metadata library.
void AddRightsAndKeywords(const std::string& path)
{
    const auto image = Exiv2::ImageFactory::open(path);
    // Reading first keeps the file's existing blocks, since writeMetadata writes back what the
    // image object holds.
    image->readMetadata();
    image->xmpData()["Xmp.dc.rights"] = kRights;
    Exiv2::IptcData& iptc = image->iptcData();
    for (const char* keyword : kKeywords) {
        Exiv2::StringValue value(keyword);
        iptc.add(Exiv2::IptcKey("Iptc.Application2.Keywords"), &value);
    }
    iptc["Iptc.Application2.Copyright"] = kRights;
    image->writeMetadata();
}

// A thumbnail in IFD1, as cameras write one.
void AddThumbnail(const std::string& path, const std::string& thumbnailJpeg)
{
    const auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    // setJpegThumbnail takes the path of a JPEG file and stores that file as the thumbnail.
    Exiv2::ExifThumb(image->exifData()).setJpegThumbnail(thumbnailJpeg);
    image->writeMetadata();
}

// Every key of the file's EXIF, XMP and IPTC blocks with its values (repeated IPTC values in
// order, joined by ", "), from a read of its own.
std::map<std::string, std::string> Tags(const std::string& path)
{
    const auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    std::map<std::string, std::string> tags;
    // Repeated keys are joined in the order the library lists them, so two keyword datasets read
    // "harbour, boats".
    const auto put = [&](const std::string& key, const std::string& value) {
        std::string& slot = tags[key];
        slot += (slot.empty() ? "" : ", ") + value;
    };
    for (const Exiv2::Exifdatum& datum : image->exifData())
        put(datum.key(), datum.toString());
    for (const Exiv2::Xmpdatum& datum : image->xmpData())
        put(datum.key(), datum.toString());
    for (const Exiv2::Iptcdatum& datum : image->iptcData())
        put(datum.key(), datum.toString());
    return tags;
}

bool HasExiftool()
{
    // Exit status 0 only when the shell can run exiftool; its output is discarded.
    return std::system("exiftool -ver >/dev/null 2>&1") == 0;
}

// exiftool's reading of the file, tag name to value, numbers as numbers ("Keywords" holds
// the repeated keywords joined by ", ").
std::map<std::string, std::string> ExiftoolTags(const std::string& path)
{
    std::map<std::string, std::string> tags;
    const std::unique_ptr<FILE, decltype(&pclose)> pipe(
        popen(("exiftool -S -n -a '" + path + "' 2>/dev/null").c_str(), "r"), &pclose);
    char line[4096];
    // A pipe that failed to open yields an empty map, so every lookup reads "(absent)".
    while (pipe && std::fgets(line, sizeof line, pipe.get())) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        const std::size_t colon = text.find(": ");
        if (colon != std::string::npos)
            tags.emplace(text.substr(0, colon), text.substr(colon + 2));
    }
    return tags;
}

std::string Value(const std::map<std::string, std::string>& tags, const std::string& key)
{
    const auto found = tags.find(key);
    // "(absent)" lets a table demand that a key be missing the same way it demands a value.
    return found == tags.end() ? "(absent)" : found->second;
}

TEST(Metadata, CameraExifOfEveryFormatReachesTheDocument)
{
    fixtures::ScratchFolder folder;
    // The raw TIFF is written byte for byte; the other three formats get the same EXIF block
    // through libvips's savers, so all four are checked against the same pieces.
    fixtures::WriteFile(folder.Path("raw.tif"), fixtures::CameraTiff());
    for (const char* name : {"camera.png", "camera.jpg", "camera.webp"}) {
        fixtures::Image image = fixtures::Pattern(4, 3, 3, 8, false);
        image.exif = fixtures::CameraExif();
        fixtures::WriteImage(folder.Path(name), image, false);
    }
    for (const char* name : {"raw.tif", "camera.png", "camera.jpg", "camera.webp"}) {
        SCOPED_TRACE(name);
        // The full open and the header-only open must both produce this EXIF text.
        for (const auto& document :
            {platform::OpenImage(folder.Path(name)), platform::OpenImageHeader(folder.Path(name))}) {
            const std::string& text = document.exifText;
            for (const char* piece :
                {"EXIF tag 1271 Dozerid Camera", "EXIF tag 133434 1/125", "EXIF tag 134867 400"})
                EXPECT_TRUE(HasPiece(text, piece)) << piece << "\n" << text;
            // The TIFF file's own structure is not camera data: its strips and sizes are left out.
            for (const int tag : {256, 257, 258, 273, 279})
                EXPECT_FALSE(HasTag(text, tag)) << tag << "\n" << text;
        }
    }
    // CameraTiff's 16-bit samples must open as a 16-bit document.
    EXPECT_EQ(platform::OpenImage(folder.Path("raw.tif")).content.depth, 16);
}

TEST(Metadata, ATiffsOtherImagesStayOutOfTheKeptExif)
{
    // A TIFF whose IFD0 links a reduced-size copy through SubIFDs: the copy's strips and sizes
    // describe pixels the document does not hold, and must not reach a saved file's EXIF.
    TiffBuilder tiff;
    // Made before any tag so the reduced copy is IFD 1; tag 330 links it from IFD0 below.
    const int reduced = tiff.NewIfd();
    tiff.Longs(0, 256, {2});
    tiff.Longs(0, 257, {1});
    tiff.Shorts(0, 258, {8});
    tiff.Shorts(0, 262, {1});
    tiff.Link(0, 330, reduced);
    tiff.Ascii(0, 271, "Canon");
    tiff.Longs(reduced, 256, {1});
    tiff.Longs(reduced, 257, {1});
    tiff.Longs(reduced, 273, {8});
    tiff.Longs(reduced, 279, {1});
    tiff.Strip(0, Bytes {10, 200});
    fixtures::ScratchFolder folder;
    fixtures::WriteFile(folder.Path("pages.tif"), tiff.Build());
    // Confirms the metadata library sees the linked copy as SubImage1, so the check on the saved
    // file cannot pass merely because nothing was there.
    ASSERT_NE(Value(Tags(folder.Path("pages.tif")), "Exif.SubImage1.ImageWidth"), "(absent)");

    platform::SaveImage(platform::OpenImage(folder.Path("pages.tif")), folder.Path("out.jpg"));
    const auto tags = Tags(folder.Path("out.jpg"));
    EXPECT_EQ(Value(tags, "Exif.Image.Make"), "Canon");
    for (const auto& [key, value] : tags)
        EXPECT_EQ(key.find("SubImage"), std::string::npos) << key;
}

struct Conversion {
    const char* name;
    bool iptc; // the format holds IPTC
};

TEST(Metadata, SavingKeepsExifXmpIptcAndProfileWithTheChangedFieldsUpToDate)
{
    fixtures::ScratchFolder folder;
    const std::string source = folder.Path("camera.jpg");
    fixtures::Image image = fixtures::Pattern(24, 16, 3, 8, false);
    // 240 ppi must come back as XResolution 240/1 in every saved format.
    image.ppi = 240;
    image.exif = CameraBlock();
    image.icc = fixtures::MakeProfile(false, "Camera RGB");
    fixtures::WriteImage(source, image, false);
    const std::string thumbnail = folder.Path("thumbnail.jpg");
    fixtures::WriteImage(thumbnail, fixtures::Pattern(8, 8, 3, 8, false), false);
    AddThumbnail(source, thumbnail);
    AddRightsAndKeywords(source);
    // These asserts prove the keywords and the thumbnail are in the source, so their state after
    // saving means something.
    ASSERT_EQ(Value(Tags(source), "Iptc.Application2.Keywords"), "harbour, boats");
    ASSERT_NE(Value(Tags(source), "Exif.Thumbnail.JPEGInterchangeFormat"), "(absent)");

    platform::Document document = platform::OpenImage(source);
    // Halved, as a resize would leave it.
    document.content.width = 12;
    document.content.height = 8;
    document.content.layers[0].pixels = std::make_shared<const platform::Raster>(12, 8, 3, 0.5f);

    const bool exiftool = HasExiftool();
    const Conversion conversions[]
        = {{"out.jpg", true}, {"out.tif", true}, {"out.png", true}, {"out.webp", false}};
    for (const Conversion& conversion : conversions) {
        SCOPED_TRACE(conversion.name);
        const std::string path = folder.Path(conversion.name);
        platform::SaveImage(document, path);

        const std::string iptcKeywords = conversion.iptc ? "harbour, boats" : "(absent)";
        const std::string iptcCopyright = conversion.iptc ? kRights : "(absent)";
        const std::pair<const char*, std::string> written[] = {
            {"Exif.Image.Make", "Canon"},
            {"Exif.Image.Model", "Canon EOS 350D DIGITAL"},
            {"Exif.Photo.ExposureTime", "1/80"},
            {"Exif.Photo.PixelXDimension", "12"},
            {"Exif.Photo.PixelYDimension", "8"},
            {"Exif.Image.Orientation", "1"},
            {"Exif.Image.XResolution", "240/1"},
            {"Exif.Image.Software", "Dozerid"},
            {"Exif.Thumbnail.JPEGInterchangeFormat", "(absent)"}, // a thumbnail of the picture before the run
            {"Xmp.dc.rights", std::string("lang=\"x-default\" ") + kRights},
            {"Iptc.Application2.Keywords", iptcKeywords},
            {"Iptc.Application2.Copyright", iptcCopyright},
        };
        const auto tags = Tags(path);
        for (const auto& [key, value] : written)
            EXPECT_EQ(Value(tags, key), value) << key;
        // The profile is read back through libvips and recognised by the description lcms2 wrote
        // into it.
        EXPECT_EQ(fixtures::DescriptionOf(fixtures::ReadImage(path).icc), "Camera RGB");

        // The saved file must open again with the new size and the exposure still in its EXIF
        // text.
        const platform::Document again = platform::OpenImage(path);
        EXPECT_EQ(again.content.width, 12);
        EXPECT_TRUE(HasPiece(again.exifText, "EXIF tag 133434 1/80")) << again.exifText;

        if (!exiftool)
            continue;
        // The same facts as exiftool names them, numbers as numbers.
        const std::pair<const char*, std::string> read[] = {
            {"Model", "Canon EOS 350D DIGITAL"},
            {"ExposureTime", "0.0125"},
            {"ExifImageWidth", "12"},
            {"ExifImageHeight", "8"},
            {"Orientation", "1"},
            {"Software", "Dozerid"},
            {"Rights", kRights},
            {"ThumbnailImage", "(absent)"},
            {"ProfileDescription", "Camera RGB"},
            {"Keywords", iptcKeywords},
            {"CopyrightNotice", iptcCopyright},
        };
        const auto fromExiftool = ExiftoolTags(path);
        for (const auto& [key, value] : read)
            EXPECT_EQ(Value(fromExiftool, key), value) << key;
    }
}

TEST(Metadata, OpenRasterKeepsTheBlocksInItsComposite)
{
    fixtures::ScratchFolder folder;
    const std::string source = folder.Path("camera.jpg");
    fixtures::Image image = fixtures::Pattern(24, 16, 3, 8, false);
    image.exif = CameraBlock();
    fixtures::WriteImage(source, image, false);
    AddRightsAndKeywords(source);
    platform::SaveOpenRaster(platform::OpenImage(source), folder.Path("layered.ora"));

    const std::string merged = folder.Path("mergedimage.png");
    // unzip -p writes the archive member to standard output, which the shell redirects into a file
    // the metadata library can open.
    ASSERT_EQ(
        std::system(
            ("unzip -p '" + folder.Path("layered.ora") + "' mergedimage.png > '" + merged + "'").c_str()),
        0);
    const auto tags = Tags(merged);
    EXPECT_EQ(Value(tags, "Exif.Photo.ExposureTime"), "1/80");
    // The pixel dimension written is the document's width of 24.
    EXPECT_EQ(Value(tags, "Exif.Photo.PixelXDimension"), "24");
    EXPECT_EQ(Value(tags, "Xmp.dc.rights"), std::string("lang=\"x-default\" ") + kRights);
    EXPECT_EQ(Value(tags, "Iptc.Application2.Keywords"), "harbour, boats");
    EXPECT_EQ(fixtures::ReadImage(merged).width, 24);
}

// A picture of four flat quadrants (JPEG keeps flat 8 x 8 blocks nearly exact): stored top
// left 0, top right 255, bottom left 128, bottom right 64.
fixtures::Image Quadrants()
{
    fixtures::Image image;
    image.width = 32;
    image.height = 16;
    image.bands = 1;
    // Halves of eight rows and sixteen columns make each quadrant two 8 x 8 JPEG blocks wide and
    // one high, flat throughout.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.samples.push_back(static_cast<uint16_t>(y < 8 ? (x < 16 ? 0 : 255) : (x < 16 ? 128 : 64)));
    return image;
}

TEST(Metadata, TurnedPicturesOpenUprightAndSaveWithOrientationOne)
{
    const struct {
        uint16_t orientation;
        int topLeft, topRight, bottomLeft, bottomRight; // of the upright picture
    } cases[] = {
        // 6: the stored top row becomes the right column, so the stored bottom left is at the top left.
        {6, 128, 0, 64, 255},
        // 8: the stored top row becomes the left column, read upwards.
        {8, 255, 64, 0, 128},
    };
    fixtures::ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        const std::string path = folder.Path("portrait" + std::to_string(c.orientation) + ".jpg");
        fixtures::Image image = Quadrants();
        image.exif = CameraBlock(c.orientation);
        fixtures::WriteImage(path, image, true);
        // Confirms the writer kept the tag, so an upright result below comes from applying it.
        ASSERT_EQ(Value(Tags(path), "Exif.Image.Orientation"), std::to_string(c.orientation));

        const platform::Document header = platform::OpenImageHeader(path);
        // Turning swaps the sides: the stored 32 x 16 picture must report 16 x 32 even from the
        // header alone.
        EXPECT_EQ(header.content.width, 16);
        EXPECT_EQ(header.content.height, 32);
        const platform::Document document = platform::OpenImage(path);
        ASSERT_EQ(document.content.width, 16);
        ASSERT_EQ(document.content.height, 32);
        const platform::Raster& pixels = *document.content.layers[0].pixels;
        ASSERT_EQ(pixels.width, 16);
        // Levels are read on the 0 to 255 scale at points well inside each of the four 8 x 16
        // quadrants of the upright picture, with 4 levels of slack for JPEG loss.
        const auto level = [&](int x, int y) { return pixels.At(x, y, 0) * 255.0f; };
        EXPECT_NEAR(level(4, 4), c.topLeft, 4);
        EXPECT_NEAR(level(12, 4), c.topRight, 4);
        EXPECT_NEAR(level(4, 28), c.bottomLeft, 4);
        EXPECT_NEAR(level(12, 28), c.bottomRight, 4);
        // Once turned, the document's own EXIF text says orientation 1.
        EXPECT_TRUE(HasPiece(document.exifText, "EXIF tag 1274 1")) << document.exifText;

        const std::string saved = folder.Path("upright" + std::to_string(c.orientation) + ".jpg");
        platform::SaveImage(document, saved);
        // The saved file holds the turned pixels and says 1, so a reader does not turn it a second
        // time.
        EXPECT_EQ(Value(Tags(saved), "Exif.Image.Orientation"), "1");
        const fixtures::Image written = fixtures::ReadImage(saved);
        EXPECT_EQ(written.width, 16);
        EXPECT_EQ(written.height, 32);
        EXPECT_NEAR(written.At(4, 4, 0), c.topLeft, 4);
    }
}

// The JPEG with one more marker segment right after its start.
Bytes WithSegment(Bytes jpeg, uint8_t marker, const std::string& payload)
{
    // The segment length counts its own two bytes plus the payload, but not FF and the marker.
    const std::size_t length = payload.size() + 2;
    Bytes segment {0xFF, marker, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    // Offset 2 is just after the start-of-image marker, so the new segment comes before all
    // others.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

TEST(Metadata, DamagedBlocksAreLeftOutWithOneWarning)
{
    fixtures::ScratchFolder folder;
    fixtures::WriteImage(folder.Path("plain.jpg"), fixtures::Pattern(8, 8, 3, 8, false), false);
    const Bytes plain = fixtures::ReadFile(folder.Path("plain.jpg"));
    const Bytes camera = CameraBlock();
    // Built with explicit lengths because the embedded NUL bytes would end a C-string constructor
    // early.
    const std::string exifHeader("Exif\0\0", 6);
    // The header, then only the first 30 bytes of a valid TIFF block, cut off inside its IFD.
    const std::string truncatedExif = exifHeader + std::string(camera.begin(), camera.begin() + 30);
    // A valid byte-order mark and 42, then four bytes taken as the first IFD's offset.
    const std::string brokenTiffExif = exifHeader + "II*\0" + std::string("\xF0\xFF\xFF\x0F", 4);
    // A packet with the XMP namespace header that stops inside dc:rights, leaving every element
    // open.
    const std::string badXmp = std::string("http://ns.adobe.com/xap/1.0/\0", 29)
        + "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
          "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
          "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:rights>";
    const struct {
        const char* name;
        std::string payload;
    } cases[] = {
        {"truncated EXIF", truncatedExif},
        {"EXIF with its IFD outside the block", brokenTiffExif},
        {"unterminated XMP", badXmp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path("damaged.jpg");
        // Marker E1 is APP1, which holds both EXIF and XMP, each told apart by the header at the
        // start of its payload.
        fixtures::WriteFile(path, WithSegment(plain, 0xE1, c.payload));
        std::vector<std::string> warnings;
        platform::Document document;
        ASSERT_NO_THROW(
            document = platform::OpenImage(path, [&](const std::string& w) { warnings.push_back(w); }));
        EXPECT_EQ(document.content.width, 8);
        // No XMP packet may be kept in any of the three cases.
        EXPECT_TRUE(document.xmpPacket.empty());
        // Exactly one warning per damaged block; when the count is wrong, the message shows the
        // first and the last.
        ASSERT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings[0] + " / " + warnings.back());
        EXPECT_NE(warnings[0].find("metadata"), std::string::npos) << warnings[0];
        // What is left is saved without complaint.
        EXPECT_NO_THROW(platform::SaveImage(document, folder.Path("saved.jpg")));
    }
}

} // namespace
