/*
 * Links the checkpoints and death boxes below this object into one respawn cycle. Reaching a
 * checkpoint records its index; touching a death box asks that checkpoint to respawn, passing
 * RespawnPlayers as the callback. The callback teleports the players and starts a routine that
 * raises the respawn event and then fades back in. Until a checkpoint has been reached, or once
 * the current one is gone, a death box has no effect.
 */
#include "story/missions/check_point_set.h"

#include "engine/scene/game_object.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/actor/trigger_object_death_box.h"
#include "story/missions/trigger_object_check_point.h"

void CheckPointSet::Awake() {
    std::vector<TriggerObject_CheckPoint*> checkpoints;
    gameObject().GetComponentsInChildren(checkpoints);
    // The order found here fixes what _currentIndex refers to, so the list must not be reordered
    // afterwards.
    _checkpoints.assign(checkpoints.begin(), checkpoints.end());
    for (TriggerObject_CheckPoint* checkpoint : checkpoints)
        checkpoint->triggerEvent().AddListener(this, &CheckPointSet::CheckpointReached);

    std::vector<TriggerObject_DeathBox*> deathBoxes;
    gameObject().GetComponentsInChildren(deathBoxes);
    _respawns.assign(deathBoxes.begin(), deathBoxes.end());
    for (TriggerObject_DeathBox* deathBox : deathBoxes)
        deathBox->triggerEvent().AddListener(this, &CheckPointSet::DeathBoxTouched);
}

TriggerObject_CheckPoint* CheckPointSet::currentCheckpoint() const {
    // The negative test comes first because casting a negative index to size_t would give a huge
    // number.
    if (_currentIndex < 0 || static_cast<size_t>(_currentIndex) >= _checkpoints.size()) return nullptr;
    return _checkpoints[static_cast<size_t>(_currentIndex)].Get();
}

void CheckPointSet::CheckpointReached(TriggerObject* volume) {
    for (size_t i = 0; i < _checkpoints.size(); ++i) {
        TriggerObject_CheckPoint* checkpoint = _checkpoints[i].Get();
        // The null test keeps an expired reference from matching. An earlier checkpoint touched
        // again becomes current again, as indices are not compared.
        if (!checkpoint || checkpoint != volume) continue;
        _currentIndex = static_cast<int32_t>(i);
        checkpoint->Reached();
        _checkPointEvent.Invoke();
    }
}

void CheckPointSet::DeathBoxTouched(TriggerObject* volume) {
    for (const engine::Ref<TriggerObject_DeathBox>& deathBox : _respawns)
        if (deathBox.Get() == volume) InvokeRespawn();
}

void CheckPointSet::InvokeRespawn() {
    if (TriggerObject_CheckPoint* checkpoint = currentCheckpoint())
        checkpoint->Respawn(TriggerObject_CheckPoint::Callback(this, &CheckPointSet::RespawnPlayers));
}

void CheckPointSet::RespawnPlayers() {
    // Looked up again because this runs as a callback, and the checkpoint may have changed or gone
    // since the respawn was requested.
    const TriggerObject_CheckPoint* checkpoint = currentCheckpoint();
    if (!checkpoint) return;
    const engine::Vector3 position = checkpoint->respawnPosition();
    const float yaw = checkpoint->respawnYaw();
    // Copied: a teleport's listeners may change who the players are.
    const std::vector<engine::Ref<Actor>> players = Actor_Player::players();
    for (const engine::Ref<Actor>& entry : players)
        if (Actor* player = entry.Get())
            if (Actor_Teleport* teleport = player->GetBehaviour<Actor_Teleport>())
                teleport->Teleport(position, yaw, true, false);
    // Started once after the loop, so two players still cause one respawn event and one fade.
    StartRoutine(RespawnRoutine());
}

engine::Routine CheckPointSet::RespawnRoutine() {
    co_await engine::WaitSeconds{_respawnDelay};
    _respawnEvent.Invoke();
    co_await engine::WaitSeconds{kFadeInDelay};
    if (const GlobalReferences* globals = GlobalReferences::instance())
        globals->fadeFromBlackTrigger.Trigger(true);
}
