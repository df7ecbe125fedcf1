#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object.h"

// One checkpoint of a course: reaching it makes it the place its checkpoint set respawns the players
// at. The set listens to its trigger event; the checkpoint itself only runs its authored lists.
class TriggerObject_CheckPoint : public TriggerObject {
public:
    using TriggerList = Corvo::Common::GameEvents::GameEventTriggerList;
    using Callback = Corvo::Common::GameEvents::GameEventManager::Callback;

    // ---- Commands ---------------------------------------------------------------------------------
    void Reached();  // runs the reached list
    // Runs the shared fade to black followed by the respawn list, as one list, and calls `callback`
    // after its last send.
    void Respawn(Callback callback);

    // ---- Queries ----------------------------------------------------------------------------------
    // Where players respawn and the yaw they face: the respawn location, or the checkpoint itself
    // while none is set.
    engine::Vector3 respawnPosition() const;
    float respawnYaw() const;  // degrees

    // ---- Authoring --------------------------------------------------------------------------------
    void SetRespawnLocation(engine::GameObject* location) { _respawnLocation = location; }
    void SetReachedEvents(TriggerList events) { _reachedEvents = std::move(events); }
    void SetRespawnEvents(TriggerList events) { _respawnEvents = std::move(events); }

private:
    const engine::Transform& respawnTransform() const;

    engine::Ref<engine::GameObject> _respawnLocation;  // its position and yaw
    TriggerList _reachedEvents;
    TriggerList _respawnEvents;  // run before a respawn from this checkpoint, after the fade starts
};
