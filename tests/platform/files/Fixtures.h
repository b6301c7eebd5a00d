// Test fixtures made at run time: a scratch folder, TIFF structures built field by field,
// images written and read back with libvips directly, and ICC profiles made with lcms2.
#pragma once

#include "Document.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path(const std::string& name) const { return (root / name).string(); }
    // Names of the files in the folder, sorted.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path root;
};

Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& bytes);

// An 8-bit gray PNG without resolution whose pixel data is one row of one black pixel: complete
// for 1 x 1, a header claiming more than the data for anything larger (which a reader that
// checks the size first refuses without decoding). With a profile, an iCCP chunk carries it.
Bytes PlainPng(uint32_t width, uint32_t height, const Bytes& profile = {});
// An 8-bit gray PNG like PlainPng whose image data chunk holds `imageData` as it is: deflated
// rows (each a filter byte and its samples), or anything else.
Bytes GrayPng(uint32_t width, uint32_t height, const Bytes& imageData, const Bytes& profile = {});

// The JPEG with its frame header saying width x height, whatever its data holds.
Bytes WithFrameSize(Bytes jpeg, uint16_t width, uint16_t height);

// TIFF structures (EXIF blocks, small TIFF files) laid out from IFDs and their entries.
// Entries are written in ascending tag order, as TIFF requires.
class TiffBuilder {
public:
    enum Type : uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7 };

    explicit TiffBuilder(bool bigEndian = false);

    // IFD 0 exists from the start; NewIfd adds one and gives its number.
    int NewIfd();
    void Ascii(int ifd, uint16_t tag, const std::string& text);
    void Shorts(int ifd, uint16_t tag, const std::vector<uint16_t>& values);
    void Longs(int ifd, uint16_t tag, const std::vector<uint32_t>& values);
    void Rational(int ifd, uint16_t tag, uint32_t numerator, uint32_t denominator);
    void Undefined(int ifd, uint16_t tag, const Bytes& bytes);
    // A LONG entry holding the offset of IFD `child`.
    void Link(int ifd, uint16_t tag, int child);
    // Pixel data after everything else, with StripOffsets and StripByteCounts pointing at it.
    void Strip(int ifd, const Bytes& pixels);

    fixtures::Bytes Build() const;

private:
    struct Entry {
        uint16_t tag;
        uint16_t type;
        uint32_t count;
        fixtures::Bytes value; // in the structure's byte order
        int child = -1; // IFD whose offset is the value
        bool strip = false; // the value is the offset of the pixel data
    };
    fixtures::Bytes Encode(uint64_t value, int size) const;
    void Add(int ifd, Entry entry);

    bool bigEndian;
    std::vector<std::vector<Entry>> ifds;
    fixtures::Bytes pixels;
};

// An EXIF block (TIFF structure) with Make in IFD0, ExposureTime 1/125 and ISOSpeed 400 in the
// Exif IFD and GPSVersionID in the GPS IFD.
Bytes CameraExif(bool bigEndian = false);
// A raw converter's picture: a 16-bit RGB TIFF file of 2 x 2 pixels whose IFD0 holds, beside
// its own structure, the tags of CameraExif.
Bytes CameraTiff();

// A profile made by lcms2 with the given description: sRGB, or gray with gamma 2.2.
Bytes MakeProfile(bool gray, const std::string& description);
// The description lcms2 reads from a profile; empty when it cannot read one.
std::string DescriptionOf(const Bytes& profile);

// An image as libvips holds it in memory: samples interleaved, 8 or 16 bits.
struct Image {
    int width = 0;
    int height = 0;
    int bands = 0;
    int depth = 8;
    std::vector<uint16_t> samples;
    double ppi = 72.0;
    Bytes icc;
    Bytes exif;

    uint16_t At(int x, int y, int band) const
    {
        return samples[(static_cast<std::size_t>(y) * width + x) * bands + band];
    }
    int Max() const { return depth == 16 ? 65535 : 255; }
};

// Writes with libvips's own saver for the path's suffix ("gray" marks a one- or two-band image).
void WriteImage(const std::string& path, const Image& image, bool gray);
// Reads with libvips; the image must be 8 or 16 bits per sample.
Image ReadImage(const std::string& path);
Image ReadImageBuffer(const Bytes& bytes);

// A test pattern that reaches 0 and the top level, with transparency (last band) never 0.
Image Pattern(int width, int height, int bands, int depth, bool alpha);

// A layer from 8- or 16-bit samples, as document levels k / max.
platform::Pixels Levels(int width, int height, int channels, int depth, const std::vector<int>& samples);

} // namespace fixtures
