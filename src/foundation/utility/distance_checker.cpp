/*
 * Compares the target-to-player distance with a threshold on each running update and raises an
 * event when the answer flips. Init arms the check and looks up the player; if that finds none,
 * Update repeats the lookup until it succeeds, then starts measuring. _inRange remembers the last
 * side reported, so a steady state stays silent.
 */
#include "foundation/utility/distance_checker.h"

#include <glm/geometric.hpp>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"

void DistanceChecker::Init(float distance) {
    _stop = false;
    _targetDistance = distance;
    FindPlayer();
    _seekingPlayer = !_playerTransform;
}

void DistanceChecker::FindPlayer() {
    Actor_Player* player = engine::FindObjectOfType<Actor_Player>();
    // The behaviour sits on its actor's object; the actor may not have woken yet.
    Actor* actor = player ? player->gameObject().GetComponent<Actor>() : nullptr;
    _playerTransform = actor ? &actor->gameObject() : nullptr;
}

void DistanceChecker::Update() {
    if (_stop) return;
    if (_seekingPlayer) {
        FindPlayer();
        if (!_playerTransform) return;
        _seekingPlayer = false;
    }
    const engine::GameObject* player = _playerTransform.Get();
    const engine::GameObject* target = _targetLocation.Get();
    if (!player || !target) return;
    const float d = glm::distance(target->transform().position(), player->transform().position());
    // With a threshold of 5, moving from 6 to 5 raises in range once; moving on to 5.1 raises out
    // of range.
    if (d > _targetDistance) {
        if (_inRange) {
            _inRange = false;
            _outOfRangeEvent.Invoke();
        }
    } else if (!_inRange) {
        _inRange = true;
        _inRangeEvent.Invoke();
    }
}
