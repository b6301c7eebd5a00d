/*
 * Answers property reads for action references by resolving reference elements against the host to
 * the application, a document, a layer, a channel, a history state or a snapshot, and building a
 * descriptor of that object's properties. ResolveIndexed handles the shared forms (class, ordinal,
 * index, name, offset) around a target position; document and layer resolution first handle
 * identifiers and their own ordinals. ReadReference drops a leading property element, builds the
 * whole object descriptor, then copies out that one property. An element that matches nothing ends
 * in CommandError, through NoSuch when the object is missing.
 */
#include "Properties.h"

#include "CommandError.h"
#include "Host.h"
#include "Terminology.h"

#include <cmath>

namespace platform {

namespace {

// The array parameter accepts only four-character literals, so a code of another length fails to
// compile.
constexpr uint32_t C(const char (&code)[5])
{
    return FourCharCode(code);
}

uint32_t ModeCode(ColorMode mode)
{
    switch (mode) {
    case ColorMode::Bitmap: return C("Btmp");
    case ColorMode::Grayscale: return C("Gryc");
    case ColorMode::Indexed: return C("Indl");
    case ColorMode::RGB: return C("RGBC");
    case ColorMode::CMYK: return C("ECMY");
    case ColorMode::Lab: return C("LbCl");
    case ColorMode::Multichannel: return C("Mlth");
    case ColorMode::Duotone: return C("Dtn ");
    }
    // Reached only for a value outside the enumerators, which yields code 0.
    return 0;
}

ObjectValue Object(uint32_t classID, ActionDescriptor descriptor)
{
    return ObjectValue {classID, std::move(descriptor)};
}

ActionDescriptor ColorDescriptor(const RGBColor& color)
{
    ActionDescriptor descriptor;
    descriptor.Put(C("Rd  "), color.red);
    descriptor.Put(C("Grn "), color.green);
    descriptor.Put(C("Bl  "), color.blue);
    return descriptor;
}

ActionDescriptor ApplicationDescriptor(const Application& app)
{
    ActionDescriptor version;
    version.Put(C("VrsM"), int32_t {app.majorVersion});
    version.Put(C("VrsN"), int32_t {app.minorVersion});
    version.Put(C("VrsF"), int32_t {app.fixVersion});

    ActionDescriptor interfacePrefs;
    interfacePrefs.Put(StringIDToTypeID("openNewDocsAsTabs"), app.openNewDocsAsTabs);

    const ColorSettings& settings = app.colorSettings;
    ActionDescriptor colorSettings;
    colorSettings.Put(C("Nm  "), settings.name);
    colorSettings.Put(StringIDToTypeID("askMismatchOpening"), settings.askMismatchOpening);
    colorSettings.Put(StringIDToTypeID("askMismatchPasting"), settings.askMismatchPasting);
    colorSettings.Put(StringIDToTypeID("askMissing"), settings.askMissing);

    ActionDescriptor descriptor;
    descriptor.Put(C("HstN"), app.hostName);
    descriptor.Put(C("HstV"), Object(C("HstV"), version));
    descriptor.Put(StringIDToTypeID("buildNumber"), app.buildNumber);
    descriptor.Put(C("Sz  "), int32_t {app.addressBits});
    descriptor.Put(C("ShwT"), app.showToolTips);
    descriptor.Put(C("RlrU"), Enumerated {C("RlrU"), StringIDToTypeID(app.rulerUnits)});
    descriptor.Put(
        StringIDToTypeID("interfacePrefs"), Object(StringIDToTypeID("interfacePrefs"), interfacePrefs));
    descriptor.Put(
        StringIDToTypeID("colorSettings"), Object(StringIDToTypeID("colorSettings"), colorSettings));
    descriptor.Put(C("FrgC"), Object(C("RGBC"), ColorDescriptor(app.foregroundColor)));
    descriptor.Put(C("BckC"), Object(C("RGBC"), ColorDescriptor(app.backgroundColor)));
    return descriptor;
}

int DocumentIndex(Host& host, const Document& document)
{
    const auto& documents = host.Documents();
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if (documents[i].get() == &document)
            return static_cast<int>(i) + 1;
    }
    // The index is 1-based; 0 means the document is not in the host's list.
    return 0;
}

ActionDescriptor DocumentDescriptor(Host& host, const Document& document)
{
    const DocumentContent& content = document.content;
    // Sizes are reported in points: 600 pixels at 300 per inch give 600 × 0.24 = 144.
    const double pointsPerPixel = 72.0 / content.resolution;
    ActionDescriptor descriptor;
    descriptor.Put(C("Ttl "), document.title);
    descriptor.Put(C("Fmt "), document.format);
    descriptor.Put(C("DocI"), int32_t {document.id});
    descriptor.Put(C("ItmI"), int32_t {DocumentIndex(host, document)});
    descriptor.Put(C("Wdth"), UnitFloat {C("#Rlt"), content.width * pointsPerPixel});
    descriptor.Put(C("Hght"), UnitFloat {C("#Rlt"), content.height * pointsPerPixel});
    descriptor.Put(C("Rslt"), UnitFloat {C("#Rsl"), content.resolution});
    descriptor.Put(C("Dpth"), int32_t {content.depth});
    descriptor.Put(C("Md  "), Enumerated {C("Md  "), ModeCode(content.mode)});
    descriptor.Put(StringIDToTypeID("profile"), content.profileName);
    descriptor.Put(C("EXIF"), document.exifText);
    // The layer count leaves out the background: three layers with a background report 2.
    descriptor.Put(C("NmbL"), static_cast<int32_t>(content.layers.size() - (HasBackground(content) ? 1 : 0)));
    // The channel count is the mode's colour channels plus the extra channels.
    descriptor.Put(C("NmbO"), static_cast<int32_t>(ColorChannels(content.mode) + content.channels.size()));
    descriptor.Put(C("IsDr"), document.dirty);
    descriptor.Put(C("fsel"), content.selection != nullptr);
    return descriptor;
}

ActionDescriptor LayerDescriptor(const Document& document, int index)
{
    const Layer& layer = document.content.layers[index];
    ActionDescriptor descriptor;
    descriptor.Put(C("Nm  "), layer.name);
    descriptor.Put(C("LyrI"), int32_t {layer.id});
    descriptor.Put(C("ItmI"), int32_t {LayerItemIndex(document.content, index)});
    descriptor.Put(C("Bckg"), layer.background);
    descriptor.Put(C("Vsbl"), layer.visible);
    descriptor.Put(C("Opct"), UnitFloat {C("#Prc"), layer.opacity});
    // A blend mode of 0 is reported as Nrml.
    descriptor.Put(C("Md  "), Enumerated {C("BlnM"), layer.blendMode != 0 ? layer.blendMode : C("Nrml")});
    descriptor.Put(StringIDToTypeID("hasUserMask"), layer.mask != nullptr);
    return descriptor;
}

// Channel names: the colour channels of the mode, then the extra channels.
std::vector<std::string> ChannelNames(const DocumentContent& content)
{
    std::vector<std::string> names;
    switch (content.mode) {
    case ColorMode::RGB: names = {"Red", "Green", "Blue"}; break;
    case ColorMode::Grayscale: names = {"Gray"}; break;
    case ColorMode::CMYK: names = {"Cyan", "Magenta", "Yellow", "Black"}; break;
    case ColorMode::Lab: names = {"Lightness", "a", "b"}; break;
    // Other modes list no colour channel names, only the extra channels.
    default: break;
    }
    for (const Channel& channel : content.channels)
        names.push_back(channel.name);
    return names;
}

ActionDescriptor NamedItemDescriptor(const std::string& name, int index)
{
    ActionDescriptor descriptor;
    descriptor.Put(C("Nm  "), name);
    // ItmI is the 1-based position.
    descriptor.Put(C("ItmI"), int32_t {index + 1});
    return descriptor;
}

bool IsOrdinal(const ReferenceElement& element)
{
    return element.form == formEnumerated && element.enumerated.type == C("Ordn");
}

[[noreturn]] void NoSuch(const std::string& what)
{
    throw CommandError(piNoSuchObjectErr, "there is no " + what);
}

// Finds the position of an item among count named items the element names.
int ResolveIndexed(const ReferenceElement& element, const std::vector<std::string>& names, int target,
    const std::string& what)
{
    // target is the position of the current item, or -1 when there is none; it anchors the class
    // form, Trgt, Nxt, Prvs and offsets.
    const int count = static_cast<int>(names.size());
    switch (element.form) {
    case formClass:
        // An element naming just the class means the target item.
        if (target >= 0 && target < count)
            return target;
        break;
    case formEnumerated:
        if (IsOrdinal(element)) {
            const uint32_t ordinal = element.enumerated.value;
            if (ordinal == C("Trgt") && target >= 0 && target < count)
                return target;
            if (ordinal == C("Frst") && count > 0)
                return 0;
            if (ordinal == C("Lst ") && count > 0)
                return count - 1;
            // With target -1, as snapshots pass, Nxt yields position 0 when there is any item,
            // while Trgt and Prvs fail.
            if (ordinal == C("Nxt ") && target + 1 < count)
                return target + 1;
            if (ordinal == C("Prvs") && target >= 1)
                return target - 1;
        }
        break;
    case formIndex:
        // The index is 1-based, so 2 gives position 1; NoSuch never returns, so this case does not
        // fall into formName.
        if (element.number >= 1 && element.number <= static_cast<uint32_t>(count))
            return static_cast<int>(element.number) - 1;
        NoSuch(what + " with index " + std::to_string(element.number));
    case formName:
        // When names repeat, the first item with the name wins.
        for (int i = 0; i < count; ++i) {
            if (names[i] == element.name)
                return i;
        }
        NoSuch(what + " named \"" + element.name + "\"");
    case formOffset:
        // The offset counts from the target: target 2 with offset -1 gives 1.
        if (target + element.offset >= 0 && target + element.offset < count)
            return target + element.offset;
        break;
    default: break;
    }
    // Each form, ordinal or range that did not return ends here, unsupported forms included.
    NoSuch(what + " that the reference names");
}

// The object elements of a reference: without a leading property element.
std::vector<ReferenceElement> ObjectElements(const ActionReference& reference)
{
    std::vector<ReferenceElement> elements = reference.elements;
    if (!elements.empty() && elements.front().form == formProperty)
        elements.erase(elements.begin());
    return elements;
}

// The document among elements (the first element of class Dcmn), or the front one.
Document& ContainerDocument(Host& host, const std::vector<ReferenceElement>& elements)
{
    for (const ReferenceElement& element : elements) {
        // The first document element found decides; any later one is ignored.
        if (element.desiredClass == C("Dcmn"))
            return ResolveDocument(host, element);
    }
    Document* front = host.FrontDocument();
    if (front == nullptr)
        NoSuch("open document");
    return *front;
}

ActionDescriptor ObjectDescriptor(Host& host, const std::vector<ReferenceElement>& elements)
{
    if (elements.empty())
        throw CommandError(piParamErr, "the reference names nothing");
    // The first element names the object; the elements after it name its container.
    const ReferenceElement& element = elements.front();
    const uint32_t desired = element.desiredClass;
    // The application and documents need no container document.
    if (desired == C("capp"))
        return ApplicationDescriptor(host.application);
    if (desired == C("Dcmn"))
        return DocumentDescriptor(host, ResolveDocument(host, element));

    Document& document = ContainerDocument(host, {elements.begin() + 1, elements.end()});
    const DocumentContent& content = document.content;
    if (desired == C("Lyr "))
        return LayerDescriptor(document, ResolveLayer(document, element));
    if (desired == C("BckL")) {
        // A BckL element ignores its form and means position 0 whenever the bottom layer is a
        // background.
        if (content.layers.empty() || !content.layers.front().background)
            NoSuch("background layer in \"" + document.title + "\"");
        return LayerDescriptor(document, 0);
    }
    if (desired == C("Chnl")) {
        const std::vector<std::string> names = ChannelNames(content);
        // Channel targets count after the colour channels: if ColorChannels gives 3, extra channel
        // 1 is position 4; without a target channel the target is position 0.
        const int target
            = content.targetChannel >= 0 ? ColorChannels(content.mode) + content.targetChannel : 0;
        const int index = ResolveIndexed(element, names, target, "channel");
        return NamedItemDescriptor(names[index], index);
    }
    if (desired == C("HstS")) {
        std::vector<std::string> names;
        for (const HistoryState& state : document.history)
            names.push_back(state.name);
        const int index = ResolveIndexed(element, names, document.currentState, "history state");
        ActionDescriptor descriptor = NamedItemDescriptor(names[index], index);
        // History states also report how many there are.
        descriptor.Put(C("Cnt "), static_cast<int32_t>(names.size()));
        return descriptor;
    }
    if (desired == C("SnpS")) {
        std::vector<std::string> names;
        for (const Snapshot& snapshot : document.snapshots)
            names.push_back(snapshot.name);
        // Snapshots have no current item, so -1 is passed as the target.
        const int index = ResolveIndexed(element, names, -1, "snapshot");
        return NamedItemDescriptor(names[index], index);
    }
    // IdentifierText renders the unreadable class ID for the message.
    throw CommandError(piParamErr, "objects of class \"" + IdentifierText(desired) + "\" cannot be read");
}

} // namespace

