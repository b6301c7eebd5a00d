/*
 * Runs one filter plug-in over a document's target layer, reading only. It fills a filter record
 * describing the image and calls the filter once with the start selector. It answers the filter's
 * advanceState calls by copying the requested rectangle of planes, and of the selection, into
 * buffers it owns. Every readable channel is also published as a channel description whose port
 * ReadPixelsFromLevel reads. A static pointer to the running session, saved and restored around
 * each run, lets the plain-function callback find the right session when plays nest.
 */
#include "FilterSession.h"

#include "Handles.h"
#include "Host.h"
#include "Suites.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

// A channel port as handed to the plug-in: which raster, which interleaved channel of it, and the
// depth that samples are converted to. Its address is the PIChannelPort value.
struct PIChannelPortOpaque {
    const platform::Raster* raster;
    int channel;
    int depth;
};

namespace platform {

namespace {

// Only advertised in each description; ReadPixelsFromLevel accepts any rectangle inside the
// raster.
constexpr int32_t kTileSize = 256;

// One sample at the depth plug-ins see: bytes at 8 bits, 0 to 32768 at 16.
void StoreSample(float value, int depth, uint8_t* destination)
{
    // Out-of-range values are clamped first. For example, 0.5 becomes lround(127.5) = 128 at 8
    // bits and 16384 at 16 bits. Any depth other than 8 is written as a 16-bit value in native
    // byte order.
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    if (depth == 8) {
        *destination = static_cast<uint8_t>(std::lround(clamped * 255.0f));
    } else {
        const auto sample = static_cast<uint16_t>(std::lround(clamped * 32768.0f));
        std::memcpy(destination, &sample, sizeof sample);
    }
}

bool IsEmpty(const PIRect32& rect)
{
    // A rectangle with zero or negative height or width is empty.
    return rect.top >= rect.bottom || rect.left >= rect.right;
}

bool Inside(const PIRect32& rect, int width, int height)
{
    // Edges are half-open, so bottom and right may equal height and width.
    return rect.top >= 0 && rect.left >= 0 && rect.bottom <= height && rect.right <= width;
}

// The bounds of the selected pixels; the whole canvas without a selection.
PIRect32 SelectionBounds(const DocumentContent& content)
{
    if (content.selection == nullptr)
        return {0, 0, content.height, content.width};
    // Starts inverted (top at the height, bottom at 0) so the first selected pixel sets all four
    // edges; any mask value above zero counts as selected. For a mask with only x 3, y 2 set, the
    // bounds come out top 2, left 3, bottom 3, right 4.
    PIRect32 bounds {content.height, content.width, 0, 0};
    const Raster& mask = *content.selection;
    for (int y = 0; y < mask.height; ++y) {
        const float* row = mask.Row(y);
        for (int x = 0; x < mask.width; ++x) {
            if (row[x] > 0.0f) {
                bounds.top = std::min(bounds.top, y);
                bounds.bottom = std::max(bounds.bottom, y + 1);
                bounds.left = std::min(bounds.left, x);
                bounds.right = std::max(bounds.right, x + 1);
            }
        }
    }
    // With nothing selected the filter gets an all-zero rectangle instead of the inverted one.
    return IsEmpty(bounds) ? PIRect32 {0, 0, 0, 0} : bounds;
}

int32_t ImageMode(ColorMode mode)
{
    switch (mode) {
    case ColorMode::Bitmap: return plugInModeBitmap;
    case ColorMode::Grayscale: return plugInModeGrayScale;
    case ColorMode::Indexed: return plugInModeIndexedColor;
    case ColorMode::RGB: return plugInModeRGBColor;
    case ColorMode::CMYK: return plugInModeCMYKColor;
    case ColorMode::Lab: return plugInModeLabColor;
    case ColorMode::Multichannel: return plugInModeMultichannel;
    case ColorMode::Duotone: return plugInModeDuotone;
    }
    // Reached only for a value outside the listed modes.
    return plugInModeRGBColor;
}

int16_t ChannelType(ColorMode mode, int channel)
{
    // RGB channels 0, 1 and 2 take ctRed and the types after it. Modes other than RGB and
    // grayscale get no specific type.
    if (mode == ColorMode::RGB)
        return static_cast<int16_t>(ctRed + channel);
    return mode == ColorMode::Grayscale ? int16_t {ctGray} : int16_t {ctUnspecified};
}

class FilterSession {
public:
    // layers.at throws std::out_of_range if targetLayer is not a valid index. PlayFilter checks
    // only that the layer list is not empty.
    FilterSession(Host& host, Plugin& plugin, Document& document, const ActionDescriptor* parameters,
        PIDialogPlayOptions options)
        : content(document.content)
        , layer(content.layers.at(content.targetLayer))
        , colorChannels(ColorChannels(content.mode))
        , depth(content.depth)
    {
        record.sSPBasic = host.BasicSuite();
        record.plugInRef = plugin.Ref();
        record.imageMode = ImageMode(content.mode);
        record.depth = static_cast<int16_t>(depth);
        // Counts all of the layer's channels, transparency included when there is one.
        record.planes = static_cast<int16_t>(layer.pixels->channels);
        record.imageResolution = content.resolution;
        record.filterRect = SelectionBounds(content);
        record.advanceState = AdvanceState;
        record.channelPortProcs = ChannelPortsSuite();

        descriptorParameters.playInfo = options;
        descriptorParameters.recordInfo = plugInDialogNone;
        // The parameters travel as a handle the session owns. The plug-in may leave a different
        // handle in descriptorParameters in its place.
        handedOver = parameters != nullptr ? DescriptorHandle(*parameters) : nullptr;
        descriptorParameters.descriptor = handedOver;
        record.descriptorParameters = &descriptorParameters;
        DescribeDocument();
        record.documentInfo = &documentInfo;
    }

