/*
 * Stores batch lists as tab-separated text files in a per-user folder and reads them back.
 * BatchItem holds one entry and renders it for display. BatchSet::Write prints each item to a
 * temporary file that is flushed, synced and then renamed over the target. BatchSet::ReadFile
 * splits lines with Fields and checks their numbers with ValueProblem before adding any entry.
 * BatchSets walks the folder with opendir and readdir, and every function that takes a name passes
 * it through BatchSetNameProblem first.
 */
#include "batch/BatchSets.h"

#include "VireoResizeRequest.h"
#include "dialog/RulerUnits.h"
#include "host/HostQueries.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kExtension = ".vrs";

std::string FileOf(const std::string& name)
{
    // Callers check the name with BatchSetNameProblem first, so the result stays inside the
    // folder.
    return GetBatchPath() + name + kExtension;
}

// A whole field as a number, or 0.
double Number(const std::string& field)
{
    char* end = nullptr;
    const double value = std::strtod(field.c_str(), &end);
    // Only a field that is a number from start to end counts: "2.5" gives 2.5, while "2.5x" and ""
    // give 0.
    return !field.empty() && end == field.c_str() + field.size() ? value : 0;
}

int32_t Integer(const std::string& field)
{
    char* end = nullptr;
    const long value = std::strtol(field.c_str(), &end, 10);
    // This follows the same whole-field rule in base 10: "12" gives 12 and "12px" gives 0.
    return !field.empty() && end == field.c_str() + field.size() ? static_cast<int32_t>(value) : 0;
}

// The side of a size in the host's ruler units ("W" or "H").
std::string SizeText(char side, double points, double resolution)
{
    const int units = GetUnitsType();
    const std::optional<double> value = PointsToRulerUnits(points, units, resolution);
    // When the points cannot be expressed in these units, the side is left out of the text.
    if (!value)
        return "";
    const char* unit = nullptr;
    switch (units) {
    case kRulerPixels: unit = ""; break;
    case kRulerCentimetres: unit = " cm"; break;
    case kRulerMillimetres: unit = " mm"; break;
    case kRulerPoints: unit = " pt"; break;
    case kRulerPicas: unit = " p"; break;
    default: unit = " in"; break;
    }
    char text[64] = "";
    // Pixels are rounded to whole numbers; other units use %g, so 2.5 cm prints "W=2.5 cm".
    std::snprintf(text, sizeof text, units == kRulerPixels ? "%c=%.0f%s" : "%c=%g%s", side, *value, unit);
    return text;
}

// Why the numbers of a line can be no entry's (0 stands for "not given"); empty when they can.
std::string ValueProblem(const VireoResize& size, int maskMode)
{
    // Only the first problem found is reported: each later check runs only while text is still
    // empty.
    char text[128] = "";
    if (maskMode < 0 || maskMode > 2)
        std::snprintf(text, sizeof text, "the mask mode %d is not 1 (show) or 2 (hide)", maskMode);
    else if (size.resolution != 0 && !(size.resolution >= 1 && size.resolution <= kHighestResolution))
        std::snprintf(text, sizeof text, "a resolution of %g ppi is outside 1 to %g", size.resolution,
            kHighestResolution);
    for (const auto& [pixels, side] :
        {std::pair {size.widthPixels, "width"}, std::pair {size.heightPixels, "height"}}) {
        if (text[0] == '\0' && (pixels < 0 || pixels > kLargestSide))
            std::snprintf(
                text, sizeof text, "a %s of %d pixels is outside 1 to %d", side, pixels, kLargestSide);
    }
    for (const auto& [points, side] : {std::pair {size.width, "width"}, std::pair {size.height, "height"}}) {
        // Points are converted at the entry's resolution, or at 72 when it has none, where 1 point
        // equals 1 pixel; 720 points at 300 ppi gives 720 × 300 / 72 = 3000 pixels.
        const double pixels = points * (size.resolution != 0 ? size.resolution : 72) / 72;
        // The +0.5 lets a size that rounds to kLargestSide pixels pass; negative points and NaN
        // fail.
        if (text[0] == '\0' && points != 0 && !(points > 0 && pixels < kLargestSide + 0.5))
            std::snprintf(text, sizeof text, "a %s of %g points is no size a picture can have", side, points);
    }
    return text;
}

// Fields of a line: tabs separate them, a run of tabs counts as one.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= line.size()) {
        // After the last tab, find answers npos, which min turns into the line's end. The last
        // field is therefore taken, and start then passes size, which ends the loop.
        const std::size_t tab = std::min(line.find('\t', start), line.size());
        // Empty fields between adjacent tabs are not kept, so later fields move down: "a\t\tb"
        // gives two fields.
        if (tab > start)
            fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    return fields;
}

