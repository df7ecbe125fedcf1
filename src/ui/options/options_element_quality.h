#pragma once

#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "foundation/localisation/lingva_data.h"
#include "ui/options/options_element_scroller.h"

// The options row of the graphics quality: positions 0, 1, 2 are High, Medium, Low. The position is
// the live setting; a known one also sets the quality level. Its label follows language changes.
class OptionsElement_Quality : public OptionsElement_Scroller {
public:
    struct LingvaWrapper {
        engine::Ref<Corvo::Lingva::LingvaData> lingva;  // the level's name
    };

    void UpdateUI() override;  // the name at the row's position, in the current language
    int GetMaxValue() const override { return static_cast<int>(_lingvas.size()); }
    void InitializeValue() override;  // the live setting; from now on the label follows the language
    void ValueUpdated() override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetLingvas(std::vector<LingvaWrapper> names) { _lingvas = std::move(names); }  // High, Medium, Low

private:
    std::vector<LingvaWrapper> _lingvas;
};
