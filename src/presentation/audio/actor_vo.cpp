/*
 * Counts a timer down in game time and, once it has run out, searches around the hero every frame
 * until a pedestrian can speak. That one plays its idle sound and the timer is drawn anew; a
 * search that finds nobody leaves it expired, so the next frame searches again.
 */
#include "presentation/audio/actor_vo.h"

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "forms/transformation/actor_transformation.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "world/crowds/ambient_npc.h"
#include "world/crowds/npc_pool.h"

// The townsfolk timer draws from the crowd's stream: whether a pedestrian happened to be near must
// not shift the draws of the fights.
void Actor_VO::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    _timeUntilAmbientNPCSound = static_cast<float>(NPCPool::random().Range(5, 15));
}

void Actor_VO::UpdateBehaviour() {
    // The floor of -1 lies below the test's 0, so an expired timer stays expired: 0.01 s left and
    // a 0.02 s frame give -0.01, and the search runs at once.
    _timeUntilAmbientNPCSound =
        engine::math::MoveTowards(_timeUntilAmbientNPCSound, -1, engine::Time::deltaTime());
    if (_timeUntilAmbientNPCSound <= 0) TownsfolkReaction();
}

void Actor_VO::TownsfolkReaction() {
    engine::Physics::OverlapSphere(transform().position(), kTownsfolkReach, _nearby,
                                   engine::LayerMask::GetMask("Actor"));
    for (engine::Collider* collider : _nearby) {
        AmbientNPC* npc = collider ? collider->gameObject().GetComponent<AmbientNPC>() : nullptr;
        if (!npc || !npc->canPlay()) continue;
        const Actor_Transformation* forms = GetBehaviour<Actor_Transformation>();
        const Actor_Player* player = GetBehaviour<Actor_Player>();
        npc->PlayIdleSound(forms ? forms->currentAlien() : nullptr, player && player->isLeadPlayer());
        // Only a reaction redraws the wait, 8 to 29 whole seconds as the upper bound is exclusive.
        _timeUntilAmbientNPCSound = static_cast<float>(NPCPool::random().Range(8, 30));
        return;
    }
}
