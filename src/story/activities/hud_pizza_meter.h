#pragma once

#include "engine/core/object.h"
#include "engine/ui/slider.h"
#include "ui/hud/hud_element.h"

// The delivery's time meter: shown while a delivery minigame runs, full at the start and empty when
// the time is up.
class HUD_PizzaMeter : public HUD_Element {
public:
    bool CanDisplay() const override;

    void SetSlider(engine::Slider* slider) { _pizzaSlider = slider; }

protected:
    void Update() override;

private:
    engine::Ref<engine::Slider> _pizzaSlider;  // 0..1
};
