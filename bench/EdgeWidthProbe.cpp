/*
 * Opens each picture as a document in a host that has the built-in commands and the plug-ins of
 * one folder loaded. It then plays the processor event with a descriptor that asks the plug-in to
 * store its measurement, and reads the double left under a registry entry. ProcessorEdgeWidths
 * builds the host once and calls Measure for each path in order, so the loaded plug-ins serve
 * every picture. Measure erases that entry and closes the document before it returns or throws, so
 * a value left by one picture is never read for the next.
 */
#include "EdgeWidthProbe.h"

#include "Commands.h"
#include "Host.h"
#include "ImageFile.h"
#include "Terminology.h"

#include <stdexcept>

namespace {

using namespace platform;

constexpr const char* kProcessorEvent = "VRSProcessor";
constexpr const char* kMeasurementEntry = "NV-Processor";
constexpr uint32_t kEdgeWidthDomain = FourCharCode("EdgW");

double Measure(Host& host, const std::string& path)
{
    const int id = host.AddDocument(OpenImage(path)).id;
    ActionDescriptor storeOnly;
    storeOnly.Put(FourCharCode("Domn"), std::string("Edge Width"));
    storeOnly.Put(FourCharCode("PCmp"), true);
    std::unique_ptr<ActionDescriptor> result;
    // The dialog is never displayed, so the play needs no user input; the result descriptor is
    // requested but not read here.
    const PIErr code = host.Play(StringIDToTypeID(kProcessorEvent), &storeOnly, plugInDialogDontDisplay, &result);
    const auto entry = host.registry.find(kMeasurementEntry);
    // A missing entry, or an entry without a double under the edge-width key, leaves width null;
    // -1 then stands for failure, since a real width must be non-negative to pass the check below.
    const double* width = entry != host.registry.end() ? entry->second.descriptor.Get<double>(kEdgeWidthDomain) : nullptr;
    const double value = width != nullptr ? *width : -1;
    // Cleanup comes before the error check, so a failed picture leaves neither its document nor a
    // stale value in the host.
    host.registry.erase(kMeasurementEntry);
    host.CloseDocument(id);
    if (code != piNoErr || value < 0)
        throw std::runtime_error(path + ": the processor plug-in gave no edge width (code " + std::to_string(code) + ")");
    return value;
}

} // namespace

std::vector<double> ProcessorEdgeWidths(const std::string& pluginsFolder, const std::vector<std::string>& paths)
{
    // Named rather than defaulted: GCC 12 at -O3 takes the default argument's strings for
    // uninitialised when the host is destroyed.
    Application application;
    Host host(std::move(application));
    AddAllCommands(host);
    host.LoadPlugins(pluginsFolder);
    std::vector<double> widths;
    for (const std::string& path : paths)
        widths.push_back(Measure(host, path));
    return widths;
}
