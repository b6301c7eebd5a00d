// The four auxiliary plug-ins as built, loaded into a real platform host from a folder
// of their own. The plug-in glue linked into the tests talks to the same host, so the
// plug-ins' parts can also run in-process.
#pragma once

#include "ActionValues.h"
#include "Host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace aux_test {

constexpr uint32_t C(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16
        | uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3]));
}

constexpr const char* kImageDataEvent = "788F5A74-B008-4992-839A-4818417D2B2D";
constexpr const char* kProcessorEvent = "VRSProcessor";
constexpr const char* kHistogramReaderEvent = "NVHistogramReader";
constexpr const char* kHistogramCurvesEvent = "NVHistogramCurves";

class AuxiliaryPluginsTest : public ::testing::Test {
protected:
    AuxiliaryPluginsTest();
    ~AuxiliaryPluginsTest() override;

    // Takes the document in, in front.
    platform::Document& Open(platform::Document document);

    // Plays an event (a plug-in's event string or a four-character code) silently;
    // *result receives what was handed back.
    PIErr Play(const std::string& event, const platform::ActionDescriptor* parameters,
        std::unique_ptr<platform::ActionDescriptor>* result = nullptr);

    // The registry entry, or null.
    const platform::ActionDescriptor* Registered(const std::string& key) const;

    // From now on counts the plays of the plug-in with this event (one counted plug-in
    // of each kind at a time).
    int* CountPlays(const std::string& event);

    platform::Host host;

private:
    std::filesystem::path folder;
};

// A descriptor holding a list of strings under key.
platform::ActionDescriptor WithTexts(uint32_t key, const std::vector<std::string>& texts);

// The strings of the list under key (empty when there is none).
std::vector<std::string> TextsOf(const platform::ActionDescriptor& descriptor, uint32_t key);

// True when the two layers' pixels are the same samples.
bool SamePixels(const platform::Layer& a, const platform::Layer& b);

} // namespace aux_test