Document& ResolveDocument(Host& host, const ReferenceElement& element)
{
    if (element.form == formIdentifier) {
        // The identifier form finds a document by its ID, not by title or position.
        if (Document* document = host.FindDocument(static_cast<int>(element.number)))
            return *document;
        NoSuch("document with ID " + std::to_string(element.number));
    }
    const auto& documents = host.Documents();
    std::vector<std::string> titles;
    // front stays -1 when no listed document is the host's front document.
    int front = -1;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        titles.push_back(documents[i]->title);
        if (documents[i].get() == host.FrontDocument())
            front = static_cast<int>(i);
    }
    // The first document in window order is the front one.
    const bool ordinalFirst = IsOrdinal(element)
        && (element.enumerated.value == C("Frst") || element.enumerated.value == C("Frnt"));
    // Frst and Frnt give the front document rather than the first listed; other forms use the
    // front as target. Without a front document these yield -1 and end in NoSuch.
    const int index = ordinalFirst ? front : ResolveIndexed(element, titles, front, "document");
    if (index < 0)
        NoSuch("open document");
    return *documents[index];
}

bool HasBackground(const DocumentContent& content)
{
    return !content.layers.empty() && content.layers.front().background;
}

int LayerItemIndex(const DocumentContent& content, int position)
{
    // Without a background, item indices start at 1: position 0 is index 1.
    return HasBackground(content) ? position : position + 1;
}

