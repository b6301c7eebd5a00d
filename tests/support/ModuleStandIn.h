// A module plug-in played in-process: answers the engine's request for module data with
// tables compiled into the test, as a module plug-in answers it.
#pragma once

#include "Host.h"
#include "Terminology.h"
#include "VireoParamsIntake.h"

#include <cstring>

// Hands record to the callback that request carries ("GetModuleData", "CallbackData"), filling
// in the callback data first.
inline void AnswerModuleRequest(const platform::ActionDescriptor& request, PROCESSMODULEDATA record)
{
    ModuleDataCallback callback = nullptr;
    std::memcpy(&callback,
        request.Get<platform::RawData>(platform::StringIDToTypeID("GetModuleData"))->bytes.data(),
        sizeof callback);
    std::memcpy(&record.callbackData,
        request.Get<platform::RawData>(platform::StringIDToTypeID("CallbackData"))->bytes.data(),
        sizeof record.callbackData);
    callback(&record);
}
