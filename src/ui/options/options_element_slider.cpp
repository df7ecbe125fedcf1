/*
 * Holds an integer and draws it as a run of pips. Steps and loads limit the value, redraw, then
 * call ValueUpdated; the value InitializeValue sets at start is taken without a limit.
 */
#include "ui/options/options_element_slider.h"

#include <algorithm>

#include "progression/saving/loaded_values.h"

void OptionsElement_Slider::Start() {
    InitializeValue();
    UpdateUI();
    ValueUpdated();
}

void OptionsElement_Slider::ReceiveLeft() {
    _currentValue = std::max(0, _currentValue - 1);
    UpdateUI();
    ValueUpdated();
}

void OptionsElement_Slider::ReceiveRight() {
    _currentValue = std::min(_maxValue, _currentValue + 1);
    UpdateUI();
    ValueUpdated();
}

void OptionsElement_Slider::UpdateUI() {
    // The test includes the value itself: 3 lights pips 0 to 3, four in total. An empty image slot
    // is skipped but still uses up its position.
    for (size_t p = 0; p < _sliderImages.size(); ++p)
        if (engine::Image* pip = _sliderImages[p].Get())
            pip->SetSprite(static_cast<int>(p) <= _currentValue ? _activeSprite : _deactiveSprite);
}

void OptionsElement_Slider::Save(Values& values) {
    if (savableValuesId().empty()) return;
    values.SetInt(savableValuesId(), _currentValue);
}

void OptionsElement_Slider::Load(const Values& values) {
    if (savableValuesId().empty() || !values.HasInt(savableValuesId())) return;
    // A value past the pips would light none and reach the live setting (a bus above full volume).
    _currentValue = LoadedWhere().Clamp(savableValuesId(), values.GetInt(savableValuesId()), 0, _maxValue);
    UpdateUI();
    ValueUpdated();
}
