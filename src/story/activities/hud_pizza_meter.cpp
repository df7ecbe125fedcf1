/*
 * Copies the running delivery's normalized time left into a slider on each update, with one cast
 * of the current minigame deciding both whether the meter can show and where its value comes from.
 */
#include "story/activities/hud_pizza_meter.h"

#include "story/activities/minigame_pizza_delivery.h"
#include "story/activities/minigames.h"

namespace {
const Minigame_PizzaDelivery* RunningDelivery() {
    return dynamic_cast<const Minigame_PizzaDelivery*>(Minigames::currentMinigame());
}
}  // namespace

bool HUD_PizzaMeter::CanDisplay() const {
    return RunningDelivery() != nullptr;
}

void HUD_PizzaMeter::Update() {
    HUD_Element::Update();
    const Minigame_PizzaDelivery* delivery = RunningDelivery();
    if (engine::Slider* slider = _pizzaSlider.Get(); slider && delivery)
        slider->SetValue(delivery->normalizedTimeLeft());
}
