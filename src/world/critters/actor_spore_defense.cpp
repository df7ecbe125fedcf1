/*
 * Runs a cooldown down and, once it is spent, looks for a near player on every update. Only a
 * released cloud restarts the cooldown, so a ready critter answers as soon as someone comes close.
 */
#include "world/critters/actor_spore_defense.h"

#include <algorithm>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "player/actor/actor_player.h"

void Actor_SporeDefense::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // Starts full, so a new critter cannot release spores at once.
    _timer = _cooldownDuration;
}

void Actor_SporeDefense::UpdateBehaviour() {
    _timer = std::max(0.0f, _timer - engine::Time::deltaTime());
    if (_timer < kReadyBelow) Attack();
}

void Actor_SporeDefense::Attack() {
    const engine::Vector3 here = transform().position();
    const auto& players = Actor_Player::players();
    bool threatened = false;
    for (size_t i = 0; i < players.size() && i < 2; ++i)
        if (const Actor* player = players[i].Get())
            threatened = threatened || glm::distance(here, player->transform().position()) < _threatDistance;
    if (!threatened) return;
    const engine::Prefab* spores = _spores.Get();
    if (!spores) {
        _noSpores.Error("Spore defence on \"{}\" has no spore template; it releases nothing.",
                        gameObject().name());
        return;
    }
    // The cloud gets a position but no parent, so it stays where it was released when the critter
    // moves on. With the default durations it is gone after 2 s, about 3 s before the next can
    // come.
    engine::GameObject* cloud = engine::Instantiate(*spores, here, engine::math::Identity());
    cloud->SetActive(true);
    engine::Destroy(cloud, _defenseDuration);
    _timer = _cooldownDuration;
}
