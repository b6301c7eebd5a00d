// Application state set by commands: the current tool, the foreground and background colours,
// the colour settings and the interface preferences. None of it is part of a document.
#include "CommandParameters.h"
#include "PITerms.h"
#include "StructureCommands.h"
#include "StructureSupport.h"

#include <optional>
#include <string_view>

namespace platform {
namespace {

// A boolean of the settings object, when given.
void SetFlag(const CheckedParameters& settings, const char* stringID, std::optional<bool>& flag)
{
    const uint32_t key = StringIDToTypeID(stringID);
    if (settings.Has(key))
        flag = settings.Flag(key);
}

// A name chooses a preset (with its switches, when it is one of the application's); switches
// given without a name make the settings "Custom", as editing a preset does.
void SetColorSettings(Application& application, const CheckedParameters& given)
{
    const std::optional<std::string> name
        = given.Has(keyName) ? std::optional<std::string>(given.Text(keyName)) : std::nullopt;
    std::optional<bool> opening, pasting, missing;
    SetFlag(given, "askMismatchOpening", opening);
    SetFlag(given, "askMismatchPasting", pasting);
    SetFlag(given, "askMissing", missing);
    ColorSettings& settings = application.colorSettings;
    if (name) {
        settings.name = *name;
        for (const ColorSettings& preset : application.colorSettingsPresets) {
            if (preset.name == *name)
                settings = preset;
        }
    } else if (opening || pasting || missing) {
        settings.name = "Custom";
    }
    settings.askMismatchOpening = opening.value_or(settings.askMismatchOpening);
    settings.askMismatchPasting = pasting.value_or(settings.askMismatchPasting);
    settings.askMissing = missing.value_or(settings.askMissing);
}

void SetInterfacePrefs(Application& application, const CheckedParameters& given)
{
    std::optional<bool> tabs;
    SetFlag(given, "openNewDocsAsTabs", tabs);
    application.openNewDocsAsTabs = tabs.value_or(application.openNewDocsAsTabs);
}

} // namespace

bool IsToolClass(uint32_t classID)
{
    for (const Term& term : Terms()) {
        if (term.code != classID)
            continue;
        const std::string_view name = term.names[0];
        return name.starts_with("class") && name.ends_with("Tool");
    }
    return false;
}

void SelectTool(Host& host, const ActionDescriptor& parameters)
{
    const ReferenceElement tool = TargetElement(parameters, 0);
    Check(tool.form == formClass,
        "a tool is chosen by its class alone, not by \"" + IdentifierText(tool.form) + "\"");
    host.application.currentTool = tool.desiredClass;
}

void SetColor(Host& host, const ActionDescriptor& parameters)
{
    const uint32_t which = TargetElement(parameters, 0).property;
    const RGBColor color = ReadRGBColor(*RequiredObject(parameters, keyTo, {classRGBColor}).descriptor);
    (which == keyForegroundColor ? host.application.foregroundColor : host.application.backgroundColor)
        = color;
}

void SetApplicationSettings(Host& host, const ActionDescriptor& parameters)
{
    const uint32_t which = TargetElement(parameters, 0).property;
    const CheckedParameters given(
        *RequiredObject(parameters, keyTo, {which}).descriptor, ParametersOf(which));
    if (which == StringIDToTypeID("colorSettings"))
        SetColorSettings(host.application, given);
    else
        SetInterfacePrefs(host.application, given);
}

} // namespace platform
