// The engine's dialogs run in-process against a real platform host, with real windows:
// the GUI library is started as for a run, and a module plug-in of the third known kind
// answers with the dialog test module (fixtures/module.json). Each test has a home and
// configuration folder of its own (preferences, batch sets). The image-data reader
// plug-in is loaded for the preview. Without a display the tests skip.
#pragma once

#include "Fixtures.h"
#include "ModalScript.h"
#include "PlatformFixture.h"
#include "TestEnvironment.h"
#include "UserActions.h"
#include "VireoDlg.h"
#include "VireoParams.h"
#include "run/GuiLibrary.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <memory>
#include <optional>

class DialogTest : public PlatformFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A document with a colour pattern (sample (x, y, channel) below), opened in front.
    platform::Document& OpenPatternDocument(int width, int height, double resolution);
    static int PatternSample(int x, int y, int channel);

    // A run's parameters for the front document, with the registry built.
    std::unique_ptr<VireoParams> MakeParams();
    // The main dialog for params, shown without a modal loop; closed when the test ends.
    VireoDlg* OpenMainDialog(VireoParams& params);
    void SetRulerUnits(const char* units) { host.application.rulerUnits = units; }

    // The image-data reader plug-in as built, which the preview reads pixels through; a
    // fixture that clears this before SetUp runs without it.
    bool withImageDataReader = true;

    std::optional<fixtures::ScratchFolder> home;
    std::unique_ptr<GuiLibrary> gui;
    std::unique_ptr<ModalScript> modal;

private:
    std::optional<EnvironmentVariable> homeVariable;
    std::optional<EnvironmentVariable> configVariable;
    wxLog* savedLog = nullptr;
};
