/*
 * Presses a key through the UI-action simulator when a HeldKey is made and releases it when
 * destroyed, each time waiting until the display reports that state.
 */
#include "KeyboardState.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/utils.h>

namespace {

// Waits until the display reports the key as down (or up).
void AwaitKeyState(int key, bool down)
{
    // At most 50 rounds of about 10 ms, pumping events so the simulated key reaches the display.
    for (int round = 0; round < 50 && wxGetKeyState(static_cast<wxKeyCode>(key)) != down; ++round) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(10);
    }
    EXPECT_EQ(wxGetKeyState(static_cast<wxKeyCode>(key)), down) << "key " << key;
}

} // namespace

HeldKey::HeldKey(int key)
    : key(key)
{
    keyboard.KeyDown(key);
    AwaitKeyState(key, true);
}

HeldKey::~HeldKey()
{
    keyboard.KeyUp(key);
    AwaitKeyState(key, false);
}
