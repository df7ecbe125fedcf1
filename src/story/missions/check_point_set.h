#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"

class TriggerObject;
class TriggerObject_CheckPoint;
class TriggerObject_DeathBox;

// The ordered checkpoints and the death boxes of one course, found among the set's descendants when
// it is created. Reaching a checkpoint records it; touching a death box fades out, moves every player
// to the recorded checkpoint and fades back in. Any checkpoint may be recorded, also one behind.
//
// Each set keeps its own record, starting at its first checkpoint: a course never respawns a player
// at the index another course left behind.
class CheckPointSet : public engine::Component {
public:
    using CheckPointEvent = Corvo::Common::Utility::SecureEvent<>;
    using RespawnEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kFadeInDelay = 0.5f;  // game seconds after the respawn event

    // ---- Commands ---------------------------------------------------------------------------------
    // Respawns every player at the current checkpoint; nothing when the set has no such checkpoint.
    void InvokeRespawn();

    // ---- Queries and events -----------------------------------------------------------------------
    TriggerObject_CheckPoint* currentCheckpoint() const;  // none when the set has none
    int32_t currentIndex() const { return _currentIndex; }
    const std::vector<engine::Ref<TriggerObject_CheckPoint>>& checkpoints() const { return _checkpoints; }
    const std::vector<engine::Ref<TriggerObject_DeathBox>>& respawns() const { return _respawns; }
    // After a checkpoint was reached and recorded.
    CheckPointEvent& checkPointEvent() { return _checkPointEvent; }
    // During a respawn, once the players were moved and the respawn delay passed.
    RespawnEvent& respawnEvent() { return _respawnEvent; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetRespawnDelay(float seconds) { _respawnDelay = seconds; }

private:
    void Awake() override;  // gathers and listens to the checkpoints and death boxes
    void CheckpointReached(TriggerObject* volume);
    void DeathBoxTouched(TriggerObject* volume);
    void RespawnPlayers();  // after the fade and the respawn lists
    engine::Routine RespawnRoutine();

    float _respawnDelay = 1;  // game seconds between the move and the respawn event
    std::vector<engine::Ref<TriggerObject_CheckPoint>> _checkpoints;  // hierarchy order: the index
    std::vector<engine::Ref<TriggerObject_DeathBox>> _respawns;
    int32_t _currentIndex = 0;
    CheckPointEvent _checkPointEvent;
    RespawnEvent _respawnEvent;
};
