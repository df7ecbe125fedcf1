#pragma once

#include "engine/core/object.h"
#include "player/traversal/free_run_element.h"

// A pole to swing around. The hero hangs across it, looking along its -right axis (the normal way)
// or its +right axis (reversed), by the side he comes from; the jump then leads to the reverse jump
// point or to the jump point respectively.
class FreeRun_SwingPole : public FreeRunElement {
public:
    engine::Vector3 positionOffset{0, 0, 0};  // in the element's own space

    void SetReverseJumpPoint(FreeRunElement* reverseJumpPoint) { _reverseJumpPoint = reverseJumpPoint; }
    FreeRunElement* reverseJumpPoint() const { return _reverseJumpPoint.Get(); }

    engine::Vector3 GetGrabPosition() const override;
    float GetGrabRotation(const Actor* actor, bool& rotationReversed) const override;
    // The pole's yaw, 15 degrees toward the side the hero looks from, plus the extra rotation.
    float GetCameraRotation(const Actor* actor) const override;

private:
    engine::Ref<FreeRunElement> _reverseJumpPoint;  // authored
};
