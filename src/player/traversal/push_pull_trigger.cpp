/*
 * Fires a goal's event list when its assigned crate is on the goal's own cell and no player is
 * grabbing. Update polls for this, comparing the crate's cell with the one the grid handed over at
 * its start. Trigger sets the flag that makes later updates leave at their first check.
 */
#include "player/traversal/push_pull_trigger.h"

#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/traversal/actor_push_pull.h"
#include "player/traversal/push_pull_box.h"
#include "player/traversal/push_pull_grid.h"

void PushPullTrigger::SetBox(PushPullBox* box) {
    _box = box;
}

PushPullBox* PushPullTrigger::box() const {
    return _box.Get();
}

void PushPullTrigger::Initialize(PushPullGrid* grid) {
    _parentGrid = grid;
}

void PushPullTrigger::Trigger() {
    // The flag is not tested here, so a direct call runs the list even after the goal has fired;
    // only Update holds back.
    _triggered = true;
    Corvo::Common::GameEvents::GameEventManager::ExecuteTriggerList(_gameEventTriggers);
}

bool PushPullTrigger::AnyPlayerHoldsACrate() {
    for (const engine::Ref<Actor>& player : Actor_Player::players()) {
        const Actor* actor = player.Get();
        const Actor_PushPull* pushPull = actor ? actor->GetBehaviour<Actor_PushPull>() : nullptr;
        if (pushPull && pushPull->grabbing()) return true;
    }
    return false;
}

// Off a board its cell means nothing, so it waits for none.
void PushPullTrigger::Update() {
    if (_triggered || !_parentGrid) return;
    const PushPullBox* crate = _box.Get();
    if (!crate || crate->currentCoords() != _currentCoords) return;
    // A player grabbing a different crate delays the goal too. Nothing is stored, so a later
    // update fires it after the release.
    if (AnyPlayerHoldsACrate()) return;
    Trigger();
}
