// The engine's code run in-process against a real platform host: the plug-in glue's
// basic suite is the host's, as when the host calls a plug-in.
#pragma once

#include "Commands.h"
#include "Host.h"
#include "PIUSuites.h"
#include "TestDocuments.h"

#include <gtest/gtest.h>

class PlatformFixture : public ::testing::Test {
protected:
    PlatformFixture()
    {
        platform::AddAllCommands(host);
        sSPBasic = host.BasicSuite();
    }
    ~PlatformFixture() override
    {
        PIUSuitesRelease();
        sSPBasic = nullptr;
    }

    // A one-layer RGB document, opened in front.
    platform::Document& OpenDocument(int width, int height, double resolution, int depth = 8,
        platform::ColorMode mode = platform::ColorMode::RGB)
    {
        platform::Document document
            = platform::MakeDocument(width, height, mode, depth, [](int, int, int) { return 0; });
        document.content.resolution = resolution;
        return host.AddDocument(document);
    }

    platform::Host host;
};