int ResolveLayer(const Document& document, const ReferenceElement& element)
{
    const DocumentContent& content = document.content;
    const int count = static_cast<int>(content.layers.size());
    switch (element.form) {
    case formIdentifier:
        for (int i = 0; i < count; ++i) {
            if (content.layers[i].id == static_cast<int>(element.number))
                return i;
        }
        NoSuch("layer with ID " + std::to_string(element.number));
    case formIndex: {
        // Widened to 64 bits so a large unsigned number cannot wrap. With a background index 0 is
        // position 0; without one index 1 is position 0 and index 0 is refused.
        const int64_t position = int64_t {element.number} - LayerItemIndex(content, 0);
        if (position >= 0 && position < count)
            return static_cast<int>(position);
        NoSuch("layer with index " + std::to_string(element.number) + " in \"" + document.title + "\"");
    }
    case formProperty:
        // Any other property falls through to ResolveIndexed, which refuses it.
        if (element.property != C("Bckg"))
            break;
        if (!HasBackground(content))
            NoSuch("background layer in \"" + document.title + "\"");
        return 0;
    case formEnumerated:
        // The front layer is the top one; the back layer the bottom one.
        if (IsOrdinal(element) && element.enumerated.value == C("Frnt") && count > 0)
            return count - 1;
        if (IsOrdinal(element) && element.enumerated.value == C("Bckd") && count > 0)
            return 0;
        break;
    default: break;
    }
    std::vector<std::string> names;
    for (const Layer& layer : content.layers)
        names.push_back(layer.name);
    // Names, offsets and the ordinals Trgt, Frst, Lst, Nxt and Prvs resolve here around the target
    // layer.
    return ResolveIndexed(element, names, content.targetLayer, "layer");
}

Document& ReferencedDocument(Host& host, const ActionReference& reference)
{
    return ContainerDocument(host, ObjectElements(reference));
}

ActionDescriptor ReadReference(Host& host, const ActionReference& reference)
{
    ActionDescriptor object = ObjectDescriptor(host, ObjectElements(reference));
    // Without a leading property element the whole object descriptor is the answer.
    if (reference.elements.empty() || reference.elements.front().form != formProperty)
        return object;
    const uint32_t key = reference.elements.front().property;
    const ActionValue* value = object.Find(key);
    // A property missing from the object's descriptor is an error, not an empty result.
    if (value == nullptr)
        throw CommandError(piKeyNotFoundErr, "no property \"" + IdentifierText(key) + "\"");
    ActionDescriptor property;
    // The result holds only that key, copied from the object's descriptor.
    property.Put(key, *value);
    return property;
}

} // namespace platform
