#pragma once

#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "ui/options/options_element.h"

// A row of pips from 0 to a maximum: left takes one off, right adds one, both stopping at the ends.
// Every pip up to the value is lit (value 0 lights one). Stored as an integer under the editor id.
class OptionsElement_Slider : public OptionsElement {
public:
    // Both show and apply the value, also when it stayed at a limit.
    void ReceiveLeft() override;
    void ReceiveRight() override;
    void UpdateUI() override;

    // Persistence (only with an editor id). A loaded value is clamped to 0..maxValue (warned), then
    // shown and applied; a missing entry leaves the row as it is.
    void Save(Values& values) override;
    void Load(const Values& values) override;

    // For each kind of row
    virtual void InitializeValue() {}  // copy the live value into the row
    virtual void ValueUpdated() {}     // apply the row's value to the live setting

    int currentValue() const { return _currentValue; }
    int maxValue() const { return _maxValue; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetMaxValue(int maxValue) { _maxValue = maxValue; }
    // maxValue + 1 pips, from the lowest value up.
    void SetSliderImages(std::vector<engine::Ref<engine::Image>> images) {
        _sliderImages = std::move(images);
    }
    void SetSprites(engine::Ref<engine::Sprite> active, engine::Ref<engine::Sprite> inactive) {
        _activeSprite = active;
        _deactiveSprite = inactive;
    }

protected:
    // Before the first frame the row takes the live value, shows it and re-applies it once.
    void Start() override;

    int _currentValue = 0;  // 0 .. _maxValue

private:
    int _maxValue = 9;
    std::vector<engine::Ref<engine::Image>> _sliderImages;
    engine::Ref<engine::Sprite> _activeSprite;
    engine::Ref<engine::Sprite> _deactiveSprite;
};
