// Times the main dialog's live preview on a 24-megapixel photograph: how long the dialog
// takes to open (the preview document is made from the photograph then), and how long it
// takes from choosing another effect to that effect's preview on screen, for final
// sharpening and for a palette effect; and how long a click takes to show the 100 % crop
// with the effect.
//
//   xvfb-run -a preview_bench [WIDTHxHEIGHT] [ICC_PROFILE]
//
// With a profile (an RGB .icc file such as Adobe RGB), the photograph embeds it, so that the
// preview document is converted into the working space, as a camera's or an editor's file is.
// The engine's code runs in this process against the platform host, as the dialog tests
// run it; the module plug-ins and the auxiliary plug-ins are loaded as built. Each change
// of effect is timed five times, alternating between two effects of a set so that every
// change makes a new preview; the median and the best are reported.
#include "Commands.h"
#include "Host.h"
#include "PIUSuites.h"
#include "VireoDlg.h"
#include "VireoParams.h"
#include "run/GuiLibrary.h"

#include <wx/checkbox.h>
#include <wx/choice.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;
constexpr int kModuleChoice = 10020;
constexpr int kSetChoice = 10023;
constexpr int kEffectChoice = 10024;
constexpr int kProxy = 10029;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A photograph for the effects' purposes: a sky with a sun, hills with grass, a fence, and
// fine grain everywhere.
platform::Document Photograph(int width, int height)
{
    auto raster = std::make_shared<platform::Raster>(width, height, 3);
    for (int y = 0; y < height; ++y) {
        float* out = raster->Row(y);
        const double v = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x, out += 3) {
            const double u = static_cast<double>(x) / width;
            const double grain
                = ((static_cast<uint32_t>(x * 7919 + y * 104729) * 2654435761u) >> 24) / 2550.0;
            const bool hill = v > 0.6 + 0.08 * std::sin(u * 9) + 0.04 * std::sin(u * 31);
            const bool fence
                = v > 0.72 && v < 0.82 && (x % (width / 150) < width / 1000 + 1 || std::fmod(v, 0.05) < 0.01);
            const bool sun = std::hypot(u - 0.75, v - 0.25) < 0.06;
            const std::array<double, 3> sky = {0.35 + 0.3 * v, 0.55 + 0.3 * v, 0.9};
            const std::array<double, 3> rgb = fence ? std::array {0.6, 0.45, 0.3}
                : hill                              ? std::array {0.25, 0.5, 0.15}
                : sun                               ? std::array {1.0, 0.9, 0.5}
                                                    : sky;
            for (int c = 0; c < 3; ++c)
                out[c]
                    = static_cast<float>(std::round(std::clamp(rgb[c] + grain - 0.05, 0.0, 1.0) * 255) / 255);
        }
    }
    platform::Document document;
    document.title = "photograph.jpg";
    document.content.width = width;
    document.content.height = height;
    document.content.resolution = 300;
    platform::Layer background;
    background.name = "Background";
    background.background = true;
    background.pixels = raster;
    document.content.layers = {background};
    return document;
}

// Chooses item in the dialog's choice id as a user does.
void Choose(wxWindow* dialog, int id, const char* item)
{
    auto* choice = static_cast<wxChoice*>(dialog->FindWindow(id));
    if (!choice->SetStringSelection(item))
        throw std::runtime_error(std::string(item) + " is not offered");
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(choice);
    event.SetInt(choice->GetSelection());
    choice->GetEventHandler()->ProcessEvent(event);
}

// The dialog follows its choices and shows the result, as it does when idle.
void Show(wxWindow* dialog)
{
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    dialog->Update();
}

struct EffectPair {
    const char* module;
    const char* set;
    const char* effects[2];
};

// The milliseconds from choosing the other effect of pair to its preview on screen.
std::vector<double> TimeChanges(wxWindow* dialog, const EffectPair& pair)
{
    Choose(dialog, kModuleChoice, pair.module);
    Choose(dialog, kSetChoice, pair.set);
    Choose(dialog, kEffectChoice, pair.effects[0]);
    static_cast<wxCheckBox*>(dialog->FindWindow(wxID_PREVIEW))->SetValue(true);
    Show(dialog);
    std::vector<double> times;
    for (int round = 1; round <= kRounds; ++round) {
        const Clock::time_point start = Clock::now();
        Choose(dialog, kEffectChoice, pair.effects[round % 2]);
        Show(dialog);
        times.push_back(MillisecondsSince(start));
    }
    if (!static_cast<wxCheckBox*>(dialog->FindWindow(wxID_PREVIEW))->IsChecked())
        throw std::runtime_error(std::string("no preview of ") + pair.set);
    return times;
}