// The next line of in, ended by LF, CR or CR LF; false at the end of the file.
bool ReadLine(FILE* in, std::string* line)
{
    line->clear();
    int c = std::fgetc(in);
    // End of file before any character answers false. An empty line still answers true with line
    // empty, and ReadFile stops at it.
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n' && c != '\r') {
        line->push_back(static_cast<char>(c));
        c = std::fgetc(in);
    }
    // A LF right after a CR is consumed, so CR LF counts as one line ending; any other character
    // is pushed back for the next line.
    if (c == '\r') {
        const int next = std::fgetc(in);
        if (next != '\n' && next != EOF)
            std::ungetc(next, in);
    }
    return true;
}

} // namespace

std::string GetBatchPath()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is ignored and $HOME/.config is used instead; with no
    // HOME the folder becomes "/.config".
    std::string folder = configHome != nullptr && configHome[0] == '/' ? configHome : "";
    if (folder.empty()) {
        const char* home = std::getenv("HOME");
        folder = std::string(home != nullptr ? home : "") + "/.config";
    }
    // mkdir errors, an existing folder included, are ignored here; a failure shows later when
    // files in the folder cannot be opened.
    mkdir(folder.c_str(), 0777);
    folder += "/Norvane Dozerid Batch Sets";
    mkdir(folder.c_str(), 0777);
    return folder + "/";
}

std::vector<std::string> ListBatchSets()
{
    std::vector<std::string> names;
    BatchSets sets;
    // GetNextBatchSet answers empty both at the end and when the folder cannot be opened, so
    // either way the list ends.
    for (std::string name = sets.GetNextBatchSet(); !name.empty(); name = sets.GetNextBatchSet())
        names.push_back(name);
    return names;
}

std::string BatchSetNameProblem(const std::string& name)
{
    if (name.empty())
        return "A batch set needs a name.";
    // The embedded NUL check catches names that a C path would cut short.
    if (name.find('/') != std::string::npos || name == "." || name == ".."
        || name.find('\0') != std::string::npos)
        return "A batch set name cannot contain \"/\" or be \".\" or \"..\": \"" + name + "\".";
    return "";
}

BatchItem::BatchItem(const char* moduleName, const char* setName, const char* effectName,
    const VireoResize* resize, int maskMode)
    : moduleName(moduleName)
    , setName(setName)
    , effectName(effectName)
    , resize(resize != nullptr ? std::make_unique<VireoResize>(*resize) : nullptr)
    , maskMode(maskMode)
{
}

std::string BatchItem::GetDisplayString(double resolution) const
{
    std::string text = moduleName + "\n" + setName + "\n" + effectName;
    // With no resize and no mask there is no tab, which lets Write leave the annotation empty.
    if (resize == nullptr && maskMode == 0)
        return text;
    text += "\t";
    if (resize != nullptr) {
        // A step without its own resolution is shown at the caller's resolution.
        const double r = resize->resolution != 0 ? resize->resolution : resolution;
        char part[64];
        text += "(";
        // The parts follow each other without separators: 800 by 600 pixels at 300 ppi gives
        // "(W=800H=600 res=300)".
        if (resize->widthPixels != 0) {
            std::snprintf(part, sizeof part, "W=%d", resize->widthPixels);
            text += part;
        }
        if (resize->heightPixels != 0) {
            std::snprintf(part, sizeof part, "H=%d", resize->heightPixels);
            text += part;
        }
        if (resize->width != 0)
            text += SizeText('W', resize->width, r);
        if (resize->height != 0)
            text += SizeText('H', resize->height, r);
        if (resize->resolution != 0) {
            std::snprintf(part, sizeof part, " res=%g", resize->resolution);
            text += part;
        }
        text += ")";
    }
    if (maskMode == 1)
        text += "(Show)";
    else if (maskMode == 2)
        text += "(Hide)";
    return text;
}

