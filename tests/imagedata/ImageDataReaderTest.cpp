// The image-data reader played through the platform: its three answers in the registry.
#include "AuxiliaryPlugins.h"
#include "Terminology.h"
#include "TestDocuments.h"

namespace {

using namespace aux_test;
using platform::ActionDescriptor;
using platform::StringIDToTypeID;

// In the tests, command 0 asks for image information, 1 for a pixel block and 2 for the mean of
// the first channel.
ActionDescriptor Command(int32_t command)
{
    ActionDescriptor parameters;
    parameters.Put(StringIDToTypeID("command"), command);
    return parameters;
}

// A block request is command 1 plus the offset and size of the rectangle to read.
ActionDescriptor Block(int32_t x, int32_t y, int32_t width, int32_t height)
{
    ActionDescriptor parameters = Command(1);
    parameters.Put(StringIDToTypeID("imageOffsetX"), x);
    parameters.Put(StringIDToTypeID("imageOffsetY"), y);
    parameters.Put(StringIDToTypeID("imageWidth"), width);
    parameters.Put(StringIDToTypeID("imageHeight"), height);
    return parameters;
}

int32_t Integer(const ActionDescriptor& answer, const char* key)
{
    const int32_t* value = answer.Get<int32_t>(StringIDToTypeID(key));
    EXPECT_NE(value, nullptr) << key;
    // -1 stands in when the key is missing, after the failure has been added.
    return value != nullptr ? *value : -1;
}

class ImageDataReaderTest : public AuxiliaryPluginsTest {
protected:
    // Plays the reader and takes its answer out of the registry entry.
    std::optional<ActionDescriptor> Ask(
        const ActionDescriptor* parameters, const char* entry, PIErr expected = piNoErr)
    {
        // The answer is copied and then erased from the registry, so a later Ask cannot pick up a
        // stale entry. The result is nullopt when the reader registered nothing.
        EXPECT_EQ(Play(kImageDataEvent, parameters), expected);
        const ActionDescriptor* answer = Registered(entry);
        if (answer == nullptr)
            return std::nullopt;
        ActionDescriptor copy = *answer;
        host.registry.erase(entry);
        return copy;
    }

    double Mean()
    {
        const ActionDescriptor request = Command(2);
        // The mean comes back under "histogramData", not "imageData".
        const std::optional<ActionDescriptor> answer = Ask(&request, "histogramData");
        const double* mean = answer ? answer->Get<double>(StringIDToTypeID("mean")) : nullptr;
        EXPECT_NE(mean, nullptr);
        return mean != nullptr ? *mean : -1;
    }
};

TEST_F(ImageDataReaderTest, ImageInformationDescribesTheFilterArea)
{
    Open(platform::MakeDocument(300, 200, platform::ColorMode::RGB, 16, [](int, int, int) { return 0; }));
    const ActionDescriptor request = Command(0);
    std::optional<ActionDescriptor> answer = Ask(&request, "imageData");
    ASSERT_TRUE(answer);
    EXPECT_EQ(Integer(*answer, "imageWidth"), 300);
    EXPECT_EQ(Integer(*answer, "imageHeight"), 200);
    EXPECT_EQ(Integer(*answer, "imageDepth"), 16);

    // Without a command, or without any descriptor, the answer is the same.
    EXPECT_TRUE(Ask(nullptr, "imageData"));
    const ActionDescriptor none;
    EXPECT_TRUE(Ask(&none, "imageData"));

    // With a selection the filter area is its bounds.
    platform::Document& document = *host.FrontDocument();
    auto selection = std::make_shared<platform::Raster>(300, 200, 1);
    for (int y = 50; y < 70; ++y) {
        for (int x = 10; x < 40; ++x)
            selection->At(x, y, 0) = 1.0f;
    }
    document.content.selection = selection;
    // The selection covers columns 10..39 and rows 50..69, so its bounds are 30 by 20.
    answer = Ask(&request, "imageData");
    ASSERT_TRUE(answer);
    EXPECT_EQ(Integer(*answer, "imageWidth"), 30);
    EXPECT_EQ(Integer(*answer, "imageHeight"), 20);
}

TEST_F(ImageDataReaderTest, APixelBlockHoldsTheInterleavedRowsOfAllPlanes)
{
    // Each plane gets a different offset, so swapped planes or rows would show up as wrong bytes.
    auto sample = [](int x, int y, int c) { return (x * 3 + y * 5 + c * 70) % 256; };
    Open(platform::MakeDocument(40, 30, platform::ColorMode::RGB, 8, sample, true));
    const ActionDescriptor request = Block(5, 7, 6, 4);
    const std::optional<ActionDescriptor> answer = Ask(&request, "imageData");
    ASSERT_TRUE(answer);
    const int32_t rowBytes = Integer(*answer, "imageRowBytes");
    const int32_t planes = Integer(*answer, "imagePlanes");
    EXPECT_EQ(planes, 4) << "red, green, blue and transparency";
    // rowBytes may be larger than width x planes. The bytes of pixel (x, y) in plane c sit at y x
    // rowBytes + x x planes + c.
    EXPECT_GE(rowBytes, 6 * planes);
    const auto* data = answer->Get<platform::RawData>(StringIDToTypeID("imageData"));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->bytes.size(), static_cast<std::size_t>(4 * rowBytes));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            for (int c = 0; c < planes; ++c)
                EXPECT_EQ(data->bytes[y * rowBytes + x * planes + c], sample(5 + x, 7 + y, c))
                    << "pixel " << x << "," << y << " plane " << c;
        }
    }
}

