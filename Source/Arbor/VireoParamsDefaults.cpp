// The user defaults: the last choice of module, set and effect and the run options,
// kept in the preferences store between runs.
#include "VireoParams.h"
#include "host/Preferences.h"

namespace {

void ReadText(wxConfigBase& store, const char* key, std::string* field)
{
    wxString value;
    if (store.Read(key, &value))
        *field = value.utf8_string();
}

bool ReadFlag(wxConfigBase& store, const char* key)
{
    bool value = false;
    store.Read(key, &value);
    return value;
}

} // namespace

void GetDefParams(VireoParams* params)
{
    wxMacConfig store("Dozerid", "Norvane");
    ReadText(store, "Module", &params->moduleName);
    ReadText(store, "Set", &params->setName);
    ReadText(store, "Action", &params->effectName);
    params->showBatch = ReadFlag(store, "ShowBatch");
    params->mergeResults = ReadFlag(store, "MergeResults");
    params->createMask = ReadFlag(store, "CreateMask");
    params->hideEffect = ReadFlag(store, "HideEffect");
}

void SetDefParams(VireoParams* params)
{
    // A single effect run with a mask remembers that a mask was wanted.
    const VireoAction* first = params->batch[0];
    if (!params->showBatch && !params->mergeResults && first != nullptr && first->maskMode != 0)
        params->createMask = true;

    wxMacConfig store("Dozerid", "Norvane");
    store.Write("Module", wxString::FromUTF8(params->moduleName));
    store.Write("Set", wxString::FromUTF8(params->setName));
    store.Write("Action", wxString::FromUTF8(params->effectName));
    store.Write("ShowBatch", params->showBatch);
    store.Write("MergeResults", params->mergeResults);
    store.Write("CreateMask", params->createMask);
    store.Write("HideEffect", params->hideEffect);
    store.SetPath("/Modules/" + wxString::FromUTF8(params->moduleName) + "/");
    store.Write("Last Set", wxString::FromUTF8(params->setName));
    store.Write(wxString::FromUTF8(params->setName), wxString::FromUTF8(params->effectName));
}
