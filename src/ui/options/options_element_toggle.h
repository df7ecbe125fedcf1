#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "ui/options/options_element.h"

// An on/off row: select, left and right all flip it. The on and off labels show which holds by their
// colours; the state is stored in the options chunk as a flag under the row's editor id.
class OptionsElement_Toggle : public OptionsElement {
public:
    void ReceiveSelect() override { Toggle(); }
    void ReceiveLeft() override { Toggle(); }
    void ReceiveRight() override { Toggle(); }
    void UpdateUI() override;  // the lit label takes the selected colour, the other the deselected one

    // Persistence (only with an editor id). A loaded flag is applied, then shown; a missing entry
    // leaves the row as it is.
    void Save(Values& values) override;
    void Load(const Values& values) override;

    // For each kind of row, in this order of slots
    virtual void Toggle();             // flip, show, apply
    virtual void InitializeValue() {}  // copy the live value into the row
    virtual void ValueUpdated() {}     // apply the row's value to the live setting

    bool toggleIsActive() const { return _toggleIsActive; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetLabels(engine::Graphic* onText, engine::Graphic* offText) {
        _onText = onText;
        _offText = offText;
    }
    void SetColors(const engine::Color& selected, const engine::Color& deselected) {
        _selectedTextColor = selected;
        _deselectedTextColor = deselected;
    }

protected:
    // Before the first frame the row takes the live value, shows it and re-applies it once.
    void Start() override;

    bool _toggleIsActive = false;

private:
    engine::Ref<engine::Graphic> _onText;
    engine::Ref<engine::Graphic> _offText;
    engine::Color _deselectedTextColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color _selectedTextColor{1, 1, 1, 1};
};
