#include "ui/options/options_element_scroller.h"

void OptionsElement_Scroller::Start() {
    InitializeValue();
    UpdateUI();
    ValueUpdated();
}

void OptionsElement_Scroller::ReceiveLeft() {
    _index = _index - 1;
    if (_index < 0) _index = GetMaxValue() - 1;
    UpdateUI();
    ValueUpdated();
}

void OptionsElement_Scroller::ReceiveRight() {
    _index = _index + 1;
    if (_index >= GetMaxValue()) _index = 0;
    UpdateUI();
    ValueUpdated();
}

void OptionsElement_Scroller::Save(Values& values) {
    if (savableValuesId().empty()) return;
    values.SetInt(savableValuesId(), _index);
}

void OptionsElement_Scroller::Load(const Values& values) {
    if (savableValuesId().empty() || !values.HasInt(savableValuesId())) return;
    _index = values.GetInt(savableValuesId());
    UpdateUI();
    ValueUpdated();
}
