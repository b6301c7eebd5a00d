// Times the platform's pixel commands on a 6000 x 4000 RGB 16-bit image, each beside the same
// operation by ImageMagick's convert in the same run, and measures the peak memory of a
// document with three full-size layers.
//
//   pixels_bench timing FOLDER [WIDTHxHEIGHT]   FOLDER receives the TIFF files convert reads
//   pixels_bench memory [WIDTHxHEIGHT]
//
// Our commands are played through the host on documents in memory. convert's time for an
// operation is its run with the operation less its run without it (reading the same files,
// writing nothing), so file decoding is left out of both sides. Each side runs three times;
// the best run counts.
#include "Commands.h"
#include "Host.h"
#include "ImageFile.h"
#include "Terminology.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace platform;

// Each timed side, ours and convert's, keeps the smallest of this many runs.
constexpr int kRuns = 3;

struct Size {
    int width = 6000;
    int height = 4000;
};

Size ParseSize(int argc, char** argv, int index)
{
    Size size;
    // Without a size argument the default 6000 x 4000 stands. sscanf must fill both fields, so 800
    // or x600 throws, while text after the height, as in 800x600px, is not checked.
    if (argc > index && std::sscanf(argv[index], "%dx%d", &size.width, &size.height) != 2)
        throw std::invalid_argument("the size must be WIDTHxHEIGHT, not " + std::string(argv[index]));
    return size;
}

// Pixels like a photograph's for the filters' purposes: smooth gradients with fine grain and
// hard-edged blocks, different in each channel; `seed` varies the picture.
Pixels Photo(const Size& size, bool withAlpha, int seed)
{
    // Layers above the background get a fourth channel set to fully opaque, so their compositing
    // depends only on the blend mode.
    const int channels = withAlpha ? 4 : 3;
    auto raster = std::make_shared<Raster>(size.width, size.height, channels);
    for (int y = 0; y < size.height; ++y) {
        float* out = raster->Row(y);
        for (int x = 0; x < size.width; ++x, out += channels) {
            // Keeps the top 10 bits of a 32-bit product of position and seed, so grain runs from 0
            // to 1023 and varies from pixel to pixel.
            const uint32_t grain = (static_cast<uint32_t>(x * 7919 + y * 104729 + seed) * 2654435761u) >> 22;
            // Blocks 97 pixels wide and 61 high take one of the offsets 0, 14000 or 28000, which
            // makes hard edges where the offset jumps.
            const int block = ((x / 97 + y / 61 + seed) % 3) * 14000;
            // Levels are on a 0 to 65535 scale; red at x = 100, y = 10, seed 0 and grain 0 is 930,
            // which becomes 930 / 65535, about 0.0142, below.
            const int levels[3] = {(x * 9 + y * 3 + seed * 5000) % 50000 + static_cast<int>(grain) * 8,
                (y * 13 + block) % 60000 + static_cast<int>(grain) * 4,
                block + (x + y) % 20000 + static_cast<int>(grain)};
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<float>(std::min(levels[c], 65535)) / 65535.0f;
            if (withAlpha)
                out[3] = 1.0f;
        }
    }
    return raster;
}

Document PhotoDocument(const Size& size, int layers)
{
    Document document;
    document.title = "big.tif";
    document.content.mode = ColorMode::RGB;
    document.content.depth = 16;
    document.content.width = size.width;
    document.content.height = size.height;
    for (int i = 0; i < layers; ++i) {
        Layer layer;
        layer.background = i == 0;
        layer.name = layer.background ? "Background" : "Layer " + std::to_string(i);
        layer.pixels = Photo(size, !layer.background, i);
        // Layer 0 is the opaque background with blend mode 0, and each later layer takes its index
        // as seed and the Ovrl blend mode, so two layers give the Overlay case.
        layer.blendMode = layer.background ? 0 : FourCharCode("Ovrl");
        document.content.layers.push_back(layer);
    }
    // The last layer is the target; with one layer, that is the background.
    document.content.targetLayer = layers - 1;
    return document;
}

