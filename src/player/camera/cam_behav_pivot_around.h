#pragma once

#include "engine/core/math.h"
#include "player/camera/cam_behav_static.h"

// A Static shot that swings its chain about its pivot marker so that it looks from the actor
// toward the pivot: the yaw marker takes the heading from the pivot to the actor turned half round
// (smoothed over 0.05 s), the pivot marker follows the actor's height (0.1 s) unless told to keep
// its own, and with lateral follow the roll marker stands back by the actor's ground distance from
// the yaw marker plus a set distance.
class CamBehav_PivotAround : public CamBehav_Static {
public:
    static constexpr float kHeadingSmoothTime = 0.05f;  // seconds
    static constexpr float kHeightSmoothTime = 0.1f;    // seconds

    void OnGainPriority(CameraBehaviour* previousBehaviour) override;
    void FixedUpdateBehaviour() override;

    float currentHeading() const { return _currentHeading; }  // degrees

    // ---- Authoring --------------------------------------------------------------------------------
    void SetLateralFollow(bool follow) { _lateralFollow = follow; }
    void SetDistanceFromPlayer(float metres) { _distanceFromPlayer = metres; }
    void SetIgnoreHeight(bool ignore) { _ignoreHeight = ignore; }

private:
    float TargetHeading(const engine::Vector3& actor) const;

    // Settings.
    bool _lateralFollow = false;
    float _distanceFromPlayer = 0;  // metres beyond the actor
    bool _ignoreHeight = false;     // the pivot keeps its own height

    // State.
    engine::Vector3 _pivotVelocity{0, 0, 0};  // m/s of the pivot marker
    float _currentHeading = 0;                // degrees
    float _headingVelocity = 0;               // degrees per second
};