    ~FilterSession()
    {
        // A handle the plug-in left in place of the handed-over one is disposed as well, and the
        // handed-over one is always disposed.
        if (descriptorParameters.descriptor != handedOver)
            DisposeHandle(descriptorParameters.descriptor);
        DisposeHandle(handedOver);
    }

    PIErr Run(Plugin& plugin, std::unique_ptr<ActionDescriptor>* result)
    {
        // Saving the outer session means a filter played from inside another filter's run gets its
        // own callbacks, and the outer session's callbacks resume when it returns.
        FilterSession* outer = active;
        active = this;
        int16_t code = 0;
        intptr_t data = 0;
        // Only filterSelectorStart is sent, so whatever the filter does happens inside this one
        // call, with pixels pulled through advanceState.
        plugin.filterEntry(filterSelectorStart, &record, &data, &code);
        active = outer;

        const PIHandle left = descriptorParameters.descriptor;
        // A descriptor is handed back only when the filter set recordInfo to something other than
        // plugInDialogNone. A handle that cannot be parsed becomes an error-message result, while
        // the filter's own code is still returned.
        if (result != nullptr && left != nullptr && descriptorParameters.recordInfo != plugInDialogNone) {
            try {
                *result = std::make_unique<ActionDescriptor>(DescriptorFromHandle(left));
            } catch (const std::exception&) {
                *result = ErrorResult(
                    "the filter \"" + plugin.name + "\" handed back a damaged descriptor handle");
            }
        }
        return code;
    }

private:
    // Without a running session the callback fails with piParamErr.
    static PIErr AdvanceState() { return active != nullptr ? active->Advance() : PIErr {piParamErr}; }

    PIErr Advance()
    {
        const PIErr input = Deliver(record.inRect, record.inLoPlane, record.inHiPlane, *layer.pixels,
            inBuffer, record.inData, record.inRowBytes);
        if (input != piNoErr)
            return input;
        // The mask is delivered only after the image succeeded. Without a selection, maskData is
        // cleared so no pointer from an earlier call is left behind.
        if (content.selection == nullptr) {
            record.maskData = nullptr;
            record.maskRowBytes = 0;
            return piNoErr;
        }
        return Deliver(
            record.maskRect, 0, 0, *content.selection, maskBuffer, record.maskData, record.maskRowBytes);
    }

