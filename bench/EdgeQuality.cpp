// The edge-quality tool behind bench/quality: renders slanted-edge charts, measures the
// sharpness figures of pictures made from them and the clipping of palette results, and
// reads the processor plug-in's edge-width measure.
//
//   edge_quality chart OUT --blur SIGMA [--size WxH] [--ppi N] [--gray] [--depth 8|16] [--scene PHOTO]
//   edge_quality figures IMAGE [--rows TOP-BOTTOM]
//   edge_quality sharpening BEFORE AFTER none|capture|output [--rows TOP-BOTTOM]
//   edge_quality clipping BEFORE AFTER [BEFORE AFTER ...]
//   edge_quality sharpening-header | clipping-header
//   edge_quality edge-width PLUGINS_FOLDER IMAGE...
//   edge_quality profile IMAGE OUT DESCRIPTION
//
// A chart's edge is blurred by a Gaussian of SIGMA pixels (the lens) and averaged over each
// pixel's square (the sensor); with a scene, the chart is the middle third of the picture's
// rows. Measurements use all rows unless --rows names the chart's (BOTTOM not included).
// sharpening and clipping print one Markdown table row each; clipping reports the pair whose
// clipping grew most.
#include "EdgeWidthProbe.h"
#include "QualityReport.h"
#include "SlantedEdge.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const kUsage
    = "usage: edge_quality chart OUT --blur SIGMA [--size WxH] [--ppi N] [--gray] [--depth 8|16] [--scene PHOTO]\n"
      "       edge_quality figures IMAGE [--rows TOP-BOTTOM]\n"
      "       edge_quality sharpening BEFORE AFTER none|capture|output [--rows TOP-BOTTOM]\n"
      "       edge_quality clipping BEFORE AFTER [BEFORE AFTER ...]\n"
      "       edge_quality sharpening-header | clipping-header\n"
      "       edge_quality edge-width PLUGINS_FOLDER IMAGE...\n"
      "       edge_quality profile IMAGE OUT DESCRIPTION\n";

class UsageError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The words of a command line: operands in order, options with their values.
struct Words {
    std::vector<std::string> operands;
    std::map<std::string, std::string> options;

    bool Has(const std::string& option) const { return options.contains(option); }
    std::string Value(const std::string& option, const std::string& fallback) const
    {
        const auto found = options.find(option);
        return found != options.end() ? found->second : fallback;
    }
};

Words Split(int argc, char** argv)
{
    Words words;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--gray")
            words.options[word] = "";
        else if (word.starts_with("--") && i + 1 < argc)
            words.options[word] = argv[++i];
        else if (word.starts_with("--"))
            throw UsageError(word + " needs a value");
        else
            words.operands.push_back(word);
    }
    return words;
}

double Number(const std::string& text)
{
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
    }
    if (used == 0 || used != text.size())
        throw UsageError("not a number: \"" + text + "\"");
    return value;
}

// Two whole numbers joined by separator, as in 480x320 or 320-640.
std::pair<int, int> Pair(const std::string& text, char separator)
{
    const std::size_t at = text.find(separator);
    if (at == std::string::npos)
        throw UsageError("\"" + text + "\" is not two numbers joined by " + separator);
    return {static_cast<int>(Number(text.substr(0, at))), static_cast<int>(Number(text.substr(at + 1)))};
}

std::pair<int, int> Rows(const Words& words, const Picture& picture)
{
    return words.Has("--rows") ? Pair(words.Value("--rows", ""), '-') : std::pair {0, picture.plane.height};
}

void Chart(const Words& words)
{
    SlantedEdge edge;
    std::tie(edge.width, edge.height) = Pair(words.Value("--size", "480x320"), 'x');
    ChartFormat format;
    format.gray = words.Has("--gray");
    format.depth = static_cast<int>(Number(words.Value("--depth", "16")));
    format.resolution = Number(words.Value("--ppi", "300"));
    const double sigma = Number(words.Value("--blur", "0"));
    if (sigma <= 0 || (format.depth != 8 && format.depth != 16) || edge.width < 64 || edge.height < 64)
        throw UsageError("chart needs --blur above 0, a depth of 8 or 16 and at least 64 x 64 pixels");
    Plane plane = RenderSlantedEdge(edge, [sigma](double d) { return GaussianEdge(d, sigma); }, Aperture::Pixel);
    if (words.Has("--scene"))
        plane = PlaceInScene(plane, ReadPicture(words.Value("--scene", "")).plane);
    WriteChart(words.operands[0], plane, format);
}

void Figures(const Words& words)
{
    const Picture picture = ReadPicture(words.operands[0]);
    const auto [top, bottom] = Rows(words, picture);
    const EdgeFigures figures = AnalyseEdge(picture.plane, top, bottom);
    std::printf("MTF50 %.4f c/px, rise %.3f px, overshoot %.2f %% light %.2f %% dark, halo %.2f px light %.2f px "
                "dark, %.0f ppi\n",
        figures.mtf50, figures.rise, figures.overshootLight * 100, figures.overshootDark * 100, figures.haloLight,
        figures.haloDark, picture.resolution);
}

void Sharpening(const Words& words)
{
    const Picture before = ReadPicture(words.operands[0]);
    const auto [top, bottom] = Rows(words, before);
    std::cout << SharpeningRow(before, ReadPicture(words.operands[1]), TargetNamed(words.operands[2]), top, bottom)
              << "\n";
}

void ClippingOfPairs(const Words& words)
{
    std::vector<Clipping> photographs;
    for (std::size_t i = 0; i + 1 < words.operands.size(); i += 2) {
        photographs.push_back({std::filesystem::path(words.operands[i]).stem().string(),
            ClippedShare(words.operands[i]), ClippedShare(words.operands[i + 1])});
    }
    std::cout << ClippingRow(photographs) << "\n";
}

void EdgeWidths(const Words& words)
{
    const std::vector<std::string> paths(words.operands.begin() + 1, words.operands.end());
    const std::vector<double> widths = ProcessorEdgeWidths(words.operands[0], paths);
    for (std::size_t i = 0; i < paths.size(); ++i)
        std::printf("%.3f\t%s\n", widths[i], paths[i].c_str());
}

void Run(const std::string& command, const Words& words)
{
    const std::size_t count = words.operands.size();
    if (command == "chart" && count == 1)
        Chart(words);
    else if (command == "figures" && count == 1)
        Figures(words);
    else if (command == "sharpening" && count == 3)
        Sharpening(words);
    else if (command == "sharpening-header" && count == 0)
        std::cout << SharpeningHeader() << "\n";
    else if (command == "clipping" && count >= 2 && count % 2 == 0)
        ClippingOfPairs(words);
    else if (command == "clipping-header" && count == 0)
        std::cout << ClippingHeader() << "\n";
    else if (command == "edge-width" && count >= 2)
        EdgeWidths(words);
    else if (command == "profile" && count == 3)
        WriteWithProfileName(words.operands[0], words.operands[1], words.operands[2]);
    else
        throw UsageError("");
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc < 2)
            throw UsageError("");
        Run(argv[1], Split(argc, argv));
        return 0;
    } catch (const UsageError& error) {
        std::cerr << (*error.what() != '\0' ? "edge_quality: " + std::string(error.what()) + "\n" : "") << kUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "edge_quality: " << error.what() << "\n";
        return 1;
    }
}
