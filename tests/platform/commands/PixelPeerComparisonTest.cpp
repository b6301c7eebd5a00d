// The pixel commands beside ImageMagick's convert on the same images, where the two define the
// operation alike. Each comparison states its tolerance and why the two may differ that much.
#include "PixelTestSupport.h"

#include "Composite.h"
#include "Fixtures.h"

#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

using fixtures::Image;

// A 16-bit RGB test image with smooth areas, ramps, hard edges and fine noise in every channel.
Image TestImage(int width, int height, int seed)
{
    Image image;
    image.width = width;
    image.height = height;
    image.bands = 3;
    image.depth = 16;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned noise
                = (static_cast<unsigned>(x * 7919 + y * 104729 + seed * 1299709) * 2654435761u) >> 20;
            const double wave = 32768 + 24000 * std::sin((x + seed) / 5.0) * std::cos(y / 7.0);
            const double ramp = 65535.0 * x / (width - 1);
            const double blocks = ((x / 8 + y / 8 + seed) % 2) ? 52000 : 9000;
            image.samples.push_back(static_cast<uint16_t>(std::clamp(wave + noise % 2000, 0.0, 65535.0)));
            image.samples.push_back(
                static_cast<uint16_t>(std::clamp(ramp * 0.9 + noise % 4000, 0.0, 65535.0)));
            image.samples.push_back(static_cast<uint16_t>(blocks + noise % 3000));
        }
    }
    return image;
}

Document DocumentOf(const Image& image)
{
    std::vector<int> levels(image.samples.begin(), image.samples.end());
    return FromLevels(image.width, image.height, ColorMode::RGB, image.depth, levels);
}

// Runs ImageMagick's convert with the arguments; fails the test when it cannot.
void Convert(const std::string& arguments)
{
    const std::string command = "convert " + arguments + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0)
        << command << " (ImageMagick is installed by scripts/setup.sh)";
}

// The largest difference in 16-bit levels between our samples and convert's.
int LargestDifference(const std::vector<int>& ours, const Image& theirs)
{
    EXPECT_EQ(ours.size(), theirs.samples.size());
    int largest = 0;
    for (std::size_t i = 0; i < std::min(ours.size(), theirs.samples.size()); ++i)
        largest = std::max(largest, std::abs(ours[i] - static_cast<int>(theirs.samples[i])));
    return largest;
}

class PeerComparisonTest : public PixelCommandTest {
protected:
    PeerComparisonTest()
        : image(TestImage(64, 48, 1))
    {
        fixtures::WriteImage(Input(), image, false);
    }

    std::string Input() const { return folder.Path("in.png"); }

    // Our command on the test image, and convert's operation on the same file: their largest
    // difference in 16-bit levels.
    int Compare(const std::string& event, const ActionDescriptor& parameters, const std::string& operation)
    {
        Add(DocumentOf(image));
        EXPECT_EQ(Play(event, parameters), piNoErr) << event;
        const std::string output = folder.Path("out.png");
        Convert(Input() + " " + operation + " -depth 16 PNG48:" + output);
        return LargestDifference(TargetLevels(), fixtures::ReadImage(output));
    }

    fixtures::ScratchFolder folder;
    Image image;
};

ActionDescriptor Radius(double radius)
{
    ActionDescriptor parameters;
    parameters.Put(C("Rds "), PixelValue(radius));
    return parameters;
}

// Both blur with a normalised Gaussian of sigma = radius and extend the edges. convert cuts its
// kernel where a weight falls below 1/65535 of the whole; ours where it falls below 1/1000 of
// the centre: the tails differ by under 0.03 % of the kernel's mass, at most ~20 levels of
// 65535 next to a full-range edge.
TEST_F(PeerComparisonTest, GaussianBlurMatchesGaussianBlur)
{
    for (const double radius : {1.0, 2.0, 3.5}) {
        const std::string sigma = std::to_string(radius);
        EXPECT_LE(Compare("GsnB", Radius(radius), "-gaussian-blur 0x" + sigma), 20) << radius;
    }
}

// convert's -unsharp is original + amount (original - blur) as well, but it blurs with the
// kernel of its -blur, which samples the Gaussian differently from its -gaussian-blur (it
// integrates the curve over each pixel). So the bound is amount x (how far convert's own two
// blurs differ on this image + the 20 levels between our blur and -gaussian-blur), plus two
// levels of rounding.
TEST_F(PeerComparisonTest, UnsharpMaskMatchesUnsharp)
{
    for (const double radius : {1.0, 2.0}) {
        const std::string sigma = std::to_string(radius);
        const std::string blur = folder.Path("blur.png");
        const std::string gaussian = folder.Path("gaussian.png");
        Convert(Input() + " -blur 0x" + sigma + " -depth 16 PNG48:" + blur);
        Convert(Input() + " -gaussian-blur 0x" + sigma + " -depth 16 PNG48:" + gaussian);
        const Image gaussianBlurred = fixtures::ReadImage(gaussian);
        const int blursDiffer = LargestDifference(
            std::vector<int>(gaussianBlurred.samples.begin(), gaussianBlurred.samples.end()),
            fixtures::ReadImage(blur));

        ActionDescriptor parameters;
        parameters.Put(C("Amnt"), PercentValue(150));
        parameters.Put(C("Rds "), PixelValue(radius));
        parameters.Put(C("Thsh"), int32_t {0});
        const int difference = Compare("UnsM", parameters, "-unsharp 0x" + sigma + "+1.5+0");
        EXPECT_LE(difference, 1.5 * (blursDiffer + 20) + 2)
            << radius << ": convert's blurs differ by " << blursDiffer;
    }
}