TEST_F(ImageDataReaderTest, ABlockOutsideTheDocumentIsRefused)
{
    Open(platform::MakeDocument(20, 20, platform::ColorMode::RGB, 8, [](int, int, int) { return 9; }));
    const ActionDescriptor outside = Block(15, 0, 10, 5);
    const ActionDescriptor empty = Block(0, 0, 0, 5);
    const ActionDescriptor overflowing = Block(0x7FFFFFF0, 0, 100, 1);
    // 15 + 10 passes the width of 20, width 0 is empty, and 0x7FFFFFF0 + 100 overflows a 32-bit
    // integer. All three are refused and register nothing.
    for (const ActionDescriptor* request : {&outside, &empty, &overflowing})
        EXPECT_FALSE(Ask(request, "imageData", piParamErr));
    // The reader still answers afterwards: its buffers were given back.
    const ActionDescriptor inside = Block(0, 0, 20, 20);
    EXPECT_TRUE(Ask(&inside, "imageData"));
}

TEST_F(ImageDataReaderTest, TheMeanOfTheFirstChannel)
{
    struct Case {
        const char* what;
        int width, height, depth;
        std::function<int(int, int, int)> sample;
        double mean;
    };
    // 300 x 260 covers four tiles of which three are smaller than 256 x 256; the mean of
    // x mod 256 over 300 columns is (256 x 127.5 + 44 x 21.5) / 300 = 112.0533...
    const Case cases[] = {
        {"black", 10, 10, 8, [](int, int, int) { return 0; }, 0.0},
        {"white", 10, 10, 8, [](int, int, int) { return 255; }, 255.0},
        {"green and blue do not count", 5, 5, 8, [](int, int, int c) { return c == 0 ? 40 : 250; }, 40.0},
        {"tiles", 300, 260, 8, [](int x, int, int c) { return c == 0 ? x % 256 : 0; },
            (256 * 127.5 + 44 * 21.5) / 300},
        {"16-bit white", 8, 8, 16, [](int, int, int) { return 65535; }, 255.0},
        // 32768 of 65535 reaches plug-ins as 16384.25 rounded, half of 32768.
        {"16-bit middle", 8, 8, 16, [](int, int, int) { return 32768; }, 127.5},
    };
    for (const Case& c : cases) {
        // Each case opens a new document, and Mean reads whichever document the host treats as the
        // front one.
        Open(platform::MakeDocument(c.width, c.height, platform::ColorMode::RGB, c.depth, c.sample));
        EXPECT_NEAR(Mean(), c.mean, 1e-9) << c.what;
    }
}

TEST_F(ImageDataReaderTest, ASecondAnswerReplacesTheFirst)
{
    Open(platform::MakeDocument(10, 10, platform::ColorMode::RGB, 8, [](int, int, int) { return 20; }));
    const ActionDescriptor request = Command(2);
    // This first answer is left in the registry, so Mean only passes when the second play replaces
    // it with the mean of 30.
    EXPECT_EQ(Play(kImageDataEvent, &request), piNoErr);
    Open(platform::MakeDocument(10, 10, platform::ColorMode::RGB, 8, [](int, int, int) { return 30; }));
    EXPECT_DOUBLE_EQ(Mean(), 30.0);
}

TEST_F(ImageDataReaderTest, AnUnknownCommandRegistersNothing)
{
    Open(platform::MakeDocument(10, 10, platform::ColorMode::RGB, 8, [](int, int, int) { return 20; }));
    for (const int32_t command : {3, -1, 1000}) {
        const ActionDescriptor request = Command(command);
        // Commands outside 0..2 are refused, and no registry entry is made under either name.
        EXPECT_EQ(Play(kImageDataEvent, &request), piParamErr) << command;
    }
    EXPECT_EQ(Registered("imageData"), nullptr);
    EXPECT_EQ(Registered("histogramData"), nullptr);
}

TEST_F(ImageDataReaderTest, AnEmptySelectionHasNoMean)
{
    platform::Document& document
        = Open(platform::MakeDocument(10, 10, platform::ColorMode::RGB, 8, [](int, int, int) { return 20; }));
    document.content.selection = std::make_shared<platform::Raster>(10, 10, 1);
    const ActionDescriptor request = Command(2);
    // With no selected pixels there is nothing to average, so the play fails and no histogramData
    // entry is registered.
    EXPECT_FALSE(Ask(&request, "histogramData", piParamErr));
}

} // namespace
