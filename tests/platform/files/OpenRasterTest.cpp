/*
 * Tests platform::SaveOpenRaster by saving a three-layer document and reading the archive back
 * with a small zip reader built on zlib. ReadZip walks the archive from its end record through the
 * central directory to each local header, cross-checking them and each entry's CRC; Elements and
 * Attributes then pull the image and layer elements out of stack.xml. The checks cover entry order
 * and storage, layer names, blend modes, opacity and visibility, the layer PNGs, the merged image,
 * the thumbnail size, and that a failed save leaves the folder empty.
 */
#include "ImageFile.h"

#include "Fixtures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using fixtures::Bytes;
using platform::ColorMode;
using platform::Document;

// A zip archive read by the book: the end record, the central directory, then each entry's
// local header and data, checked against the directory and its CRC.
struct ZipEntry {
    std::string name;
    // Compression method from the central directory: 0 means stored, any other value is inflated.
    uint16_t method;
    Bytes data; // uncompressed
};

// Reads a little-endian unsigned value of size bytes at offset, looping from the last byte down so
// it ends up most significant; e.g. bytes 50 4b 05 06 give 0x06054b50. Reading past the end
// throws.
uint32_t Little(const Bytes& bytes, std::size_t offset, int size)
{
    if (offset + size > bytes.size())
        throw std::runtime_error("read past the end of the archive");
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[offset + i];
    return value;
}

Bytes Inflate(const Bytes& compressed, std::size_t size)
{
    Bytes out(size);
    z_stream stream {};
    // -MAX_WBITS selects raw deflate, the form zip entries use, with no zlib header or checksum.
    inflateInit2(&stream, -MAX_WBITS);
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // One Z_FINISH call into a buffer of exactly the expected size: anything but a complete
    // stream, including data longer than size, throws.
    const int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("an entry does not inflate");
    return out;
}

std::vector<ZipEntry> ReadZip(const Bytes& zip)
{
    // Assumes no archive comment, so the 22-byte end record is the file's tail.
    const std::size_t end = zip.size() - 22; // end record without a comment
    EXPECT_EQ(Little(zip, end, 4), 0x06054b50u);
    // End record offsets: 10 holds the entry count, 12 the directory size, 16 the directory
    // offset.
    const uint32_t count = Little(zip, end + 10, 2);
    std::size_t directory = Little(zip, end + 16, 4);
    EXPECT_EQ(directory + Little(zip, end + 12, 4), end) << "the directory ends where the end record starts";
    std::vector<ZipEntry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        EXPECT_EQ(Little(zip, directory, 4), 0x02014b50u);
        // Central directory record: method at 10, CRC at 16, compressed and uncompressed sizes at
        // 20 and 24, name, extra and comment lengths at 28, 30 and 32, local header offset at 42;
        // the name follows the 46 fixed bytes.
        const uint16_t method = static_cast<uint16_t>(Little(zip, directory + 10, 2));
        const uint32_t crc = Little(zip, directory + 16, 4);
        const uint32_t compressedSize = Little(zip, directory + 20, 4);
        const uint32_t size = Little(zip, directory + 24, 4);
        const uint32_t nameLength = Little(zip, directory + 28, 2);
        const uint32_t extraLength = Little(zip, directory + 30, 2);
        const uint32_t commentLength = Little(zip, directory + 32, 2);
        const uint32_t local = Little(zip, directory + 42, 4);
        const std::string name(zip.begin() + directory + 46, zip.begin() + directory + 46 + nameLength);

        // The local header must repeat the directory's method, CRC and name; its own name and
        // extra lengths, which may differ from the directory's, place the data after its 30 fixed
        // bytes.
        EXPECT_EQ(Little(zip, local, 4), 0x04034b50u) << name;
        EXPECT_EQ(Little(zip, local + 8, 2), method) << name;
        EXPECT_EQ(Little(zip, local + 14, 4), crc) << name;
        const uint32_t localName = Little(zip, local + 26, 2);
        const uint32_t localExtra = Little(zip, local + 28, 2);
        EXPECT_EQ(std::string(zip.begin() + local + 30, zip.begin() + local + 30 + localName), name);
        const std::size_t start = local + 30 + localName + localExtra;
        const Bytes stored(zip.begin() + start, zip.begin() + start + compressedSize);
        // Stored entries are used as they are; others are inflated to the recorded uncompressed
        // size.
        Bytes data = method == 0 ? stored : Inflate(stored, size);
        EXPECT_EQ(data.size(), size) << name;
        // crc32 over the uncompressed data must equal the recorded CRC.
        EXPECT_EQ(crc32(0, data.data(), static_cast<uInt>(data.size())), crc) << name;
        entries.push_back({name, method, std::move(data)});
        // Advances past this record's fixed part and its three variable fields to the next record.
        directory += 46 + nameLength + extraLength + commentLength;
    }
    return entries;
}

