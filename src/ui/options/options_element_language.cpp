#include "ui/options/options_element_language.h"

#include <string>

#include "engine/core/log.h"
#include "foundation/localisation/lingva.h"
#include "foundation/localisation/lingva_auto_assigner.h"

using Corvo::Lingva::Lingva;
using Corvo::Lingva::LingvaData;
using Corvo::Lingva::LingvaLanguage;

void OptionsElement_Language::Start() {
    OptionsElement_Scroller::Start();
    if (engine::RichTextLabel* label = text().Get()) {
        _baseFont = label->font();
        _baseMaterial = label->fontSharedMaterial();
    }
    Lingva::languageUpdatedEvent().AddListener(this, &OptionsElement_Language::UpdateUI);
}

void OptionsElement_Language::InitializeValue() {
    _index = static_cast<int>(Lingva::currentLanguage());
}

void OptionsElement_Language::UpdateUI() {
    engine::RichTextLabel* label = text().Get();
    if (!label) {
        engine::Log::Error(
            "OptionsElement_Language \"{}\": no label to show the language in, so the row shows none; set "
            "its text label.",
            gameObject().name());
        return;
    }
    if (_index < 0 || _index >= GetMaxValue()) {
        engine::Log::Error(
            "OptionsElement_Language \"{}\": position {} has no language name (the row lists {}); the label "
            "keeps its text.",
            gameObject().name(), _index, GetMaxValue());
        return;
    }
    label->SetText(LingvaData::ToText(_lingvas[static_cast<size_t>(_index)].lingva.Get()));
}

void OptionsElement_Language::ValueUpdated() {
    Lingva::SetLanguage(static_cast<LingvaLanguage>(_index));
    // At the row's start this runs before the base is taken: the font database then reads the
    // label as showing its first font and material.
    LingvaAutoAssigner::AssignFont(text().Get(), _baseFont, _baseMaterial);
}
