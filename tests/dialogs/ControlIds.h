// The window identifiers of the engine's dialogs, as the tests find their controls.
#pragma once

enum ControlId : int {
    // The main dialog.
    kMainDialog = 10019,
    kBatchGrid = 10002,
    kWidth = 10010,
    kHeight = 10011,
    kResolution = 10012,
    kWidthUnit = 10046,
    kHeightUnit = 10047,
    kResolutionUnit = 10048,
    kHelp = 10016,
    kModule = 10020,
    kSet = 10023,
    kEffect = 10024,
    kMerge = 10025,
    kShowBatch = 10026,
    kProgress = 10027,
    kBatchNote = 10028,
    kProxy = 10029,
    kInfo = 10030,
    kLoad = 10035,
    kMessage = 10038,
    kCreateMask = 10044,
    kMaskType = 10045,
    // The load dialog.
    kLoadDialog = 10015,
    kContents = 10003,
    kLoadList = 10017,
    // The save dialog.
    kSaveDialog = 10018,
    kSaveName = 10021,
    kSaveList = 10022,
    // The About box.
    kAboutBox = 10000,
};