    // Copies rect of planes lo..hi of raster into buffer, interleaved; an empty rect
    // releases the buffer.
    PIErr Deliver(const PIRect32& rect, int16_t lo, int16_t hi, const Raster& raster,
        std::vector<uint8_t>& buffer, const void*& data, int32_t& rowBytes) const
    {
        if (IsEmpty(rect)) {
            buffer.clear();
            data = nullptr;
            rowBytes = 0;
            return piNoErr;
        }
        // The rectangle must lie inside the document, and lo..hi inside the raster's channels.
        if (!Inside(rect, content.width, content.height) || lo < 0 || hi < lo || hi >= raster.channels)
            return piParamErr;
        const int planes = hi - lo + 1;
        const int bytes = depth / 8;
        const int width = rect.right - rect.left;
        // For example, a 100-pixel-wide rectangle of planes 0..2 at 16 bits gives rowBytes 100 * 3
        // * 2 = 600.
        rowBytes = width * planes * bytes;
        buffer.resize(static_cast<std::size_t>(rowBytes) * (rect.bottom - rect.top));
        for (int y = rect.top; y < rect.bottom; ++y) {
            uint8_t* out = buffer.data() + static_cast<std::size_t>(y - rect.top) * rowBytes;
            // Rasters hold interleaved floats, channels per pixel, so column x starts at x *
            // channels.
            const float* in = raster.Row(y) + static_cast<std::size_t>(rect.left) * raster.channels;
            for (int x = 0; x < width; ++x, in += raster.channels) {
                for (int plane = lo; plane <= hi; ++plane, out += bytes)
                    StoreSample(in[plane], depth, out);
            }
        }
        // data points into buffer, so it stays valid until the next Advance resizes or clears
        // buffer or the session ends.
        data = buffer.data();
        return piNoErr;
    }

    PIReadChannelDesc* Describe(const Raster& raster, int channel, int16_t type, const std::string& name)
    {
        // Appending to deques keeps the port, name and description pointers already handed out
        // valid.
        ports.push_back(PIChannelPortOpaque {&raster, channel, depth});
        names.push_back(name);
        PIReadChannelDesc description {};
        description.port = &ports.back();
        description.bounds = {0, 0, content.height, content.width};
        description.depth = depth;
        description.tileSize = {kTileSize, kTileSize};
        description.channelType = type;
        description.name = names.back().c_str();
        descriptions.push_back(description);
        return &descriptions.back();
    }

    // Links descriptions into a list and returns its head.
    static PIReadChannelDesc* Chain(const std::vector<PIReadChannelDesc*>& list)
    {
        // Links element i to element i + 1. The last element keeps the null next it got from
        // value-initialization.
        for (std::size_t i = 0; i + 1 < list.size(); ++i)
            list[i]->next = list[i + 1];
        return list.empty() ? nullptr : list.front();
    }

    void DescribeDocument()
    {
        static const char* const kColorNames[] = {"Red", "Green", "Blue"};
        documentInfo.imageMode = record.imageMode;
        documentInfo.depth = depth;
        documentInfo.bounds = {0, 0, content.height, content.width};
        documentInfo.resolution = content.resolution;

        std::vector<PIReadChannelDesc*> composite;
        for (int c = 0; c < colorChannels; ++c) {
            // Channels are named Red, Green and Blue in RGB and Gray in grayscale; otherwise they
            // are "Channel 1", "Channel 2" and so on.
            const std::string name = content.mode == ColorMode::RGB ? kColorNames[c]
                : content.mode == ColorMode::Grayscale              ? "Gray"
                                                                    : "Channel " + std::to_string(c + 1);
            composite.push_back(Describe(*layer.pixels, c, ChannelType(content.mode, c), name));
        }
        documentInfo.targetCompositeChannels = Chain(composite);
        // Channels beyond the color channels mean transparency, and the first of them is described
        // as it.
        if (layer.pixels->channels > colorChannels)
            documentInfo.targetTransparency
                = Describe(*layer.pixels, colorChannels, ctTransparency, "Transparency");
        if (layer.mask != nullptr)
            documentInfo.targetLayerMask = Describe(*layer.mask, 0, ctLayerMask, layer.name + " Mask");
        std::vector<PIReadChannelDesc*> alphas;
        // Each alpha channel is read from channel 0 of its own raster.
        for (const Channel& channel : content.channels)
            alphas.push_back(Describe(*channel.pixels, 0, ctAlpha, channel.name));
        documentInfo.alphaChannels = Chain(alphas);
        if (content.selection != nullptr)
            documentInfo.selection = Describe(*content.selection, 0, ctSelectionMask, "Selection");
    }