// Both map v to 65535 - v exactly.
TEST_F(PeerComparisonTest, InvertMatchesNegate)
{
    EXPECT_EQ(Compare("Invr", {}, "-negate"), 0);
}

ActionDescriptor LevelsOf(int black, int white, double gamma)
{
    ActionDescriptor entry;
    entry.Put(C("Chnl"), ChannelReference(C("Cmps")));
    entry.Put(C("Inpt"), List({int32_t {black}, int32_t {white}}));
    entry.Put(C("Gmm "), gamma);
    ActionDescriptor parameters;
    parameters.Put(C("Adjs"), List({Object(C("LvlA"), entry)}));
    return parameters;
}

// -level b%,w%,g: clip((v - b) / (w - b))^(1/g), as Levels; -gamma g: v^(1/g), as Levels with
// gamma g; a two-point curve through (b, 0) and (w, 255) is -level b%,w%. Both round the same
// real value to 16 bits, so at most a level apart (convert computes in its own precision).
TEST_F(PeerComparisonTest, LevelsAndCurvesMatchLevelAndGamma)
{
    EXPECT_LE(Compare("Lvls", LevelsOf(51, 204, 1.0), "-level 20%,80%"), 1);
    EXPECT_LE(Compare("Lvls", LevelsOf(51, 204, 1.6), "-level 20%,80%,1.6"), 1);
    EXPECT_LE(Compare("Lvls", LevelsOf(0, 255, 2.2), "-gamma 2.2"), 1);

    ActionDescriptor black;
    black.Put(C("Hrzn"), 51.0);
    black.Put(C("Vrtc"), 0.0);
    ActionDescriptor white;
    white.Put(C("Hrzn"), 204.0);
    white.Put(C("Vrtc"), 255.0);
    ActionDescriptor entry;
    entry.Put(C("Chnl"), ChannelReference(C("Cmps")));
    entry.Put(C("Crv "), List({Object(C("Pnt "), black), Object(C("Pnt "), white)}));
    ActionDescriptor curves;
    curves.Put(C("Adjs"), List({Object(C("CrvA"), entry)}));
    EXPECT_LE(Compare("Crvs", curves, "-level 20%,80%"), 1);
}

// Two layers composited in a blend mode, against convert's -compose MODE -composite of the
// backdrop and source files. Both images are opaque, so only the blend functions meet.
class BlendPeerTest : public PeerComparisonTest { };

struct BlendPeer {
    const char* mode;
    const char* compose;
    int tolerance; // 16-bit levels
};

// convert works in 16-bit integers between steps; one level of rounding either way.
const BlendPeer kBlendPeers[] = {
    {"Mltp", "Multiply", 1},
    {"Scrn", "Screen", 1},
    {"Ovrl", "Overlay", 1},
    {"HrdL", "HardLight", 1},
    {"Drkn", "Darken", 1},
    {"Lghn", "Lighten", 1},
    {"Dfrn", "Difference", 1},
    {"Xclu", "Exclusion", 1},
    {"linearDodge", "LinearDodge", 1},
    {"linearBurn", "LinearBurn", 1},
    {"linearLight", "LinearLight", 1},
    {"pinLight", "PinLight", 1},
    {"SftL", "SoftLight", 1},
    {"CDdg", "ColorDodge", 1},
    {"CBrn", "ColorBurn", 1},
    {"vividLight", "VividLight", 1},
    {"hardMix", "HardMix", 1},
};

TEST_F(BlendPeerTest, BlendModesMatchCompose)
{
    const Image source = TestImage(64, 48, 5);
    fixtures::WriteImage(folder.Path("source.png"), source, false);
    for (const BlendPeer& peer : kBlendPeers) {
        Document document = DocumentOf(image);
        Layer top = DocumentOf(source).content.layers[0];
        top.name = "source";
        top.background = false;
        auto withAlpha = std::make_shared<Raster>(64, 48, 4, 1.0f);
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                for (int c = 0; c < 3; ++c)
                    withAlpha->At(x, y, c) = top.pixels->At(x, y, c);
            }
        }
        top.pixels = withAlpha;
        top.blendMode = IdentifierFromText(peer.mode);
        document.content.layers.push_back(top);
        const Raster composite = Flatten(document.content);
        std::vector<int> ours;
        for (const float sample : composite.samples)
            ours.push_back(static_cast<int>(std::lround(sample * 65535.0)));

        const std::string output = folder.Path("composite.png");
        Convert(Input() + " " + folder.Path("source.png") + " -compose " + peer.compose
            + " -composite -depth 16 PNG48:" + output);
        EXPECT_LE(LargestDifference(ours, fixtures::ReadImage(output)), peer.tolerance) << peer.compose;
    }
}

} // namespace
} // namespace platform
