/*
 * Parses a decoded action-file image into an ActionFile, whose ActionSets each hold Actions, in
 * stream order. It also spreads a module state word over the sets and merges files into a module
 * by name. Only ActionFile::Parse catches ReadFailure, so a read error anywhere in a set or action
 * rejects the whole file. Each set or step is added to its array before it is parsed, so a partly
 * parsed item is still held by its parent when parsing stops.
 */
#include "ActionModel.h"

#include "ActionFileReader.h"

#include <cctype>
#include <string_view>

namespace {

// "Name.atn" (any case) becomes "Name"; ".atn" alone stays as it is.
std::string WithoutActionFileSuffix(std::string name)
{
    constexpr std::string_view suffix = ".atn";
    // A name no longer than the suffix, ".atn" itself included, is returned unchanged.
    if (name.size() <= suffix.size())
        return name;
    const std::size_t start = name.size() - suffix.size();
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        // Only the name's characters are lowercased, because the suffix constant is already
        // lowercase.
        if (std::tolower(static_cast<unsigned char>(name[start + i])) != suffix[i])
            return name;
    }
    name.resize(start);
    return name;
}

} // namespace

bool Action::Parse(ActionFileReader* reader)
{
    expanded = reader->GetByte() != 0;
    enabled = reader->GetByte() != 0;
    withDialog = reader->GetByte() != 0;
    dialogOptions = reader->GetByte();
    // Only a "TEXT" event identifier is accepted; any other tag rejects the action.
    if (reader->GetID() != "TEXT")
        return false;
    eventName = reader->GetString();
    displayName = reader->GetString();
    // The flag that follows the names is 0 for no parameters and -1 when a descriptor follows; any
    // other value is an error.
    switch (reader->GetInt()) {
    case 0: return true;
    case -1: descriptor = std::make_unique<Descriptor>(); return descriptor->Parse(reader);
    default: return false;
    }
}

bool ActionSet::Parse(ActionFileReader* reader)
{
    index = reader->GetShort();
    shiftKey = reader->GetByte() != 0;
    commandKey = reader->GetByte() != 0;
    colorIndex = reader->GetShort();
    name = reader->GetUnicodeString();
    expanded = reader->GetByte() != 0;
    const int32_t count = reader->GetInt();
    for (int32_t i = 0; i < count; ++i) {
        Action* step = new Action;
        steps.Add(step);
        if (!step->Parse(reader))
            return false;
    }
    return true;
}

bool ActionFile::Parse(const unsigned char* image)
{
    ActionFileReader reader;
    if (!reader.Open(image))
        return false;
    try {
        // The version must equal 16 exactly.
        if (reader.GetInt() != actionFileVersion)
            return false;
        name = WithoutActionFileSuffix(reader.GetUnicodeString());
        expanded = reader.GetByte() != 0;
        const int32_t count = reader.GetInt();
        for (int32_t i = 0; i < count; ++i) {
            ActionSet* set = new ActionSet;
            sets.Add(set);
            if (!set->Parse(&reader))
                return false;
        }
        return true;
    } catch (const ReadFailure&) {
        return false;
    }
}

void ActionFile::SetState(int state)
{
    for (ActionSet* set : sets) {
        if (set == nullptr)
            continue;
        // State bits: 0x002 previewable, 0x020 previewable at 100 %, bits 6–7 the resize type,
        // 0x100 clear meaning a background is needed, 0x200 initialise first. For example, 0x0C2
        // gives previewable and resampleType 3.
        set->previewable = (state & 0x002) != 0;
        set->previewableZoomed = (state & 0x020) != 0;
        set->resampleType = (state >> 6) & 3;
        set->needsBackground = (state & 0x100) == 0;
        set->initializeFirst = (state & 0x200) != 0;
    }
}

int ActionFile::CopyActionSets(ActionFile* other)
{
    int moved = 0;
    for (ActionSet* set : other->sets) {
        if (set == nullptr)
            continue;
        sets.Add(set);
        ++moved;
    }
    // The moved sets now belong to this file, so other stops owning its array's contents; any null
    // entries stay in other.
    other->sets.owns = false;
    return moved;
}

ActionModule::ActionModule(int32_t type, const char* name, const char* guideDocument, const char* infoAddress)
    : type(type)
    , name(name)
    , guideDocument(guideDocument)
    , infoAddress(infoAddress)
{
}

void ActionModule::AddActionFile(ActionFile* file)
{
    // The first file with the same name absorbs the new file's sets, and the emptied new file is
    // deleted.
    for (ActionFile* existing : files) {
        if (existing != nullptr && existing->name == file->name) {
            existing->CopyActionSets(file);
            delete file;
            return;
        }
    }
    files.Add(file);
}
