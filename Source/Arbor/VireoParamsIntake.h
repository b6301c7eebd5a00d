// Taking module data in: a module plug-in's record (its action tables, messages and
// identity) becomes modules, sets and effects of the run's registry.
#pragma once

#include "ModuleData.h"

using ModuleDataCallback = void (*)(PROCESSMODULEDATA* record);

// The callback module plug-ins answer with; record->callbackData is the run's VireoParams.
void ProcessModuleData(PROCESSMODULEDATA* record);

// The record's action tables whose conditions hold, parsed into the registry.
void ProcessActions(PROCESSMODULEDATA* record, const char* guideDocument, const char* infoAddress);

// The record's messages, attached to the effects their patterns name (the first wins).
void ProcessMessages(PROCESSMODULEDATA* record);

// Asks the known module plug-ins (by the starting module's type) for their data.
void ProcessModules(ModuleDataCallback callback, void* callbackData, int moduleType);

// Asks one module plug-in, by its event, unless a module of that name is registered.
void ProcessModule(const char* eventName, ModuleDataCallback callback, void* callbackData);