bool BatchSet::Write(const std::string& name, double resolution) const
{
    if (!BatchSetNameProblem(name).empty())
        return false;
    const std::string path = FileOf(name);
    // The process ID keeps two processes from writing the same temporary file. The rename replaces
    // the old set in one step, so the file holds either the old set or the new one.
    const std::string aside = path + "." + std::to_string(getpid()) + ".part";
    FILE* out = std::fopen(aside.c_str(), "wb");
    if (out == nullptr)
        return false;
    bool written = true;
    for (const BatchItem* item : items) {
        if (item == nullptr)
            continue;
        const char* names[] = {item->moduleName.c_str(), item->setName.c_str(), item->effectName.c_str()};
        // An item with a mask but no resize writes the numbers of a default VireoResize.
        const VireoResize none;
        const VireoResize& size = item->resize != nullptr ? *item->resize : none;
        const std::string display = item->GetDisplayString(resolution);
        const std::size_t tab = display.find('\t');
        // The annotation is for people reading the file; ReadFile does not read field 3.
        const std::string annotation = tab != std::string::npos ? display.substr(tab + 1) : "";
        const char resample = size.resample ? 'y' : 'n';
        int printed = 0;
        // There are three layouts: 11 fields with a mask, 10 with only a resize, and 3 with
        // neither. ReadFile tells them apart by field count.
        if (item->maskMode != 0)
            printed = std::fprintf(out, "%s\t%s\t%s\t%s\t%d\t%d\t%g\t%g\t%g\t%c\t%d\n", names[0], names[1],
                names[2], annotation.c_str(), size.widthPixels, size.heightPixels, size.width, size.height,
                size.resolution, resample, item->maskMode);
        else if (item->resize != nullptr)
            printed = std::fprintf(out, "%s\t%s\t%s\t%s\t%d\t%d\t%g\t%g\t%g\t%c\n", names[0], names[1],
                names[2], annotation.c_str(), size.widthPixels, size.heightPixels, size.width, size.height,
                size.resolution, resample);
        else
            printed = std::fprintf(out, "%s\t%s\t%s\n", names[0], names[1], names[2]);
        // fprintf answers a negative count on error. After the first failure written stays false,
        // but the remaining items are still printed.
        written = written && printed > 0;
    }
    // Flushing and syncing come before the rename so the data is on disk before the set's name
    // points at it.
    written = std::fflush(out) == 0 && fsync(fileno(out)) == 0 && written;
    written = std::fclose(out) == 0 && written;
    // On any failure the temporary file is removed, and any existing set under this name is left
    // as it was.
    if (!written || std::rename(aside.c_str(), path.c_str()) != 0) {
        std::remove(aside.c_str());
        return false;
    }
    return true;
}

bool BatchSet::Read(const std::string& name, std::string* problem)
{
    // A refused name opens no file and leaves problem unset.
    return BatchSetNameProblem(name).empty() && ReadFile(FileOf(name), problem);
}

bool BatchSet::ReadFile(const std::string& path, std::string* problem)
{
    FILE* in = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened answers false without setting problem.
    if (in == nullptr)
        return false;
    // A refused file adds nothing: its entries are gathered first.
    PtrArray<BatchItem> read;
    std::string line;
    // The first empty line ends the set, and lines after it are not read; number counts the lines
    // read so far for the message.
    for (int number = 1; ReadLine(in, &line) && !line.empty(); ++number) {
        const std::vector<std::string> fields = Fields(line);
        // Lines with fewer than 3 fields are skipped without a problem, and a line with 4 to 9
        // fields is read as a plain entry.
        if (fields.size() < 3)
            continue;
        VireoResize size;
        int maskMode = 0;
        if (fields.size() >= 10) {
            size.widthPixels = Integer(fields[4]);
            size.heightPixels = Integer(fields[5]);
            size.width = Number(fields[6]);
            size.height = Number(fields[7]);
            size.resolution = Number(fields[8]);
            size.resample = fields[9] == "y";
            if (fields.size() >= 11)
                maskMode = Integer(fields[10]);
        }
        if (const std::string wrong = ValueProblem(size, maskMode); !wrong.empty()) {
            if (problem != nullptr)
                *problem = "line " + std::to_string(number) + ": " + wrong;
            // Returning here leaves items as it was before this call.
            std::fclose(in);
            return false;
        }
        const bool hasSize = size.widthPixels != 0 || size.heightPixels != 0 || size.width != 0
            || size.height != 0 || size.resolution != 0;
        read.Add(new BatchItem(
            fields[0].c_str(), fields[1].c_str(), fields[2].c_str(), hasSize ? &size : nullptr, maskMode));
    }
    std::fclose(in);
    for (BatchItem* item : read)
        items.Add(item);
    read.Clear(false, false);
    return true;
}

BatchSets::~BatchSets()
{
    // This is null when GetNextBatchSet was never called or opendir failed.
    if (listing != nullptr)
        closedir(listing);
}

std::string BatchSets::GetNextBatchSet()
{
    // The folder is opened on the first call only. A failed open is not retried, so later calls
    // keep answering empty.
    if (!opened) {
        opened = true;
        listing = opendir(GetBatchPath().c_str());
    }
    if (listing == nullptr)
        return "";
    while (const dirent* entry = readdir(listing)) {
        const std::string file = entry->d_name;
        // The name must be longer than the extension, so a file named just ".vrs" is skipped,
        // along with "." and "..". Names come in readdir's order.
        if (file.size() > std::strlen(kExtension) && file.ends_with(kExtension))
            return file.substr(0, file.size() - std::strlen(kExtension));
    }
    return "";
}

bool BatchSets::DeleteBatchSet(const std::string& name)
{
    // A refused name never reaches remove; remove answers 0 only when the file is gone.
    return BatchSetNameProblem(name).empty() && std::remove(FileOf(name).c_str()) == 0;
}