    // The session currently inside its filter's start call; null outside any run.
    static FilterSession* active;

    const DocumentContent& content;
    const Layer& layer;
    int colorChannels;
    int depth;
    PIFilterRecord record {};
    PIDescriptorParameters descriptorParameters {};
    // The handle given to the plug-in. Comparing it with what the plug-in leaves in
    // descriptorParameters decides what else to dispose.
    PIHandle handedOver = nullptr;
    PIReadImageDocumentDesc documentInfo {};
    // Deques keep the addresses handed to the plug-in stable while they grow.
    std::deque<PIChannelPortOpaque> ports;
    std::deque<std::string> names;
    std::deque<PIReadChannelDesc> descriptions;
    // Back the inData and maskData pointers between advanceState calls.
    std::vector<uint8_t> inBuffer;
    std::vector<uint8_t> maskBuffer;
};

FilterSession* FilterSession::active = nullptr;

// Only level 0 and whole-byte strides and offsets are accepted, and the destination depth must
// match the port's. Pixels are written colBits/8 bytes apart and rows rowBits/8 bytes apart,
// starting bitOffset/8 bytes in. For example, rowBits 2048 and colBits 16 at 16 bits give 128
// pixels per row.
PIErr ReadPixelsFromLevel(
    PIChannelPort port, int32_t level, const PIRect32* rect, const PIPixelMemoryDesc* destination)
{
    if (port == nullptr || rect == nullptr || destination == nullptr || destination->data == nullptr
        || level != 0)
        return piParamErr;
    const Raster& raster = *port->raster;
    if (destination->depth != port->depth || !Inside(*rect, raster.width, raster.height)
        || destination->rowBits % 8 != 0 || destination->colBits % 8 != 0 || destination->bitOffset % 8 != 0)
        return piParamErr;
    auto* base = static_cast<uint8_t*>(destination->data) + destination->bitOffset / 8;
    for (int y = rect->top; y < rect->bottom; ++y) {
        uint8_t* out = base + static_cast<std::ptrdiff_t>(y - rect->top) * (destination->rowBits / 8);
        const float* in = raster.Row(y);
        for (int x = rect->left; x < rect->right; ++x, out += destination->colBits / 8)
            StoreSample(in[static_cast<std::size_t>(x) * raster.channels + port->channel], port->depth, out);
    }
    return piNoErr;
}

const PIChannelPortProcs channelPortProcs = {ReadPixelsFromLevel};

} // namespace

const PIChannelPortProcs* ChannelPortsSuite()
{
    return &channelPortProcs;
}

PIErr PlayFilter(Host& host, Plugin& plugin, Document& document, const ActionDescriptor* parameters,
    PIDialogPlayOptions options, std::unique_ptr<ActionDescriptor>* result)
{
    // Documents with no layers or no color channels are refused before any session is built, and
    // the error result names the mode.
    if (document.content.layers.empty() || ColorChannels(document.content.mode) == 0) {
        if (result != nullptr)
            *result = ErrorResult("the filter \"" + plugin.name + "\" cannot work on a document in "
                + ColorModeName(document.content.mode) + " mode");
        return piModeNotSupportedErr;
    }
    // The session lives only for this call, so its buffers, ports and descriptions are freed once
    // the filter returns.
    FilterSession session(host, plugin, document, parameters, options);
    return session.Run(plugin, result);
}

} // namespace platform
