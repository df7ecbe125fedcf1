#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/font_material.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/localisation/lingva_data.h"

// Binds one label to one localised text: the label shows the line of the current language, in the
// current language's counterpart of its authored font, with the button icons of its player's input
// device. It refreshes when first enabled, at start, on every later enabling and on every language
// change, the last even while disabled.
class LingvaAutoAssigner : public engine::Component {
public:
    // ---- Refreshing -------------------------------------------------------------------------------
    // Re-fonts the rich-text label (before the text changes: the font's line spacing looks at the
    // text it held), then shows the text; a label without a text keeps its own text.
    void UpdateText();
    // Takes the rich-text label's authored font and material as the base, once (also without a
    // rich-text label, which has none).
    void CacheBaseValues();
    // The device in use changed: the rich-text label takes that device's icon sheet, and refreshes.
    void InputChangeReceived();
    void SetAsFirstPlayer() { _secondPlayer = false; }  // takes effect at the next device change
    void SetAsSecondPlayer() { _secondPlayer = true; }

    // The current language's counterpart of `baseFont` and `baseMaterial` on `label` (none does
    // nothing), from the font database. A label now showing a font whose name contains "Zirid"
    // keeps it in every language. Code that fills labels itself re-fonts them through this.
    static void AssignFont(engine::RichTextLabel* label, const engine::Ref<engine::FontAsset>& baseFont,
                           const engine::Ref<engine::FontMaterial>& baseMaterial);

    // ---- Queries ----------------------------------------------------------------------------------
    Corvo::Lingva::LingvaData* lingva() const { return _lingva.Get(); }
    engine::RichTextLabel* textMeshPro() const { return _textMeshPro.Get(); }
    engine::Label* text() const { return _text.Get(); }
    bool baseValuesCached() const { return _baseValuesCached; }
    const engine::Ref<engine::FontAsset>& baseFont() const { return _baseFont; }
    const engine::Ref<engine::FontMaterial>& baseMaterial() const { return _baseMaterial; }
    bool secondPlayer() const { return _secondPlayer; }

    // ---- Authoring --------------------------------------------------------------------------------
    // Each takes effect at once on a started assigner (the label is refreshed); a new rich-text label
    // given after the base values were captured gives its own font and material as the new base.
    void SetLingva(Corvo::Lingva::LingvaData* lingva);
    void SetReverseArabic(bool reverse);
    void SetTextMeshPro(engine::RichTextLabel* label);
    void SetText(engine::Label* label);
    void SetSecondPlayer(bool second) { _secondPlayer = second; }  // as SetAsSecondPlayer
    // The label becomes the rich-text label on the same object, or its plain label when it has none.
    void Reset();

private:
    void OnEnable() override;
    void Start() override;
    void AssignSpriteAsset();  // the rich-text label's icon sheet, from its player's device
    void RefreshIfStarted();   // a setting changed after start: shows it now, not at the next change

    engine::Ref<Corvo::Lingva::LingvaData> _lingva;   // none: the label keeps its text
    bool _reverseArabic = false;                      // in Arabic: reversed and laid out right to left
    engine::Ref<engine::RichTextLabel> _textMeshPro;  // the label to fill; none: the plain one
    engine::Ref<engine::Label> _text;                 // filled only without a rich-text label
    bool _baseValuesCached = false;
    engine::Ref<engine::FontAsset> _baseFont;  // the rich-text label's authored font and material
    engine::Ref<engine::FontMaterial> _baseMaterial;
    bool _secondPlayer = false;  // icons of the second player's device instead of the lead's
};
