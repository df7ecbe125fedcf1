/*
 * Hangs the hero across the pole, choosing his facing and the camera's side from the way he is
 * turned when asked.
 */
#include "player/traversal/free_run_swing_pole.h"

#include "engine/scene/transform.h"

engine::Vector3 FreeRun_SwingPole::GetGrabPosition() const {
    return transform().TransformPoint(positionOffset);
}

float FreeRun_SwingPole::GetGrabRotation(const Actor* actor, bool& rotationReversed) const {
    // With the pole at yaw 0, a hero facing -x has his right along +z, so he gets -90, unreversed.
    rotationReversed = GroundAngle(ActorRight(actor), transform().forward()) > 90;
    return rotationReversed ? Yaw() + 90 : Yaw() - 90;
}

float FreeRun_SwingPole::GetCameraRotation(const Actor* actor) const {
    const float side = GroundAngle(ActorForward(actor), transform().right()) > 90 ? -15.0f : 15.0f;
    return Yaw() + side + extraCameraRotation();
}