// A 16-bit RGB document of 3 x 1 pixels:
//   0 "Paper"   background, (0.2, 0.4, 0.6) as 13107, 26214, 39321
//   1 "Ink & <Shadow>" multiply, 50 %, pixels (1, 0, 0) at alpha 39321 (0.6), mask 0, 0.5, 1
//   2 "Notes"   hidden, an unknown blend mode, opaque white
Document Layered()
{
    Document document;
    platform::DocumentContent& content = document.content;
    content.mode = ColorMode::RGB;
    content.depth = 16;
    content.width = 3;
    content.height = 1;
    content.resolution = 300.0;

    platform::Layer paper;
    paper.name = "Paper";
    paper.background = true;
    paper.pixels
        = fixtures::Levels(3, 1, 3, 16, {13107, 26214, 39321, 13107, 26214, 39321, 13107, 26214, 39321});

    platform::Layer ink;
    ink.name = "Ink & <Shadow>";
    // Four characters packed high byte first into one integer, forming the multiply key.
    ink.blendMode = 'M' << 24 | 'l' << 16 | 't' << 8 | 'p';
    ink.opacity = 50.0;
    ink.pixels = fixtures::Levels(3, 1, 4, 16, {65535, 0, 0, 39321, 65535, 0, 0, 39321, 65535, 0, 0, 39321});
    ink.mask = fixtures::Levels(3, 1, 1, 16, {0, 32768, 65535});

    platform::Layer notes;
    notes.name = "Notes";
    notes.visible = false;
    // zzzz matches no known mode, which the save is expected to write as svg:src-over.
    notes.blendMode = 'Z' << 24 | 'z' << 16 | 'z' << 8 | 'z';
    notes.pixels = fixtures::Levels(3, 1, 4, 16, std::vector<int>(12, 65535));

    // Bottom first: the stack below lists them top first, so Notes comes out first there.
    content.layers = {paper, ink, notes};
    return document;
}

// The name="value" attributes of one XML element.
std::map<std::string, std::string> Attributes(const std::string& element)
{
    std::map<std::string, std::string> attributes;
    // For each =" the name runs from just after the last space before it, and the value up to the
    // next quote; entities are left as written, so escaped names are compared raw.
    for (std::size_t equals = element.find("=\""); equals != std::string::npos;) {
        const std::size_t nameStart = element.rfind(' ', equals) + 1;
        const std::size_t valueEnd = element.find('"', equals + 2);
        attributes[element.substr(nameStart, equals - nameStart)] = element.substr(equals + 2, valueEnd - equals - 2);
        equals = element.find("=\"", valueEnd);
    }
    return attributes;
}

// Every <tag ...> element of the text, in order.
std::vector<std::string> Elements(const std::string& text, const std::string& tag)
{
    std::vector<std::string> elements;
    // The space after the tag keeps longer tag names sharing the prefix from matching, such as
    // <layers for layer; each element runs to the first > after its start.
    for (std::size_t start = text.find("<" + tag + " "); start != std::string::npos;
         start = text.find("<" + tag + " ", start + 1))
        elements.push_back(text.substr(start, text.find('>', start) - start + 1));
    return elements;
}

