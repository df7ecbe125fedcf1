/*
 * Turns a row position into a name for the label, the stored setting and, where one exists, a
 * quality level.
 */
#include "ui/options/options_element_quality.h"

#include <string>

#include "foundation/localisation/lingva.h"
#include "ui/options/quality.h"
#include "ui/options/settings.h"

void OptionsElement_Quality::InitializeValue() {
    _index = Settings::quality();
    Corvo::Lingva::Lingva::languageUpdatedEvent().AddListener(this, &OptionsElement_Quality::UpdateUI);
}

void OptionsElement_Quality::UpdateUI() {
    const bool named = _index >= 0 && _index < GetMaxValue();
    ShowChoice(named ? Corvo::Lingva::LingvaData::ToText(_lingvas[static_cast<size_t>(_index)].lingva.Get())
                     : std::string(),
               named);
}

void OptionsElement_Quality::ValueUpdated() {
    Settings::SetQuality(_index);
    // The authored list sets the range, so a fourth name would make position 3 reachable: the
    // setting takes it, but the level stays as it was.
    if (_index >= 0 && _index <= 2) Quality::SetQualityLevel(static_cast<Quality::QualityLevel>(_index));
}
