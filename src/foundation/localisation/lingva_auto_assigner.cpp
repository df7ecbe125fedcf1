/*
 * Keeps one label in step with the current language and its player's input device. Enabling,
 * starting, language changes, device changes and most setters all end in UpdateText, which
 * re-fonts the label from the cached base and then fetches the line from the text asset. The base
 * must be captured before the first re-font, since afterwards the label may no longer carry its
 * authored font; OnEnable and Start both see to that.
 */
#include "foundation/localisation/lingva_auto_assigner.h"

#include <string_view>

#include "engine/scene/game_object.h"
#include "foundation/localisation/lingva.h"
#include "foundation/localisation/lingva_font_database.h"
#include "player/input/input_device_data.h"
#include "progression/application_config_data.h"

using Corvo::Lingva::Lingva;
using Corvo::Lingva::LingvaData;
using Corvo::Lingva::LingvaFontDatabase;
using Corvo::Lingva::LingvaLanguage;

namespace {

// Fonts drawn for every script: labels in them are never swapped.
constexpr std::string_view kLanguageNeutralFont = "Zirid";

}  // namespace

void LingvaAutoAssigner::Reset() {
    _textMeshPro = GetComponent<engine::RichTextLabel>();
    // The plain label is looked up only as a fallback, as UpdateText prefers the rich-text one
    // whenever both are set.
    if (!_textMeshPro.Get()) _text = GetComponent<engine::Label>();
}

void LingvaAutoAssigner::SetLingva(LingvaData* lingva) {
    _lingva = lingva;
    RefreshIfStarted();
}

void LingvaAutoAssigner::SetReverseArabic(bool reverse) {
    _reverseArabic = reverse;
    RefreshIfStarted();
}

void LingvaAutoAssigner::SetTextMeshPro(engine::RichTextLabel* label) {
    _textMeshPro = label;
    // The base captured from the old label would re-font the new one in a font it never had.
    if (_baseValuesCached) CacheBaseValues();
    // Before start there is nothing to refresh: Start assigns the icon sheet and the text itself.
    if (!hasStarted()) return;
    AssignSpriteAsset();
    UpdateText();
}

void LingvaAutoAssigner::SetText(engine::Label* label) {
    _text = label;
    RefreshIfStarted();
}

void LingvaAutoAssigner::RefreshIfStarted() {
    if (hasStarted()) UpdateText();
}

void LingvaAutoAssigner::OnEnable() {
    // Skipped on later enablings: the label may by then show another language's font, which would
    // be taken for the authored one.
    if (!_baseValuesCached) CacheBaseValues();
    UpdateText();
}

void LingvaAutoAssigner::Start() {
    if (!_baseValuesCached) CacheBaseValues();
    // Subscribed here rather than in OnEnable, so that enabling the object again does not add a
    // second listener.
    Lingva::languageUpdatedEvent().AddListener(this, &LingvaAutoAssigner::UpdateText);
    AssignSpriteAsset();
    UpdateText();
}

void LingvaAutoAssigner::CacheBaseValues() {
    if (const engine::RichTextLabel* label = _textMeshPro.Get()) {
        _baseFont = label->font();
        _baseMaterial = label->fontSharedMaterial();
    }
    _baseValuesCached = true;
}

void LingvaAutoAssigner::InputChangeReceived() {
    AssignSpriteAsset();
    UpdateText();
}

void LingvaAutoAssigner::AssignSpriteAsset() {
    engine::RichTextLabel* label = _textMeshPro.Get();
    if (!label) return;
    const ApplicationConfigData* config = ApplicationConfigData::instance();
    // The argument is true for the lead player, hence the negation.
    const Corvo::Common::Input::InputDeviceData* device =
        config ? config->GetCurrentInputDevice(!_secondPlayer) : nullptr;
    if (!device) {
        engine::Log::Error(
            "LingvaAutoAssigner on \"{}\": no input device for the {} player, so the label keeps its icon "
            "sheet. "
            "Give the global references a device asset for every kind the configuration can choose.",
            gameObject().name(), _secondPlayer ? "second" : "lead");
        return;
    }
    label->SetSpriteAsset(device->tmpSpriteAsset());
}

void LingvaAutoAssigner::UpdateText() {
    engine::RichTextLabel* label = _textMeshPro.Get();
    if (label) AssignFont(label, _baseFont, _baseMaterial);
    const LingvaData* lingva = _lingva.Get();
    if (!lingva) return;
    if (label) {
        const bool reverse = _reverseArabic && Lingva::currentLanguage() == LingvaLanguage::Arabic;
        // The reversal leaves placeholders whole: "abc {0}" becomes "{0} cba".
        label->SetText(reverse ? LingvaData::ReverseText(lingva->GetLine()) : lingva->GetLine());
        // Written on every refresh, false included, so that a switch from Arabic to French clears
        // the flag the Arabic pass had set.
        label->SetIsRightToLeftText(reverse);
    } else if (engine::Label* plain = _text.Get()) {
        plain->SetText(lingva->GetLine());
    }
}

void LingvaAutoAssigner::AssignFont(engine::RichTextLabel* label,
                                    const engine::Ref<engine::FontAsset>& baseFont,
                                    const engine::Ref<engine::FontMaterial>& baseMaterial) {
    if (!label) return;
    const engine::FontAsset* shown = label->font().Get();
    // Looks at the font on show, not at baseFont, and matches the name anywhere within the font's
    // name. Returning here leaves the material alone as well.
    if (shown && shown->name().find(kLanguageNeutralFont) != std::string::npos) return;
    if (const LingvaFontDatabase* database = LingvaFontDatabase::instance())
        database->AssignFont(label, baseFont, baseMaterial);
}