TEST(SaveOpenRaster, WritesTheLayersAsAnOpenRasterArchive)
{
    fixtures::ScratchFolder folder;
    const std::string path = folder.Path("layers.ora");
    platform::SaveOpenRaster(Layered(), path);
    // Only the archive remains in the folder, with nothing beside it.
    EXPECT_EQ(folder.Names(), std::vector<std::string> {"layers.ora"});

    const std::vector<ZipEntry> entries = ReadZip(fixtures::ReadFile(path));
    ASSERT_GE(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "mimetype");
    EXPECT_EQ(entries[0].method, 0) << "the mimetype entry is stored uncompressed";
    EXPECT_EQ(std::string(entries[0].data.begin(), entries[0].data.end()), "image/openraster");
    const Bytes file = fixtures::ReadFile(path);
    // The first local header has 30 fixed bytes, so its name starts at offset 30 and spans the 8
    // bytes of mimetype.
    EXPECT_EQ(std::string(file.begin() + 30, file.begin() + 38), "mimetype")
        << "first in the file, no extra field";

    std::map<std::string, Bytes> byName;
    for (const ZipEntry& entry : entries)
        byName[entry.name] = entry.data;
    ASSERT_TRUE(byName.count("stack.xml"));
    const std::string stack(byName["stack.xml"].begin(), byName["stack.xml"].end());
    ASSERT_EQ(Elements(stack, "image").size(), 1u) << stack;
    const std::map<std::string, std::string> image = Attributes(Elements(stack, "image")[0]);
    EXPECT_EQ(image.at("w"), "3");
    EXPECT_EQ(image.at("h"), "1");

    // Top first.
    std::vector<std::map<std::string, std::string>> layers;
    for (const std::string& element : Elements(stack, "layer"))
        layers.push_back(Attributes(element));
    ASSERT_EQ(layers.size(), 3u) << stack;
    EXPECT_EQ(layers[0].at("name"), "Notes");
    EXPECT_EQ(layers[0].at("visibility"), "hidden");
    // The unknown blend mode of Notes is written as plain source-over.
    EXPECT_EQ(layers[0].at("composite-op"), "svg:src-over");
    // The name stays XML-escaped because Attributes does not unescape.
    EXPECT_EQ(layers[1].at("name"), "Ink &amp; &lt;Shadow&gt;");
    EXPECT_EQ(layers[1].at("composite-op"), "svg:multiply");
    // An opacity of 50 percent is written as a fraction.
    EXPECT_EQ(std::stod(layers[1].at("opacity")), 0.5);
    EXPECT_EQ(layers[1].at("visibility"), "visible");
    EXPECT_EQ(layers[2].at("name"), "Paper");
    EXPECT_EQ(std::stod(layers[2].at("opacity")), 1.0);

    // The ink layer's PNG: 16 bits, its mask multiplied into its alpha: 39321 * (0, 32768, 65535) / 65535.
    const std::string inkSource = layers[1].at("src");
    ASSERT_TRUE(byName.count(inkSource)) << inkSource;
    const fixtures::Image ink = fixtures::ReadImageBuffer(byName[inkSource]);
    EXPECT_EQ(ink.depth, 16);
    ASSERT_EQ(ink.bands, 4);
    const int inkAlpha[] = {0, 19661, 39321}; // 39321 * 32768 / 65535 = 19660.8
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(ink.At(x, 0, 0), 65535);
        EXPECT_EQ(ink.At(x, 0, 3), inkAlpha[x]) << "pixel " << x;
    }
    const fixtures::Image paper = fixtures::ReadImageBuffer(byName[layers[2].at("src")]);
    EXPECT_EQ(paper.bands, 3);
    // The middle paper pixel's green level survives at full 16-bit precision.
    EXPECT_EQ(paper.At(1, 0, 1), 26214);

    // The composite leaves out the hidden layer and multiplies the ink over the opaque paper:
    // as = 0.6 * 0.5 * mask; C = as * ink * paper + (1 - as) * paper.
    const fixtures::Image merged = fixtures::ReadImageBuffer(byName.at("mergedimage.png"));
    ASSERT_EQ(merged.bands, 3);
    const double masks[] = {0.0, 32768.0 / 65535.0, 1.0};
    const double paperLevels[] = {13107, 26214, 39321};
    for (int x = 0; x < 3; ++x) {
        // For pixel 2 the mask is 1, so sourceAlpha is 0.6 x 0.5 = 0.3, and green becomes 0.3 x 0
        // + 0.7 x 26214 = 18349.8; the tolerance is one level.
        const double sourceAlpha = 39321.0 / 65535.0 * 0.5 * masks[x];
        const double inkLevels[] = {65535, 0, 0};
        for (int c = 0; c < 3; ++c) {
            const double multiplied = inkLevels[c] / 65535.0 * paperLevels[c];
            EXPECT_NEAR(
                merged.At(x, 0, c), sourceAlpha * multiplied + (1 - sourceAlpha) * paperLevels[c], 1.0)
                << "pixel " << x << " channel " << c;
        }
    }

    const fixtures::Image thumbnail = fixtures::ReadImageBuffer(byName.at("Thumbnails/thumbnail.png"));
    EXPECT_EQ(thumbnail.width, 3);
    // The thumbnail is 8-bit and keeps the 3-pixel width, being no wider than 256.
    EXPECT_EQ(thumbnail.depth, 8);
}

TEST(SaveOpenRaster, ShrinksTheThumbnailToFit256Pixels)
{
    Document document;
    document.content.width = 300;
    document.content.height = 150;
    platform::Layer layer;
    layer.background = true;
    layer.pixels = std::make_shared<platform::Raster>(300, 150, 3, 0.5f);
    document.content.layers = {layer};
    fixtures::ScratchFolder folder;
    platform::SaveOpenRaster(document, folder.Path("wide.ora"));
    for (const ZipEntry& entry : ReadZip(fixtures::ReadFile(folder.Path("wide.ora")))) {
        if (entry.name != "Thumbnails/thumbnail.png")
            continue;
        const fixtures::Image thumbnail = fixtures::ReadImageBuffer(entry.data);
        // 300 x 150 is scaled by 256 / 300, giving 256 x 128 with the aspect ratio kept.
        EXPECT_EQ(thumbnail.width, 256);
        EXPECT_EQ(thumbnail.height, 128);
        return;
    }
    // Reached only when no entry has the thumbnail's name.
    FAIL() << "no thumbnail";
}

TEST(SaveOpenRaster, AFailedSaveLeavesNothing)
{
    fixtures::ScratchFolder folder;
    const std::string path = folder.Path("missing/layers.ora");
    // The missing folder makes the save fail.
    EXPECT_THROW(platform::SaveOpenRaster(Layered(), path), platform::FileError);
    Document lab = Layered();
    lab.content.mode = ColorMode::Lab;
    // A Lab document is refused as well.
    EXPECT_THROW(platform::SaveOpenRaster(lab, folder.Path("lab.ora")), platform::FileError);
    // Neither failed save leaves any file, partial or temporary, in the folder.
    EXPECT_TRUE(folder.Names().empty());
}

} // namespace
