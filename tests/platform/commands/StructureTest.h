// What the structural-command tests share: a host with every command, plays by event code,
// references, small hand-made documents and an exact comparison of document contents.
#pragma once

#include "Commands.h"
#include "Host.h"
#include "Terminology.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {

constexpr uint32_t C(const char (&code)[5])
{
    return FourCharCode(code);
}

inline ReferenceElement Ordinal(uint32_t desiredClass, uint32_t ordinal)
{
    return EnumeratedElement(desiredClass, C("Ordn"), ordinal);
}

// A descriptor with the reference under "null".
ActionDescriptor On(std::vector<ReferenceElement> elements);

// Pixels from samples given as levels of depth (0..255 or 0..65535), channels interleaved.
Pixels LevelPixels(int width, int height, int channels, const std::vector<int>& levels, int depth = 8);
// A raster of one value (a level of depth) in every sample.
Pixels FilledPixels(int width, int height, int channels, int level, int depth = 8);
// The sample as a level of depth.
int LevelAt(const Pixels& pixels, int x, int y, int channel, int depth = 8);

// A layer with transparency (a background when background is true).
Layer MakeLayer(const std::string& name, Pixels pixels, bool background = false);

// An empty document of the mode and depth: no layers yet.
Document EmptyDocument(int width, int height, ColorMode mode, int depth = 8);

// Whether two contents are equal in every field and every sample; says where they differ.
::testing::AssertionResult SameContent(const DocumentContent& expected, const DocumentContent& actual);

class StructureTest : public ::testing::Test {
public:
    StructureTest() { AddAllCommands(host); }

    // Plays silently; the error message, when there is one, lands in lastMessage.
    PIErr Play(uint32_t event, const ActionDescriptor& parameters);
    PIErr Play(const char (&event)[5], const ActionDescriptor& parameters)
    {
        return Play(C(event), parameters);
    }

    Document& Add(Document document) { return host.AddDocument(std::move(document)); }
    Document& Front() { return *host.FrontDocument(); }

    Host host;
    std::string lastMessage;
};

} // namespace platform
