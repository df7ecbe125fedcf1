#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"

class Actor_Movement;
class UnsafeDryLandZone;

// Whether the actor stands on safe ground this frame: grounded (or without a mover), outside every
// unsafe dry-land volume, with "Ground" within half a metre below its centre and below four points
// half a metre around it along the world axes, and at least one of those five hits flatter than
// kMaxSafeSlope. The death reset, the water and the save record remember positions where it held;
// this behaviour keeps no history of its own.
class Actor_SafeGroundDetection : public ActorBehaviour {
public:
    static constexpr int kRayCount = 5;
    static constexpr float kRayLift = 1;        // metres above the feet the rays start
    static constexpr float kRayLength = 1.5f;   // metres: ground up to half a metre below the feet
    static constexpr float kSideOffset = 0.5f;  // metres from the centre, along world x and z
    static constexpr float kMaxSafeSlope = 70;  // degrees from vertical; a hit at or above is too steep

    // ---- Queries ----------------------------------------------------------------------------------
    bool onSafeGround() const { return _onSafeGround; }  // the answer of the last frame
    bool inUnsafeDryLand() const { return !_unsafeDryLandZones.empty(); }

    // ---- Called by the unsafe dry-land volumes ----------------------------------------------------
    void RegisterUnsafeDryLandZone(UnsafeDryLandZone* zone);  // no effect when present
    void RemoveUnsafeDryLandZone(UnsafeDryLandZone* zone);    // no effect when absent
    void CleanUnsafeDryLandZones();                           // forgets destroyed volumes

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // the five ray origins
    void AssignActorReferences(Actor* newActor) override;  // the mover, when there is one
    void UpdateBehaviour() override;                       // the test above

private:
    engine::Ref<Actor_Movement> _movement;                            // sibling; may be none
    std::vector<engine::Ref<UnsafeDryLandZone>> _unsafeDryLandZones;  // inside now; each once
    std::vector<engine::Vector3> _raycastPoints;                      // rewritten in place each frame
    bool _onSafeGround = false;
};
