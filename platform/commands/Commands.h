// The platform's commands, added to a host by area.
#pragma once

namespace platform {

class Host;

// Documents: slct, Dplc, Cls, save, Crop, ImgS, CnvM, convertToProfile, FltI, MrgV, Mrg2, Cler.
void AddDocumentCommands(Host& host);
// Layers, masks, channels, snapshots, selection and settings: Mk, Dlt, setd, move, CpyM, past, Prge.
void AddLayerCommands(Host& host);
// Filters: GsnB, HghP, UnsM, Fade, Cstm, Mdn.
void AddFilterCommands(Host& host);
// Adjustments: Crvs, Lvls, HStr, Dsat, ChnM, Invr, BrgC.
void AddAdjustmentCommands(Host& host);

// Adds every command of the platform.
void AddAllCommands(Host& host);

} // namespace platform
