/*
 * Searches the box once a frame in a routine and triggers the targets it has not met before. The
 * list of remembered targets is what makes a trigger happen once, so it is cleaned of destroyed
 * entries before each search and extended before each call.
 */
#include "foundation/utility/collision_checker.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/collision_trigger_object.h"
#include "foundation/utility/extension_functions.h"

bool CollisionChecker::HasTriggered(const Collision_TriggerObject* target) const {
    if (!target) return false;
    return std::any_of(
        _triggeredObjects.begin(), _triggeredObjects.end(),
        [target](const engine::Ref<Collision_TriggerObject>& known) { return known == target; });
}

void CollisionChecker::Start() {
    // Without a box the routine is never started, so one set after this is not searched.
    if (!_collider) {
        engine::Log::Error("CollisionChecker on \"{}\": it has no box collider to search; it checks nothing.",
                           gameObject().name());
        return;
    }
    _overlaps.reserve(8);
    StartRoutine(CheckRoutine());
}

engine::Routine CollisionChecker::CheckRoutine() {
    while (true) {
        Check();
        co_await engine::NextFrame{};
    }
}

void CollisionChecker::Check() {
    const engine::BoxCollider* box = _collider.Get();
    if (!box) return;
    std::erase_if(_triggeredObjects,
                  [](const engine::Ref<Collision_TriggerObject>& known) { return !known; });
    Corvo::Common::Utility::ExtensionFunctions::OverlapBox(*box, _overlaps, _layer);
    // A target's Trigger or a Collided listener may destroy colliders; their memory lasts the frame,
    // but a destroyed one is no longer a target.
    for (engine::Collider* collider : _overlaps) {
        if (!collider || collider->IsDestroyed()) continue;
        Collision_TriggerObject* target = collider->gameObject().GetComponent<Collision_TriggerObject>();
        if (!target || HasTriggered(target)) continue;
        // Remembered before the calls: a target whose object has two colliders in the box turns up
        // twice in the overlaps, and the second time HasTriggered already finds it.
        _triggeredObjects.emplace_back(target);
        target->Trigger();
        _collided.Invoke();
    }
}
