#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/trigger_object.h"

// A volume that gives whoever enters it an authored respawn point: the death reset's last safe
// position becomes the point's world position, even in mid-air. The actor's own safe ground takes
// over again at his next safe frame.
class TriggerObject_SetLastSafePosition : public TriggerObject {
public:
    void TriggerAction(Actor* actor) override;  // actors without a death reset are passed over

    void SetSafeRespawnPos(engine::GameObject* point) { _safeRespawnPos = point; }

private:
    engine::Ref<engine::GameObject> _safeRespawnPos;  // authored: the respawn point (its transform)
};
