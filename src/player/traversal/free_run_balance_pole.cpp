/*
 * Places the hero at an offset on the pole and faces him along whichever of its two directions is
 * nearer his own.
 */
#include "player/traversal/free_run_balance_pole.h"

#include "engine/scene/transform.h"

engine::Vector3 FreeRun_BalancePole::GetGrabPosition() const {
    return transform().TransformPoint(positionOffset);
}

float FreeRun_BalancePole::GetGrabRotation(const Actor* actor, bool& rotationReversed) const {
    rotationReversed = Reversed(actor);
    return rotationReversed ? Yaw() + 180 : Yaw();
}

float FreeRun_BalancePole::GetCameraRotation(const Actor* actor) const {
    return (Reversed(actor) ? Yaw() + 180 : Yaw()) + 15;
}

bool FreeRun_BalancePole::Reversed(const Actor* actor) const {
    // Exactly 90 degrees counts as forward. A pole at yaw 30 gives 30, or 210 when reversed.
    return GroundAngle(ActorForward(actor), transform().forward()) > 90;
}
