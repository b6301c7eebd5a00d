#include "ImageMetadata.h"

#include "Document.h"
#include "Exiv2Support.h"

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace platform {
namespace {

constexpr int kUpright = 1;
constexpr const char* kSoftware = "Dozerid";
constexpr uint16_t kResolutionUnitInch = 2;

// Tags of IFD0 that describe a TIFF file's own pixel data, or carry blocks kept apart (XMP,
// IPTC, Photoshop resources, the colour profile). They belong to the file, not to what the
// camera recorded: the saving format writes its own, and a stale copy would misdescribe it.
constexpr uint16_t kFileStructureTags[] = {
    254, // NewSubfileType
    255, // SubfileType
    256, // ImageWidth
    257, // ImageLength
    258, // BitsPerSample
    259, // Compression
    262, // PhotometricInterpretation
    266, // FillOrder
    273, // StripOffsets
    277, // SamplesPerPixel
    278, // RowsPerStrip
    279, // StripByteCounts
    280, // MinSampleValue
    281, // MaxSampleValue
    284, // PlanarConfiguration
    317, // Predictor
    320, // ColorMap
    322, // TileWidth
    323, // TileLength
    324, // TileOffsets
    325, // TileByteCounts
    330, // SubIFDs
    338, // ExtraSamples
    339, // SampleFormat
    340, // SMinSampleValue
    341, // SMaxSampleValue
    530, // YCbCrSubSampling
    700, // XMLPacket
    33723, // IPTCNAA
    34377, // ImageResources
    34675, // InterColorProfile
};

// Tags of a TIFF file's IFD0 that are its page's resolution and orientation: the document
// holds them as its resolution and upright pixels, and saving writes them anew. In the EXIF
// block of another format they are the camera's and stay.
constexpr uint16_t kTiffPageTags[] = {
    274, // Orientation
    282, // XResolution
    283, // YResolution
    296, // ResolutionUnit
};

// XMP properties that repeat facts of the pixels, brought up to date like their EXIF twins
// where the packet has them.
constexpr const char* kXmpOrientation = "Xmp.tiff.Orientation";
constexpr const char* kXmpWidths[] = {"Xmp.tiff.ImageWidth", "Xmp.exif.PixelXDimension"};
constexpr const char* kXmpHeights[] = {"Xmp.tiff.ImageLength", "Xmp.exif.PixelYDimension"};

template <std::size_t N> bool InIfd0(const Exiv2::Exifdatum& datum, const uint16_t (&tags)[N])
{
    return datum.groupName() == "Image"
        && std::find(std::begin(tags), std::end(tags), datum.tag()) != std::end(tags);
}

bool IsFileStructure(const Exiv2::Exifdatum& datum)
{
    return InIfd0(datum, kFileStructureTags);
}

// What of the file's EXIF is not kept with the document: its structure, and a TIFF's page facts.
bool IsFilesOwn(const Exiv2::Exifdatum& datum, bool tiff)
{
    return IsFileStructure(datum) || (tiff && InIfd0(datum, kTiffPageTags));
}

int OrientationOf(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp)
{
    long value = kUpright;
    if (const auto found = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation")); found != exif.end())
        value = found->count() > 0 ? found->toLong() : kUpright;
    else if (const auto inXmp = xmp.findKey(Exiv2::XmpKey(kXmpOrientation)); inXmp != xmp.end())
        value = inXmp->count() > 0 ? inXmp->toLong() : kUpright;
    return value >= 1 && value <= 8 ? static_cast<int>(value) : kUpright;
}

void SetIfPresent(Exiv2::XmpData& xmp, const char* key, long value)
{
    const auto found = xmp.findKey(Exiv2::XmpKey(key));
    if (found != xmp.end())
        found->setValue(std::to_string(value));
}

std::vector<uint8_t> EncodedExif(const Exiv2::ExifData& exif, Exiv2::ByteOrder order)
{
    if (exif.empty())
        return {};
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, order == Exiv2::invalidByteOrder ? Exiv2::littleEndian : order, exif);
    return blob;
}

std::string EncodedXmp(const Exiv2::XmpData& xmp)
{
    std::string packet;
    if (!xmp.empty() && Exiv2::XmpParser::encode(packet, xmp) != 0)
        return {};
    return packet;
}

FileMetadata KeptMetadata(Exiv2::Image& image, std::vector<std::string>& lost)
{
    FileMetadata kept;
    Exiv2::ExifData exif = image.exifData();
    Exiv2::XmpData xmp;
    if (!image.xmpPacket().empty() && Exiv2::XmpParser::decode(xmp, image.xmpPacket()) != 0) {
        lost.push_back("its XMP metadata is damaged and left out");
        xmp.clear();
    }
    kept.orientation = OrientationOf(exif, xmp);

    const bool tiff = image.imageType() == Exiv2::ImageType::tiff;
    for (auto datum = exif.begin(); datum != exif.end();)
        datum = IsFilesOwn(*datum, tiff) ? exif.erase(datum) : std::next(datum);
    Exiv2::ExifThumb(exif).erase();
    if (exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation")) != exif.end())
        exif["Exif.Image.Orientation"] = static_cast<uint16_t>(kUpright);
    SetIfPresent(xmp, kXmpOrientation, kUpright);

    kept.exif = EncodedExif(exif, image.byteOrder());
    kept.xmp = EncodedXmp(xmp);
    if (!image.iptcData().empty()) {
        const Exiv2::DataBuf iptc = Exiv2::IptcParser::encode(image.iptcData());
        kept.iptc.assign(iptc.pData_, iptc.pData_ + iptc.size_);
    }
    return kept;
}

void UpdateExif(Exiv2::ExifData& exif, const SavedPicture& picture)
{
    const Exiv2::Rational resolution = Exiv2::floatToRationalCast(static_cast<float>(picture.resolution));
    exif["Exif.Image.Orientation"] = static_cast<uint16_t>(kUpright);
    exif["Exif.Image.XResolution"] = resolution;
    exif["Exif.Image.YResolution"] = resolution;
    exif["Exif.Image.ResolutionUnit"] = kResolutionUnitInch;
    exif["Exif.Image.Software"] = std::string(kSoftware);
    exif["Exif.Photo.PixelXDimension"] = static_cast<uint32_t>(picture.width);
    exif["Exif.Photo.PixelYDimension"] = static_cast<uint32_t>(picture.height);
    Exiv2::ExifThumb(exif).erase();
}

void UpdateXmp(Exiv2::XmpData& xmp, const SavedPicture& picture)
{
    SetIfPresent(xmp, kXmpOrientation, kUpright);
    for (const char* key : kXmpWidths)
        SetIfPresent(xmp, key, picture.width);
    for (const char* key : kXmpHeights)
        SetIfPresent(xmp, key, picture.height);
}

// The document's blocks into the image as its saver wrote it: EXIF merged over what the file
// already holds (a TIFF's own structure tags), XMP and IPTC in place of any.
void WriteInto(Exiv2::Image& image, const Document& document, const SavedPicture& picture)
{
    image.readMetadata();
    if (!document.exifData.empty()) {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(
            exif, document.exifData.data(), static_cast<uint32_t>(document.exifData.size()));
        UpdateExif(exif, picture);
        Exiv2::ExifData& target = image.exifData();
        for (const Exiv2::Exifdatum& datum : exif)
            target[datum.key()].setValue(&datum.value());
    }
    if (!document.xmpPacket.empty()) {
        Exiv2::XmpData xmp;
        if (Exiv2::XmpParser::decode(xmp, document.xmpPacket) == 0) {
            UpdateXmp(xmp, picture);
            image.setXmpData(xmp);
        }
    }
    if (!document.iptcData.empty()) {
        Exiv2::IptcData iptc;
        if (Exiv2::IptcParser::decode(
                iptc, document.iptcData.data(), static_cast<uint32_t>(document.iptcData.size()))
            == 0)
            image.setIptcData(iptc);
    }
    image.writeMetadata();
}

bool HasMetadata(const Document& document)
{
    return !document.exifData.empty() || !document.xmpPacket.empty() || !document.iptcData.empty();
}

} // namespace

FileMetadata ReadMetadata(const std::string& path, const FileWarnings& warn)
{
    const Exiv2Messages messages;
    std::vector<std::string> lost;
    FileMetadata kept;
    try {
        const auto image = Exiv2::ImageFactory::open(path, false);
        image->readMetadata();
        kept = KeptMetadata(*image, lost);
    } catch (const std::exception& error) {
        // The library's own errors, and the standard ones some of its readers throw on damaged blocks.
        lost.assign(1, std::string("its metadata cannot be read and is left out (") + error.what() + ")");
        kept = {};
    }
    if (warn) {
        if (!lost.empty())
            warn(lost.front());
        else if (!messages.Texts().empty())
            warn("its metadata is damaged; what cannot be read is left out (" + messages.Texts().front()
                + ")");
    }
    return kept;
}

void WriteMetadata(const std::string& path, const Document& document, const SavedPicture& picture)
{
    if (!HasMetadata(document))
        return;
    const Exiv2Messages messages;
    try {
        const auto image = Exiv2::ImageFactory::open(path, false);
        WriteInto(*image, document, picture);
    } catch (const Exiv2::AnyError& error) {
        throw std::runtime_error(std::string("cannot write its metadata (") + error.what() + ")");
    }
}

std::vector<uint8_t> WithMetadata(
    std::span<const uint8_t> file, const Document& document, const SavedPicture& picture)
{
    if (!HasMetadata(document))
        return {file.begin(), file.end()};
    const Exiv2Messages messages;
    try {
        const auto image = Exiv2::ImageFactory::open(file.data(), static_cast<long>(file.size()));
        WriteInto(*image, document, picture);
        Exiv2::BasicIo& io = image->io();
        io.open();
        const Exiv2::DataBuf written = io.read(static_cast<long>(io.size()));
        io.close();
        return {written.pData_, written.pData_ + written.size_};
    } catch (const Exiv2::AnyError& error) {
        throw std::runtime_error(std::string("cannot write its metadata (") + error.what() + ")");
    }
}

} // namespace platform
