// Holding a key down on the display while a test runs, as a user would.
#pragma once

#include <wx/uiaction.h>

class HeldKey {
public:
    explicit HeldKey(int key);
    ~HeldKey();

    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

private:
    int key;
    wxUIActionSimulator keyboard;
};
