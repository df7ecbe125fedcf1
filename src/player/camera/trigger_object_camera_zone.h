#pragma once

#include "engine/core/object.h"
#include "foundation/gameevents/trigger_object.h"
#include "player/camera/camera_zone.h"

// The volume of a camera zone: it decides when an actor comes in and leaves (once per actor until
// he leaves, as every trigger volume), the zone decides the shot. Switched off or destroyed, it
// gives the zone's camera back to every local player.
class TriggerObject_CameraZone : public TriggerObject {
public:
    void TriggerAction(Actor* actor) override;  // the base action, then the zone's Enter for the actor
    void ResetAction(Actor* actor) override;    // the base action, then the zone's Exit (none: the gone)

    engine::Ref<CameraZone> _cameraZone;  // authored: the zone this volume drives; may be none

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ExitEveryPlayer();
};
