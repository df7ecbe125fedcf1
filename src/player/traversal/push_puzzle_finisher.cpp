/*
 * Subscribes EndPuzzle to the collision checker's event at start, so the checker has to be
 * assigned before then. EndPuzzle triggers the whole event list in one pass.
 */
#include "player/traversal/push_puzzle_finisher.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/collision_checker.h"

void PushPuzzleFinisher::SetCollisionChecker(CollisionChecker* checker) {
    _collisionChecker = checker;
}

void PushPuzzleFinisher::Start() {
    CollisionChecker* checker = _collisionChecker.Get();
    if (!checker) {
        engine::Log::Error(
            "PushPuzzleFinisher on \"{}\": it has no collision checker; the puzzle never ends.",
            gameObject().name());
        return;
    }
    checker->Collided().AddListener(this, &PushPuzzleFinisher::EndPuzzle);
}

void PushPuzzleFinisher::EndPuzzle() {
    // No earlier run is remembered here, so another report from the checker triggers the list
    // again.
    for (const Corvo::Common::GameEvents::GameEventTrigger& trigger : _events) trigger.Trigger(true);
}
