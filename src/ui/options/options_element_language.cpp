#include "ui/options/options_element_language.h"

#include <string>

#include "foundation/localisation/lingva.h"
#include "foundation/localisation/lingva_auto_assigner.h"

using Corvo::Lingva::Lingva;
using Corvo::Lingva::LingvaData;
using Corvo::Lingva::LingvaLanguage;

void OptionsElement_Language::CaptureBase() {
    if (_baseCaptured) return;
    _baseCaptured = true;
    if (engine::RichTextLabel* label = text().Get()) {
        _baseFont = label->font();
        _baseMaterial = label->fontSharedMaterial();
    }
}

void OptionsElement_Language::Start() {
    CaptureBase();
    OptionsElement_Scroller::Start();
    Lingva::languageUpdatedEvent().AddListener(this, &OptionsElement_Language::UpdateUI);
}

void OptionsElement_Language::InitializeValue() {
    _index = static_cast<int>(Lingva::currentLanguage());
}

void OptionsElement_Language::UpdateUI() {
    const bool named = _index >= 0 && _index < GetMaxValue();
    ShowChoice(named ? LingvaData::ToText(_lingvas[static_cast<size_t>(_index)].lingva.Get()) : std::string(),
               named);
}

void OptionsElement_Language::ValueUpdated() {
    // The base is taken before the first re-font (a load may come before the row's start): without
    // one the font database falls back to its first font, and a label authored in another font
    // would wear the wrong one.
    CaptureBase();
    Lingva::SetLanguage(static_cast<LingvaLanguage>(_index));
    LingvaAutoAssigner::AssignFont(text().Get(), _baseFont, _baseMaterial);
}
