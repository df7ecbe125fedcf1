/*
 * Looks up the current actor's grapple and conversation behaviours and holds them by reference;
 * without an actor both are cleared. The conversation alone decides whether the element may show,
 * while the frame update switches the marker off.
 */
#include "player/traversal/hud_grappling.h"

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "player/actor/actor.h"
#include "player/traversal/actor_grapple.h"
#include "story/conversations/actor_conversation.h"

void HUD_Grappling::AssignActorBehaviours() {
    Actor* actor = currentActor();
    _grapple = actor ? actor->GetBehaviour<Actor_Grapple>() : nullptr;
    _conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
}

bool HUD_Grappling::CanDisplay() const {
    const Actor_Conversation* conversation = _conversation.Get();
    return !(conversation && conversation->gameplayStopped());
}

Actor_Grapple* HUD_Grappling::grapple() const {
    return _grapple.Get();
}

void HUD_Grappling::SpinSprite() {
    // The angle wraps at 360, so 350 plus a turn of 60 gives 50. It advances even when there is no
    // marker to turn.
    _spriteRotation = engine::math::Repeat(_spriteRotation + engine::Random::Range(60.0f, 300.0f), 360);
    if (engine::GameObject* marker = _marker.Get())
        marker->transform().SetLocalRotation(engine::math::AngleAxis(_spriteRotation, {0, 0, 1}));
}

void HUD_Grappling::Update() {
    HUD_Element::Update();
    if (engine::GameObject* marker = _marker.Get(); marker && marker->activeSelf()) marker->SetActive(false);
}
