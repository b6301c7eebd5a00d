// Reading the preview document's pixels back: the image-data reader's answers as the
// engine takes them (never beyond the data an answer holds), and the 16-to-8-bit
// conversion.
#include "Fixtures.h"
#include "ImageDataReaderPlugin.h"
#include "PlatformFixture.h"
#include "Terminology.h"
#include "dialog/PreviewPicture.h"
#include "host/ImageDataReading.h"

#include <cstring>
#include <optional>

namespace {

using platform::ActionDescriptor;
using platform::StringIDToTypeID;

constexpr const char* kReaderEvent = "788F5A74-B008-4992-839A-4818417D2B2D";

class PixelReadingTest : public PlatformFixture {
protected:
    // The reader stands in as a command that registers answer (none: nothing) under
    // "imageData" and remembers the request.
    void AnswerWith(std::optional<ActionDescriptor> answer)
    {
        host.AddCommand(StringIDToTypeID(kReaderEvent),
            [this, answer](platform::Host& host, const ActionDescriptor& command, PIDialogPlayOptions,
                ActionDescriptor&) {
                request = command;
                if (answer)
                    host.registry["imageData"] = platform::RegistryEntry {*answer, false};
            });
    }

    ActionDescriptor request;
};

// A pixel answer: row bytes, planes and data of length bytes 0, 1, 2, ...; a negative
// length leaves the data out.
ActionDescriptor PixelAnswer(int32_t rowBytes, int32_t planes, int length)
{
    ActionDescriptor answer;
    answer.Put(StringIDToTypeID("imageRowBytes"), rowBytes);
    answer.Put(StringIDToTypeID("imagePlanes"), planes);
    if (length >= 0) {
        platform::RawData data;
        for (int i = 0; i < length; ++i)
            data.bytes.push_back(static_cast<uint8_t>(i));
        answer.Put(StringIDToTypeID("imageData"), std::move(data));
    }
    return answer;
}

TEST_F(PixelReadingTest, TakesRowsOnlyWhenTheAnswerHoldsThemAll)
{
    // Asked for 3 x 2 pixels.
    struct Case {
        const char* what;
        int depth;
        int32_t rowBytes, planes;
        int length;
        bool taken;
    };
    for (const Case& c : {
             Case {"rows of exactly the pixels", 8, 9, 3, 18, true},
             Case {"rows longer than the pixels", 8, 12, 4, 24, true},
             Case {"16-bit rows", 16, 18, 3, 36, true},
             Case {"data one byte short", 8, 9, 3, 17, false},
             Case {"rows shorter than the pixels", 8, 8, 3, 16, false},
             Case {"16-bit rows of 8-bit length", 16, 9, 3, 18, false},
             Case {"no planes", 8, 9, 0, 18, false},
             Case {"negative row bytes", 8, -9, 3, 18, false},
             Case {"no data", 8, 9, 3, -1, false},
         }) {
        AnswerWith(PixelAnswer(c.rowBytes, c.planes, c.length));
        const std::optional<PixelRows> rows = ReadPixelRows(3, 2, c.depth);
        ASSERT_EQ(rows.has_value(), c.taken) << c.what;
        EXPECT_EQ(host.registry.count("imageData"), 0u) << c.what << ": the answer is taken out";
        if (!rows)
            continue;
        EXPECT_EQ(rows->rowBytes, c.rowBytes) << c.what;
        EXPECT_EQ(rows->planes, c.planes) << c.what;
        ASSERT_EQ(rows->bytes.size(), static_cast<std::size_t>(c.length)) << c.what;
        EXPECT_EQ(rows->bytes.back(), static_cast<uint8_t>(c.length - 1)) << c.what;
    }
    // The request: a block of the whole size from the top left corner.
    EXPECT_EQ(*request.Get<int32_t>(StringIDToTypeID("command")), 1);
    EXPECT_EQ(*request.Get<int32_t>(StringIDToTypeID("imageOffsetX")), 0);
    EXPECT_EQ(*request.Get<int32_t>(StringIDToTypeID("imageOffsetY")), 0);
    EXPECT_EQ(*request.Get<int32_t>(StringIDToTypeID("imageWidth")), 3);
    EXPECT_EQ(*request.Get<int32_t>(StringIDToTypeID("imageHeight")), 2);
}

TEST_F(PixelReadingTest, WithoutAnAnswerThereIsNothingToRead)
{
    // No reader at all.
    EXPECT_FALSE(ReadImageFacts());
    EXPECT_FALSE(ReadPixelRows(3, 2, 8));

    // An answer left from before must not pass for the reader's.
    host.registry["imageData"] = platform::RegistryEntry {PixelAnswer(9, 3, 18), false};
    AnswerWith(std::nullopt);
    EXPECT_FALSE(ReadPixelRows(3, 2, 8));
    EXPECT_FALSE(ReadImageFacts());

    ActionDescriptor noDepth;
    noDepth.Put(StringIDToTypeID("imageWidth"), int32_t {3});
    noDepth.Put(StringIDToTypeID("imageHeight"), int32_t {2});
    AnswerWith(noDepth);
    EXPECT_FALSE(ReadImageFacts());
}

TEST_F(PixelReadingTest, TheReaderAsBuiltAnswersSizeAndPixels)
{
    const fixtures::ScratchFolder folder;
    LoadImageDataReader(host, folder.Path("plug-ins"));
    // 8 bits with transparency: 4 planes; 16 bits: samples 0 to 32768.
    for (const int depth : {8, 16}) {
        const int top = depth == 8 ? 255 : 65535;
        host.AddDocument(platform::MakeDocument(
            3, 2, platform::ColorMode::RGB, depth,
            [top](int x, int, int c) { return c == 3 ? top : x * 100; }, depth == 8));
        const std::optional<ImageFacts> facts = ReadImageFacts();
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->width, 3);
        EXPECT_EQ(facts->height, 2);
        EXPECT_EQ(facts->depth, depth);
        const std::optional<PixelRows> rows = ReadPixelRows(3, 2, depth);
        ASSERT_TRUE(rows) << depth;
        const int planes = depth == 8 ? 4 : 3;
        ASSERT_EQ(rows->planes, planes);
        ASSERT_GE(rows->bytes.size(), std::size_t {2} * rows->rowBytes);
        // The second pixel of the second row, first plane: 100 (8 bits), 100 / 65535 of
        // 32768 rounded (16 bits).
        const uint8_t* sample = rows->bytes.data() + rows->rowBytes + planes * (depth / 8);
        uint16_t value = *sample;
        if (depth == 16)
            std::memcpy(&value, sample, sizeof value);
        EXPECT_EQ(value, depth == 8 ? 100 : 50) << depth;
    }
}

TEST(ConvertTo8BitTest, HalvesEachSampleAndEachRowInPlace)
{
    // Two rows of one pixel of two planes, rows 6 bytes apart (2 bytes of padding).
    const uint16_t samples[2][3] = {{0, 128, 0xEEEE}, {129, 32768, 0xEEEE}};
    unsigned char data[12];
    std::memcpy(data, samples, sizeof data);
    ConvertTo8Bit(data, 1, 2, 6, 2);
    // v * 10 / 1285: 0, 0 / 1, 255; the second row now starts at byte 3.
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(data[1], 0);
    EXPECT_EQ(data[3], 1);
    EXPECT_EQ(data[4], 255);

    const uint16_t middle = 16384;
    unsigned char one[2];
    std::memcpy(one, &middle, sizeof one);
    ConvertTo8Bit(one, 1, 1, 2, 1);
    EXPECT_EQ(one[0], 127) << "163840 / 1285 = 127.5";
}

} // namespace
