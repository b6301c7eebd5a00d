/*
 * Turns the code and result of a failed play into words for the user, and tells a user's cancel
 * apart from a failed effect. A non-empty message in the result takes precedence over the fixed
 * table of codes, and a code not in the table is shown as its number.
 */
#include "FailureText.h"

#include "EngineKeys.h"
#include "PITerms.h"
#include "Terminology.h"

namespace {

struct CodeMeaning {
    PIErr code;
    const char* text;
};

// FailureText searches this in order and the first matching code wins, so a code listed twice
// would only ever show its first text.
constexpr CodeMeaning kMeanings[] = {
    {piUserCanceledErr, "the effect failed or was cancelled"},
    {piParamErr, "the parameters were refused"},
    {piMemFullErr, "there was not enough memory"},
    {piEventNotHandledErr, "no command or plug-in answers the event"},
    {piModeNotSupportedErr, "the image's colour mode is not supported"},
    {piErr16BitOldHost, "16-bit images need a host of version 8 or later (--host-version)"},
    // The effects engine's own codes.
    {1, "no effect module is available"},
    {-30950, "it needs a display"},
    {static_cast<PIErr>(platform::FourCharCode("Parm") & 0xFFFF),
        "an effect it names is not available for this image"},
};

} // namespace

std::string FailureText(PIErr code, const platform::ActionDescriptor* result)
{
    const std::string* message = result != nullptr ? result->Get<std::string>(keyMessage) : nullptr;
    // An empty message counts as no message, so the code table is used instead.
    if (message != nullptr && !message->empty())
        return *message;
    for (const CodeMeaning& meaning : kMeanings) {
        if (meaning.code == code)
            return meaning.text;
    }
    return "it failed with error code " + std::to_string(code);
}

bool UserCancelled(PIErr code, const platform::ActionDescriptor* result)
{
    const bool* cancelled = result != nullptr ? result->Get<bool>(vireo::kUserCancelled) : nullptr;
    // piUserCanceledErr alone is not enough, because the effects engine also returns it for a
    // failed effect. Only a true flag in the result makes it a cancel; a null result or a missing
    // flag means not cancelled.
    return code == piUserCanceledErr && cancelled != nullptr && *cancelled;
}
