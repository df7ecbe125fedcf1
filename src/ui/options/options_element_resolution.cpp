/*
 * Builds a list of screen sizes and switches the screen to the chosen one. Stepping and loading
 * run through the scroller, whose ValueUpdated stays empty here, so they change just the index and
 * the label until UpdateResolution runs.
 */
#include "ui/options/options_element_resolution.h"

#include <fmt/format.h>

#include <string>

void OptionsElement_Resolution::Start() {
    _resolutions.clear();
    // The display lists each size once per refresh rate; the first rate it names is kept.
    const std::vector<engine::DisplayMode>& modes = engine::Screen::resolutions();
    if (!modes.empty())
        for (const engine::DisplayMode& mode : modes)
            if (mode.refreshRate == modes.front().refreshRate) _resolutions.push_back(mode);
    // The list must be filled first, because the scroller's start calls InitializeValue and
    // UpdateUI, and both read it.
    OptionsElement_Scroller::Start();
}

void OptionsElement_Resolution::InitializeValue() {
    _index = 0;
    for (size_t i = 0; i < _resolutions.size(); ++i) {
        if (_resolutions[i].width == engine::Screen::width() &&
            _resolutions[i].height == engine::Screen::height()) {
            _index = static_cast<int>(i);
            break;
        }
    }
    UpdateResolution();
}

void OptionsElement_Resolution::Load(const Values& values) {
    // The scroller would leave an empty row alone too, but with a warning.
    if (_resolutions.empty()) return;
    OptionsElement_Scroller::Load(values);
}

void OptionsElement_Resolution::UpdateUI() {
    const bool listed = _index >= 0 && _index < GetMaxValue();
    const engine::DisplayMode mode =
        listed ? _resolutions[static_cast<size_t>(_index)] : engine::DisplayMode{};
    ShowChoice(fmt::format("{}x{}", mode.width, mode.height), listed);
}

void OptionsElement_Resolution::UpdateResolution() {
    if (_index < 0 || _index >= GetMaxValue()) return;
    const engine::DisplayMode& mode = _resolutions[static_cast<size_t>(_index)];
    // This runs on each loss of hover as well, so an unchanged size returns before the mode is set
    // again.
    if (mode.width == engine::Screen::width() && mode.height == engine::Screen::height()) return;
    engine::Screen::SetResolution(mode.width, mode.height, true);
}