// The plug-ins as built, without the engine, whose code runs here.
std::string PluginFolder()
{
    const fs::path folder = fs::temp_directory_path() / "dozerid-preview-bench";
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(PLUGINS_DIR)) {
        if (entry.path().filename().string().rfind("DozudarEngine", 0) != 0)
            fs::create_symlink(entry.path(), folder / entry.path().filename());
    }
    return folder.string();
}

int Run(int width, int height, const std::vector<uint8_t>& profile)
{
    platform::Host host;
    platform::AddAllCommands(host);
    const std::string plugins = PluginFolder();
    host.LoadPlugins(plugins);
    fs::remove_all(plugins);
    sSPBasic = host.BasicSuite();
    GuiLibrary gui(true);
    if (!gui.HasWindows()) {
        std::fprintf(stderr, "preview_bench needs a display (run it with xvfb-run -a)\n");
        return 2;
    }
    platform::Document photograph = Photograph(width, height);
    if (!profile.empty()) {
        photograph.content.iccProfile = profile;
        photograph.content.profileName = "Embedded";
    }
    host.AddDocument(std::move(photograph));
    VireoParams params;
    GetDefParams(&params);
    params.GenerateModules();

    const Clock::time_point opening = Clock::now();
    auto* dialog = new VireoDlg;
    dialog->params = &params;
    dialog->InitPreviewImageData();
    dialog->Create(
        nullptr, 10019, "Norvane Dozerid", wxPoint(0, 90), wxSize(400, 300), wxDEFAULT_DIALOG_STYLE);
    dialog->Show();
    Show(dialog);
    std::printf("%d x %d pixels: the dialog opens in %.0f ms\n", width, height, MillisecondsSince(opening));

    const EffectPair pairs[] = {
        {"Vireo Final Sharpener 2", "Inkjet Output", {"Glossy Paper", "Matte Paper"}},
        {"Vireo Final Sharpener 2", "Screen Output", {"Screen Light", "Screen Strong"}},
        {"Vireo Palette 2", "Warm And Cool", {"Warm Light", "Warm Strong"}},
        {"Vireo Palette 2", "Contrast Curves", {"Medium Contrast", "Strong Contrast"}},
    };
    for (const EffectPair& pair : pairs) {
        std::vector<double> times = TimeChanges(dialog, pair);
        std::sort(times.begin(), times.end());
        std::printf("%-26s %-18s median %5.0f ms, best %5.0f ms\n", pair.module, pair.set,
            times[times.size() / 2], times.front());
    }
    // A click on the middle of the preview area: the 100 % crop there, previewed.
    wxWindow* proxy = dialog->FindWindow(kProxy);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(wxPoint(proxy->GetSize().GetWidth() / 2, proxy->GetSize().GetHeight() / 2));
    click.SetEventObject(proxy);
    const Clock::time_point zooming = Clock::now();
    proxy->GetEventHandler()->ProcessEvent(click);
    Show(dialog);
    std::printf("a click shows the 100 %% crop with its preview in %.0f ms\n", MillisecondsSince(zooming));
    delete dialog;
    PIUSuitesRelease();
    sSPBasic = nullptr;
    return 0;
}

// The bytes of a file; throws when it cannot be read.
std::vector<uint8_t> FileBytes(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.is_open() || bytes.empty())
        throw std::runtime_error(std::string("cannot read the profile ") + path);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    int width = 6000;
    int height = 4000;
    if (argc > 3 || (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2)) {
        std::fprintf(stderr, "usage: preview_bench [WIDTHxHEIGHT] [ICC_PROFILE]\n");
        return 2;
    }
    try {
        return Run(width, height, argc > 2 ? FileBytes(argv[2]) : std::vector<uint8_t> {});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "preview_bench: %s\n", error.what());
        return 1;
    }
}
