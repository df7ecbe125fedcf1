/*
 * Polls the boost state of Consumables on each Update and mirrors it in three clocks, all through
 * ShowClock. The conversation looked up when the actor is assigned decides in CanDisplay whether
 * the widget may show.
 */
#include "progression/economy/hud_consumable_clocks.h"

#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "progression/economy/consumables.h"
#include "story/conversations/actor_conversation.h"

namespace {

void ShowClock(engine::GameObject* object, engine::Image* image, int strength, float timer, float maxTime) {
    // An idle boost skips the fill, so a length still at 0 before the first boost is not used as a
    // range. With 30 of 120 seconds left the fill is 0.25.
    const bool running = strength > 0;
    if (object && object->activeSelf() != running) object->SetActive(running);
    // The image keeps the fill within 0..1.
    if (running && image)
        image->SetFillAmount(Corvo::Common::Utility::ExtraMath::Map(timer, 0, maxTime, 0, 1));
}

}  // namespace

void HUD_ConsumableClocks::AssignActorBehaviours() {
    const Actor* actor = currentActor();
    _conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
}

bool HUD_ConsumableClocks::CanDisplay() const {
    // Without an actor or a conversation nothing blocks the display.
    const Actor_Conversation* conversation = _conversation.Get();
    return !(conversation && conversation->gameplayStopped());
}

void HUD_ConsumableClocks::Update() {
    HUD_Element::Update();
    ShowClock(_powerObject.Get(), _powerImage.Get(), Consumables::powerStrength(), Consumables::powerTimer(),
              Consumables::powerMaxTime());
    ShowClock(_luckObject.Get(), _luckImage.Get(), Consumables::luckStrength(), Consumables::luckTimer(),
              Consumables::luckMaxTime());
    ShowClock(_healthObject.Get(), _healthImage.Get(), Consumables::healthStrength(),
              Consumables::healthTimer(), Consumables::healthMaxTime());
}
