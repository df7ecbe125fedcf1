#pragma once

#include <vector>

#include "engine/render/screen.h"
#include "ui/options/options_element_scroller.h"

// The options row of the screen resolution: the sizes the display offers at its first refresh rate.
// Left and right only move the choice; it takes effect, in full-screen mode, when the player selects
// it, backs out or moves off the row. A load moves only the choice.
class OptionsElement_Resolution : public OptionsElement_Scroller {
public:
    void UpdateUI() override;  // "{width}x{height}"
    int GetMaxValue() const override { return static_cast<int>(_resolutions.size()); }
    // The entry of the current screen size (0 when none), applied at once.
    void InitializeValue() override;
    void ReceiveSelect() override { UpdateResolution(); }
    void ReceiveBack() override { UpdateResolution(); }
    void LoseHover() override { UpdateResolution(); }
    // The scroller's load, clamped to the list; a row whose list is empty (not started yet, or a
    // display that lists nothing) takes nothing. The screen changes only on the next apply.
    void Load(const Values& values) override;

    // Sets the screen to the chosen entry unless it is already that size (or there is none).
    void UpdateResolution();

    const std::vector<engine::DisplayMode>& resolutions() const { return _resolutions; }

protected:
    // Lists the display's sizes of its first refresh rate, then the scroller's start.
    void Start() override;

private:
    std::vector<engine::DisplayMode> _resolutions;
};