template <class Work> double Seconds(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <class Work> double BestOf(Work&& work)
{
    // 1e300 exceeds any measured time, so the first run always replaces it.
    double best = 1e300;
    for (int run = 0; run < kRuns; ++run)
        best = std::min(best, Seconds(work));
    return best;
}

double ConvertSeconds(const std::string& arguments)
{
    // The null: output makes convert read and process the inputs but write no file. Called with
    // the inputs alone, it gives the reading baseline that Timing subtracts.
    const std::string command = "convert " + arguments + " null:";
    return BestOf([&] {
        // A non-zero exit status, including when the shell cannot find convert, throws and ends
        // the whole timing run.
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("convert failed: " + command);
    });
}

struct Case {
    std::string name;
    // Chooses between the one-layer and the two-layer document in Timing.
    int layers; // of the document played on
    uint32_t event;
    ActionDescriptor parameters;
    std::string inputs; // convert's input files
    std::string operation; // convert's arguments for the same operation
};

ActionDescriptor BlurBy(double radius)
{
    ActionDescriptor parameters;
    parameters.Put(FourCharCode("Rds "), UnitFloat {FourCharCode("#Pxl"), radius});
    return parameters;
}

ActionDescriptor Sharpen()
{
    ActionDescriptor parameters = BlurBy(1.0);
    // 150 percent with a 1-pixel radius and threshold 0 matches convert's -unsharp 0x1+1.5+0,
    // where 1.5 is the same amount as a fraction.
    parameters.Put(FourCharCode("Amnt"), UnitFloat {FourCharCode("#Prc"), 150.0});
    parameters.Put(FourCharCode("Thsh"), int32_t {0});
    return parameters;
}

ActionDescriptor HalfSize(const Size& size)
{
    ActionDescriptor parameters;
    // Halves each side, so 6000 x 4000 becomes 3000 x 2000 as with -resize 50%; an odd width such
    // as 2001 gives 1000.5.
    parameters.Put(FourCharCode("Wdth"), UnitFloat {FourCharCode("#Pxl"), size.width / 2.0});
    parameters.Put(FourCharCode("Hght"), UnitFloat {FourCharCode("#Pxl"), size.height / 2.0});
    parameters.Put(FourCharCode("Intr"), Enumerated {FourCharCode("Intp"), FourCharCode("Bcbc")});
    return parameters;
}

// Our best time, or a negative value when the host has no such command.
double OurSeconds(Host& host, const Document& base, const Case& test)
{
    double best = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        // Each run plays on a fresh copy of base and closes it afterwards, so every run starts
        // from the same pixels.
        const int id = host.AddDocument(base).id;
        std::unique_ptr<ActionDescriptor> result;
        PIErr error = piNoErr;
        best = std::min(best,
            Seconds([&] { error = host.Play(test.event, &test.parameters, plugInDialogSilent, &result); }));
        host.CloseDocument(id);
        // An unhandled event returns -1 on the first run, and Timing prints that as not available.
        if (error == piEventNotHandledErr)
            return -1.0;
        if (error != piNoErr) {
            // The result's message, when present, explains the failure; otherwise the numeric
            // error code is shown.
            const std::string* message = result ? result->Get<std::string>(FourCharCode("Msge")) : nullptr;
            throw std::runtime_error(test.name + " failed: " + (message ? *message : std::to_string(error)));
        }
    }
    return best;
}

