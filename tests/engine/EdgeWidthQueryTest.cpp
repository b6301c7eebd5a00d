// The engine's edge-width query against the processor plug-in as built: one measurement
// per run, kept in the processor's registry entry.
#include "AuxiliaryPlugins.h"
#include "TestDocuments.h"
#include "host/HostQueries.h"

namespace {

using namespace aux_test;

class EdgeWidthQueryTest : public AuxiliaryPluginsTest { };

TEST_F(EdgeWidthQueryTest, TheProcessorIsPlayedOncePerRun)
{
    Open(platform::MakeDocument(96, 96, platform::ColorMode::RGB, 8,
        [](int x, int y, int) { return (x / 4 + y / 4) % 2 == 0 ? 0 : 255; }));
    int* processorPlays = CountPlays(kProcessorEvent);
    const double first = GetImageEdgeWidth();
    const double second = GetImageEdgeWidth();
    EXPECT_EQ(*processorPlays, 1);
    EXPECT_GT(first, 1.0) << "a chart has edges; flat areas measure 1";
    EXPECT_EQ(second, first);
    ASSERT_NE(Registered("NV-Processor"), nullptr);
    EXPECT_EQ(*Registered("NV-Processor")->Get<double>(C("EdgW")), first);
}

} // namespace
