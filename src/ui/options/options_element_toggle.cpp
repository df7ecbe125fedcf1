/*
 * Keeps one flag, flips it on input and colours two labels by it, leaving its meaning to the
 * derived row's hooks.
 */
#include "ui/options/options_element_toggle.h"

void OptionsElement_Toggle::Start() {
    InitializeValue();
    UpdateUI();
    ValueUpdated();
}

void OptionsElement_Toggle::Toggle() {
    _toggleIsActive = !_toggleIsActive;
    UpdateUI();
    ValueUpdated();
}

void OptionsElement_Toggle::UpdateUI() {
    if (engine::Graphic* on = _onText.Get())
        on->SetColor(_toggleIsActive ? _selectedTextColor : _deselectedTextColor);
    if (engine::Graphic* off = _offText.Get())
        off->SetColor(_toggleIsActive ? _deselectedTextColor : _selectedTextColor);
}

void OptionsElement_Toggle::Save(Values& values) {
    if (savableValuesId().empty()) return;
    values.SetBool(savableValuesId(), _toggleIsActive);
}

void OptionsElement_Toggle::Load(const Values& values) {
    if (savableValuesId().empty() || !values.HasBool(savableValuesId())) return;
    _toggleIsActive = values.GetBool(savableValuesId());
    // Applied before it is shown, unlike in Toggle: ValueUpdated may turn the flag back off, as
    // the camera row does without a lead player, and the labels then draw the final state.
    ValueUpdated();
    UpdateUI();
}
