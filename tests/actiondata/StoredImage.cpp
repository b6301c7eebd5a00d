/*
 * Builds plain action-file images from ImageWriter primitives, then stores them with StoreBlock
 * and kActionFileSeed before Parse reads them, so the tests go through the same storage path as a
 * module's data.
 */
#include "StoredImage.h"

#include "ModuleSeeds.h"
#include "Scrambler.h"

bool ParsePlainImage(ActionFile& file, const std::vector<uint8_t>& plain)
{
    const std::vector<uint8_t> stored = StoreBlock(plain, kActionFileSeed);
    return file.Parse(stored.data());
}

ImageWriter FileHeader(const std::string& name, int32_t setCount, int32_t version)
{
    ImageWriter image;
    image.Int(version).Unicode(name).Byte(0).Int(setCount);
    return image;
}

void AddSetHeader(ImageWriter& image, const std::string& name, int32_t stepCount)
{
    image.Short(0).Byte(0).Byte(0).Short(0).Unicode(name).Byte(0).Int(stepCount);
}

void AddStepHeader(ImageWriter& image, const std::string& event, int32_t marker)
{
    image.Byte(0).Byte(1).Byte(0).Byte(0).ID("TEXT").String(event).String(event).Int(marker);
}

bool ParseStepDescriptor(ActionFile& file, const ImageWriter& descriptor)
{
    ImageWriter image = FileHeader("Descriptors", 1);
    AddSetHeader(image, "Effect", 1);
    // Marker -1 is followed by descriptor data, which the tests then append as raw bytes.
    AddStepHeader(image, "set", -1);
    image.Raw(descriptor.Bytes());
    return ParsePlainImage(file, image.Bytes());
}
