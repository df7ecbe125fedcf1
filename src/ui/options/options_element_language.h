#pragma once

#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/font_material.h"
#include "foundation/localisation/lingva_data.h"
#include "ui/options/options_element_scroller.h"

// The options row that picks the text language. Its choices are the language names, one text per
// language in the order of the language numbers, so the row's position is the language number; it
// carries the editor id "language", under which the localisation library reads the saved choice.
class OptionsElement_Language : public OptionsElement_Scroller {
public:
    struct LingvaWrapper {
        engine::Ref<Corvo::Lingva::LingvaData> lingva;  // the language's name
    };

    // The label shows the name at the row's position, in the current language.
    void UpdateUI() override;
    int GetMaxValue() const override { return static_cast<int>(_lingvas.size()); }
    void InitializeValue() override;  // the row's position becomes the current language
    // Makes the row's language current, which refreshes every listening label, then gives the row's
    // own label that language's counterpart of its base font. A position that is no language is
    // refused (logged) by the library.
    void ValueUpdated() override;

    // Authoring
    void SetLingvas(std::vector<LingvaWrapper> names) { _lingvas = std::move(names); }
    const std::vector<LingvaWrapper>& lingvas() const { return _lingvas; }

    // The label's authored font and material, taken when the row starts or first re-fonts.
    const engine::Ref<engine::FontAsset>& baseFont() const { return _baseFont; }
    const engine::Ref<engine::FontMaterial>& baseMaterial() const { return _baseMaterial; }

protected:
    // Takes the label's font and material as the base, then the scroller's start, then follows
    // every language change with UpdateUI.
    void Start() override;

private:
    void CaptureBase();

    std::vector<LingvaWrapper> _lingvas;
    engine::Ref<engine::FontAsset> _baseFont;
    engine::Ref<engine::FontMaterial> _baseMaterial;
    bool _baseCaptured = false;
};
