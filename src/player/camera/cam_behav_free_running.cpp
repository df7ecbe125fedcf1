/*
 * Lets the Static step pose the markers first, then replaces the yaw marker's rotation with the
 * free-running camera heading, keeping it level.
 */
#include "player/camera/cam_behav_free_running.h"

#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/traversal/actor_free_running.h"

void CamBehav_FreeRunning::Initialize(Actor* parentActor) {
    CamBehav_Static::Initialize(parentActor);
    _freeRunning = parentActor ? parentActor->GetBehaviour<Actor_FreeRunning>() : nullptr;
}

void CamBehav_FreeRunning::FixedUpdateBehaviour() {
    StaticFixedStep();
    const Actor_FreeRunning* freeRunning = _freeRunning.Get();
    engine::Transform* yaw = yawMarker();
    // Without the actor, its free-running behaviour or the marker, the Static result stands.
    if (!parentActor() || !freeRunning || !yaw) return;
    yaw->SetRotation(engine::math::Euler(0, freeRunning->currentCameraRotation(), 0));
}
