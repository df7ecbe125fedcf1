/*
 * Passes scene events on to Music: starting components begin the music or enter a region, volumes
 * switch a binary parameter, and the blend component sends a new value every frame.
 */
#include "presentation/audio/music_components.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "presentation/audio/music.h"

void Music_Starter::Start() {
    Music::BeginGameMusic();
}

void Music_Region::Start() {
    Music::EnterRegion(_eventPath);
}

void Music_Region::OnDestroy() {
    Music::ExitRegion(_eventPath);
}

void Music_BinaryCollider::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    Music::UpdateBinaryParameter(_parameterID, true, _eventPath);
}

void Music_BinaryCollider::ResetAction(Actor* actor) {
    TriggerObject::ResetAction(actor);
    Music::UpdateBinaryParameter(_parameterID, false, _eventPath);
}

void Music_BlendCollider::Update() {
    const Actor* lead = Actor_Player::leadPlayer();
    // Without a lead player or a collider nothing is sent, so the last stored value stays in
    // force.
    if (!lead) return;
    const engine::Collider* collider = _collider.Get();
    if (!collider) return;
    const engine::Vector3 position = lead->transform().position();
    const float distance = glm::length(collider->ClosestPoint(position) - position);
    // A blend distance of 0 leaves only inside and out.
    const float fraction = _blendDistance > 0 ? distance / _blendDistance : (distance > 0 ? 1.0f : 0.0f);
    // With a blend distance of 10 metres, a lead 2.5 metres away gives a fraction of 0.25 and a
    // blend of 0.75; at 10 metres or more it is 0.
    _blendAmount = 1 - std::clamp(fraction, 0.0f, 1.0f);
    Music::UpdateBlendParameter(_parameterID, _blendAmount, _eventPath);
}
