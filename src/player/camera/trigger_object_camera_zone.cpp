/*
 * Relays enter and leave from the trigger base to the camera zone, running the base action first.
 * Disabling or destroying the volume sweeps the whole player list instead.
 */
#include "player/camera/trigger_object_camera_zone.h"

#include "player/actor/actor.h"
#include "player/actor/actor_player.h"

void TriggerObject_CameraZone::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (CameraZone* zone = _cameraZone.Get()) zone->Enter(actor);
}

void TriggerObject_CameraZone::ResetAction(Actor* actor) {
    TriggerObject::ResetAction(actor);
    if (CameraZone* zone = _cameraZone.Get()) zone->Exit(actor);
}

void TriggerObject_CameraZone::OnDisable() {
    ExitEveryPlayer();
}

void TriggerObject_CameraZone::OnDestroy() {
    ExitEveryPlayer();
}

// Nothing here checks who is inside, so Exit also reaches players who never entered the zone.
void TriggerObject_CameraZone::ExitEveryPlayer() {
    CameraZone* zone = _cameraZone.Get();
    if (!zone) return;
    for (const engine::Ref<Actor>& player : Actor_Player::players())
        if (Actor* actor = player.Get()) zone->Exit(actor);
}