int Timing(const std::string& folder, const Size& size)
{
    // Points ImageMagick at the build's policy folder before the first convert run, overwriting
    // any value already set.
    setenv("MAGICK_CONFIGURE_PATH", IMAGEMAGICK_POLICY_DIR, 1);
    Host host;
    AddAllCommands(host);
    const Document oneLayer = PhotoDocument(size, 1);
    const Document twoLayers = PhotoDocument(size, 2);
    const std::string big = folder + "/big.tif";
    const std::string top = folder + "/top.tif";
    SaveImage(oneLayer, big);
    // top.tif holds the two-layer document's upper layer alone, as a non-background layer with
    // blend mode 0, so convert composites the same two rasters itself with its own Overlay.
    Document upper = oneLayer;
    upper.content.layers = {twoLayers.content.layers[1]};
    upper.content.layers[0].background = false;
    upper.content.layers[0].blendMode = 0;
    SaveImage(upper, top);

    const Case cases[] = {
        {"Gaussian Blur, radius 2", 1, FourCharCode("GsnB"), BlurBy(2.0), big, "-gaussian-blur 0x2"},
        {"Unsharp Mask 150 %, 1.0 px, threshold 0", 1, FourCharCode("UnsM"), Sharpen(), big,
            "-unsharp 0x1+1.5+0"},
        {"Image Size to half, bicubic", 1, FourCharCode("ImgS"), HalfSize(size), big,
            "-filter Catrom -resize 50%"},
        {"Flatten two layers, Overlay", 2, FourCharCode("FltI"), {}, big + " " + top,
            "-compose Overlay -composite"},
    };
    std::cout << "| operation (" << size.width << " x " << size.height
              << " RGB, 16 bits) | ours (s) | convert (s) | convert / ours |\n|---|---|---|---|\n";
    for (const Case& test : cases) {
        const double ours = OurSeconds(host, test.layers == 1 ? oneLayer : twoLayers, test);
        const double reading = ConvertSeconds(test.inputs);
        // For example, 2.4 s with the operation less 1.1 s for reading alone gives 1.3 s; each of
        // the two is its own best of three runs.
        const double theirs = ConvertSeconds(test.inputs + " " + test.operation) - reading;
        std::cout << "| " << test.name << " (`" << test.operation << "`) | ";
        if (ours < 0)
            std::cout << "not available";
        else
            std::cout << ours;
        std::cout << " | " << theirs << " | ";
        // The ratio is left empty when ours is negative (not available) or zero.
        if (ours > 0)
            std::cout << theirs / ours;
        std::cout << " |\n" << std::flush;
    }
    return 0;
}

double PeakMebibytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the process's peak so far, so each later figure is at least the one printed
    // before it.
    return usage.ru_maxrss / 1024.0; // kibibytes on Linux
}

int Memory(const Size& size)
{
    Host host;
    AddAllCommands(host);
    const double pixels = static_cast<double>(size.width) * size.height;
    // Three float channels for the background and four for each of the two layers, at 4 bytes a
    // sample; at 6000 x 4000 that is 24,000,000 x 11 x 4 / 1048576, about 1007 MiB.
    std::cout << "rasters of a background and two layers: " << pixels * (3 + 4 + 4) * 4 / 1048576 << " MiB\n";
    host.AddDocument(PhotoDocument(size, 3));
    std::cout << "peak with the document open: " << PeakMebibytes() << " MiB\n";
    const ActionDescriptor blur = BlurBy(2.0);
    if (host.Play(FourCharCode("GsnB"), &blur, plugInDialogSilent, nullptr) != piNoErr)
        throw std::runtime_error("Gaussian Blur failed");
    std::cout << "peak after Gaussian Blur on the top layer (its old pixels kept by the history): "
              << PeakMebibytes() << " MiB\n";
    // This line is printed only when Flatten succeeds; a failure here is passed over silently.
    if (host.Play(FourCharCode("FltI"), nullptr, plugInDialogSilent, nullptr) == piNoErr)
        std::cout << "peak after Flatten Image as well: " << PeakMebibytes() << " MiB\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        // timing needs a folder and reads its size from argv[3], while memory reads it from
        // argv[2]. Any other mode prints usage and returns 2, and an exception returns 1.
        if (mode == "timing" && argc > 2)
            return Timing(argv[2], ParseSize(argc, argv, 3));
        if (mode == "memory")
            return Memory(ParseSize(argc, argv, 2));
        std::cerr
            << "usage: pixels_bench timing FOLDER [WIDTHxHEIGHT] | pixels_bench memory [WIDTHxHEIGHT]\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "pixels_bench: " << error.what() << "\n";
        return 1;
    }
}
