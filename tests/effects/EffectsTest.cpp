// Every effect of both libraries, played the way dozerid apply plays it, on each test
// image it is offered for: none may fail, each must change the picture, and the document
// must be left clean (named layers, no selection).
#include "Commands.h"
#include "EngineRequests.h"
#include "Fixtures.h"
#include "Host.h"
#include "ImageFile.h"
#include "Terminology.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace platform;

struct TestImage {
    const char* name;
    int bands;
    int depth;
    bool gray;
    double ppi;
    const char* profile; // description of an ICC profile to embed, or null
    bool camera;
};

// The images: a camera JPEG, a grayscale scan, a ProPhoto TIFF, an sRGB PNG.
const TestImage kImages[] = {
    {"camera.jpg", 3, 8, false, 300, "sRGB IEC61966-2.1", true},
    {"scan.tif", 1, 16, true, 600, nullptr, false},
    {"prophoto.tif", 3, 16, false, 240, "ProPhoto RGB", false},
    {"web.png", 3, 8, false, 72, "sRGB IEC61966-2.1", false},
};

void PrintTo(const TestImage& image, std::ostream* out)
{
    *out << image.name;
}

class EffectsTest : public ::testing::TestWithParam<TestImage> {
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (std::filesystem::path(scratch.Path("config"))).c_str(), 1);
        AddAllCommands(host);
        host.LoadPlugins(PLUGINS_DIR);
        const TestImage& image = GetParam();
        fixtures::Image picture = fixtures::Pattern(160, 120, image.bands, image.depth, false);
        picture.ppi = image.ppi;
        if (image.profile != nullptr)
            picture.icc = fixtures::MakeProfile(image.gray, image.profile);
        if (image.camera)
            picture.exif = fixtures::CameraExif();
        path = scratch.Path(image.name);
        fixtures::WriteImage(path, picture, image.gray);
    }

    fixtures::ScratchFolder scratch;
    Host host;
    std::string path;
};

TEST_P(EffectsTest, EveryOfferedEffectPlaysAndChangesThePicture)
{
    const Document& opened = host.AddDocument(OpenImage(path));
    const int id = opened.id;
    const std::vector<OfferedEffect> effects = ListOffered(host);
    ASSERT_FALSE(effects.empty());
    for (const OfferedEffect& effect : effects) {
        SCOPED_TRACE(effect.module + " / " + effect.set + " / " + effect.effect);
        Document& document = *host.FindDocument(id);
        const DocumentContent before = document.content;
        std::string message;
        const PIErr code = PlayEffect(host, effect, &message);
        EXPECT_EQ(code, piNoErr) << message;
        EXPECT_EQ(host.FrontDocument()->id, id) << "the picture is in front again";
        if (code == piNoErr) {
            const DocumentContent& after = document.content;
            EXPECT_EQ(after.selection, nullptr) << "no stray selection";
            EXPECT_GT(after.layers.size(), before.layers.size()) << "the effect leaves its own layer";
            for (const Layer& layer : after.layers)
                EXPECT_FALSE(layer.name.empty());
        }
        EXPECT_EQ(host.Documents().size(), 1u) << "no document left open";
        document.content = before; // the next effect starts from the picture
    }
}

INSTANTIATE_TEST_SUITE_P(Images, EffectsTest, ::testing::ValuesIn(kImages),
                         [](const auto& info) { return std::string(info.param.name).substr(0, std::string(info.param.name).find('.')); });

} // namespace
