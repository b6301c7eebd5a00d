// The structural commands, each in the file of its responsibility; AddDocumentCommands and
// AddLayerCommands register them and send each play to the handler of what its target names.
#pragma once

#include "Host.h"

namespace platform {

// Writes the document to path: layered (OpenRaster) for ".ora", else the image format of the
// extension. Throws CommandError(piIOErr) with the writer's reason.
void WriteDocument(const Document& document, const std::string& path);

// ---- commands on whole documents: (host, parameters, options, result) ----
void SaveDocument(
    Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor& result);
void CropDocument(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&);
void ResizeImage(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&);
void ConvertMode(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&);
void ConvertToProfile(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&);
void FlattenImage(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&);
void MergeVisible(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&);
void MergeDown(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&);
void CopyMerged(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&);
void Paste(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&);
void Purge(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&);
void MoveLayer(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&);

// ---- one kind of object of slct, Dplc, Mk, Dlt and setd: (host, parameters) ----
// Layers.
void SelectLayer(Host& host, const ActionDescriptor& parameters);
void DuplicateLayer(Host& host, const ActionDescriptor& parameters);
void MakeLayer(Host& host, const ActionDescriptor& parameters);
void MakeBackgroundFromLayer(Host& host, const ActionDescriptor& parameters);
void DeleteLayer(Host& host, const ActionDescriptor& parameters);
void SetLayerProperties(Host& host, const ActionDescriptor& parameters);
// Alpha channels and layer masks.
void MakeAlphaChannel(Host& host, const ActionDescriptor& parameters);
void MakeLayerMask(Host& host, const ActionDescriptor& parameters);
void DeleteChannel(Host& host, const ActionDescriptor& parameters);
// The selection.
void SetSelection(Host& host, const ActionDescriptor& parameters);
// Snapshots.
void SelectSnapshot(Host& host, const ActionDescriptor& parameters);
void MakeSnapshot(Host& host, const ActionDescriptor& parameters);
void DeleteSnapshot(Host& host, const ActionDescriptor& parameters);
// Application state: tools, colours, settings.
bool IsToolClass(uint32_t classID);
void SelectTool(Host& host, const ActionDescriptor& parameters);
void SetColor(Host& host, const ActionDescriptor& parameters);
void SetApplicationSettings(Host& host, const ActionDescriptor& parameters);

} // namespace platform
