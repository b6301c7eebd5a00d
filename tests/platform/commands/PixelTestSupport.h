// What the pixel tests share: a host with every command, descriptors built tersely, and the
// levels of a layer read back (failing the test for a sample that is not a level).
#pragma once

#include "ActionValues.h"
#include "Commands.h"
#include "Host.h"
#include "Terminology.h"
#include "TestDocuments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {

constexpr uint32_t C(const char (&code)[5])
{
    return FourCharCode(code);
}

UnitFloat PixelValue(double value);
UnitFloat PercentValue(double value);
ActionValue List(std::vector<ActionValue> values);
ActionValue Object(uint32_t classID, ActionDescriptor descriptor);
// A reference to a channel by its enumeration (Cmps, Rd, Grn, Bl, Gry).
ActionReference ChannelReference(uint32_t channel);

// The levels (k of k / 255 or k / 65535) of every sample of the raster, in order.
std::vector<int> LevelsOf(const Raster& raster, int depth);

// A one-layer document from levels given row by row (channels interleaved).
Document FromLevels(
    int width, int height, ColorMode mode, int depth, const std::vector<int>& levels, bool withAlpha = false);

class PixelCommandTest : public ::testing::Test {
protected:
    PixelCommandTest() { AddAllCommands(host); }

    Document& Add(Document document) { return host.AddDocument(std::move(document)); }

    // Plays a platform command on the front document; the failure's message goes to *message.
    PIErr Play(
        const std::string& event, const ActionDescriptor& parameters = {}, std::string* message = nullptr);

    // The levels of the front document's target layer.
    std::vector<int> TargetLevels();

    Host host;
};

} // namespace platform
