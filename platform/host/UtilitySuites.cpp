// Handles, paths, host strings, plug-in enumeration and the UI hooks.
#include "DescriptorJson.h"
#include "Handles.h"
#include "Host.h"
#include "PixelDisplay.h"
#include "Suites.h"

#include <cstring>

// A handle is a growable byte vector; its length is the handle's size, and resizing may move the
// bytes.
struct PIHandleOpaque {
    std::vector<uint8_t> bytes;
};

struct PIPathOpaque {
    std::string path;
};

struct PIZStringOpaque {
    std::string text;
    // Counts the holders of the string. Creation starts it at one, the add-reference entry raises
    // it, and the release entry deletes the string when it reaches zero.
    int references = 1;
};

namespace platform {

PIHandle NewHandle(std::vector<uint8_t> bytes)
{
    return new PIHandleOpaque {std::move(bytes)};
}

void DisposeHandle(PIHandle handle)
{
    delete handle;
}

PIHandle DescriptorHandle(const ActionDescriptor& descriptor)
{
    // A descriptor crosses as a handle holding its JSON text, dumped for Process use.
    // DescriptorFromHandle parses the same form back.
    const std::string text = DescriptorToJson(descriptor, JsonUse::Process).dump();
    return NewHandle(std::vector<uint8_t>(text.begin(), text.end()));
}

ActionDescriptor DescriptorFromHandle(PIHandle handle)
{
    // A null handle throws CommandError, and failures from parsing also leave as exceptions.
    // Callers wrapped in Guarded turn these into error codes.
    if (handle == nullptr)
        throw CommandError(piParamErr, "no descriptor handle");
    return DescriptorFromJson(
        Json::parse(handle->bytes.begin(), handle->bytes.end()), "descriptor", JsonUse::Process);
}

PIPath NewPath(const std::string& path)
{
    return new PIPathOpaque {path};
}

std::string PathText(PIPath path)
{
    // A null path reads as empty text instead of failing; the string helper below does the same.
    return path != nullptr ? path->path : std::string();
}

std::string ZStringText(ASZString string)
{
    return string != nullptr ? string->text : std::string();
}

namespace {

const PIHandleProcs handleProcs = {
    [](int32_t size, PIHandle* handle) {
        return Guarded([&] {
            // Negative sizes are refused. A size of 0 gives a valid, empty handle.
            if (size < 0)
                return PIErr {piParamErr};
            *handle = NewHandle(std::vector<uint8_t>(static_cast<std::size_t>(size)));
            return PIErr {piNoErr};
        });
    },
    [](PIHandle handle) {
        DisposeHandle(handle);
        return PIErr {piNoErr};
    },
    [](PIHandle handle, int32_t* size) {
        if (handle == nullptr)
            return PIErr {piParamErr};
        *size = static_cast<int32_t>(handle->bytes.size());
        return PIErr {piNoErr};
    },
    [](PIHandle handle, int32_t size) {
        return Guarded([&] {
            if (handle == nullptr || size < 0)
                return PIErr {piParamErr};
            handle->bytes.resize(static_cast<std::size_t>(size));
            return PIErr {piNoErr};
        });
    },
    [](PIHandle handle, void** address) {
        if (handle == nullptr)
            return PIErr {piParamErr};
        *address = handle->bytes.data();
        return PIErr {piNoErr};
    },
    [](PIHandle handle) { return handle != nullptr ? PIErr {piNoErr} : PIErr {piParamErr}; },
};

const PIPathProcs pathProcs = {
    [](const char* posixPath, PIPath* path) {
        return Guarded([&] {
            if (posixPath == nullptr)
                return PIErr {piParamErr};
            *path = NewPath(posixPath);
            return PIErr {piNoErr};
        });
    },
    [](PIPath path, char* buffer, uint32_t size) {
        // The text is cut to fit the caller's buffer by CopyText.
        return path != nullptr ? CopyText(path->path, buffer, size) : PIErr {piParamErr};
    },
    [](PIPath path) {
        delete path;
        return PIErr {piNoErr};
    },
};

const ASZStringSuite zstringProcs = {
    [](const char* text, size_t length, ASZString* string) {
        return Guarded([&] {
            // A null text is accepted only with length 0, which makes an empty string.
            if (text == nullptr && length > 0)
                return PIErr {piParamErr};
            *string = new PIZStringOpaque {std::string(text != nullptr ? text : "", length)};
            return PIErr {piNoErr};
        });
    },
    [](ASZString string, size_t* length) {
        if (string == nullptr)
            return PIErr {piParamErr};
        *length = string->text.size();
        return PIErr {piNoErr};
    },
    [](ASZString string, char* buffer, size_t size) {
        return string != nullptr ? CopyText(string->text, buffer, size) : PIErr {piParamErr};
    },
    [](ASZString string) {
        if (string == nullptr)
            return PIErr {piParamErr};
        ++string->references;
        return PIErr {piNoErr};
    },
    [](ASZString string) {
        // Releasing null is accepted and does nothing. The string is deleted only when its last
        // reference is released.
        if (string != nullptr && --string->references == 0)
            delete string;
        return PIErr {piNoErr};
    },
};

// Loaded plug-ins only: those refused or broken are not there for the others.
std::vector<Plugin*> LoadedPlugins()
{
    // Rebuilt on every call, so the count and the index lookup see the same filtering only while
    // no plug-in changes state between the two calls.
    std::vector<Plugin*> loaded;
    for (const auto& plugin : TheHost().Plugins()) {
        if (plugin->state == Plugin::State::Loaded)
            loaded.push_back(plugin.get());
    }
    return loaded;
}

const PIPluginsProcs pluginsProcs = {
    [](uint32_t* count) {
        return Guarded([&] {
            *count = static_cast<uint32_t>(LoadedPlugins().size());
            return PIErr {piNoErr};
        });
    },
    [](uint32_t index, SPPluginRef* plugin) {
        return Guarded([&] {
            const std::vector<Plugin*> loaded = LoadedPlugins();
            // Indices count loaded plug-ins only. With plug-ins [loaded, refused, loaded], index 1
            // reaches the third plug-in, and index 2 gives piParamErr.
            if (index >= loaded.size())
                return PIErr {piParamErr};
            *plugin = loaded[index]->Ref();
            return PIErr {piNoErr};
        });
    },
    [](SPPluginRef plugin, char* buffer, uint32_t size) {
        return plugin != nullptr ? CopyText(Plugin::FromRef(plugin)->name, buffer, size) : PIErr {piParamErr};
    },
    [](SPPluginRef plugin, PIPath* path) {
        return Guarded([&] {
            if (plugin == nullptr)
                return PIErr {piParamErr};
            *path = NewPath(Plugin::FromRef(plugin)->libraryPath);
            return PIErr {piNoErr};
        });
    },
};

const PSUIHooksSuite1 uiHooksProcs = {
    [](SPPluginRef plugin, ASZString* name) {
        return Guarded([&] {
            if (plugin == nullptr)
                return PIErr {piParamErr};
            *name = new PIZStringOpaque {Plugin::FromRef(plugin)->name};
            return PIErr {piNoErr};
        });
    },
    [](const PSPixelMap* source, const PIRect32* srcRect, int32_t dstRow, int32_t dstCol,
        void* platformContext) {
        return Guarded([&] {
            // Drawing failures come back as DisplayPixels' return code, and exceptions become
            // codes through Guarded.
            return DisplayPixels(
                source, srcRect, dstRow, dstCol, static_cast<PIPlatformContext*>(platformContext));
        });
    },
};

} // namespace

const PIHandleProcs* HandleSuite()
{
    // Each suite accessor returns a static table, shared by every caller.
    return &handleProcs;
}

const PIPathProcs* PathSuite()
{
    return &pathProcs;
}

const ASZStringSuite* ZStringSuite()
{
    return &zstringProcs;
}

const PIPluginsProcs* PluginsSuite()
{
    return &pluginsProcs;
}

const PSUIHooksSuite1* UIHooksSuite()
{
    return &uiHooksProcs;
}

} // namespace platform
