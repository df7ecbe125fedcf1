#pragma once

#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "foundation/events/secure_event.h"
#include "foundation/utility/group_request.h"

class RotationSource;

// Who asks for a facing, lowest first; the highest level alone decides. The numbers are not those
// of MovementPriorityLevel (Cutscene is 28 here, 31 there): never compare the two scales.
enum class RotationPriorityLevel : int32_t {
    UserInput = 0,
    SuperSpeed = 1,
    Scooter = 2,
    SpeedBoost = 3,
    Attacking = 4,
    Targeting = 5,
    Overloading = 6,
    Smashing = 7,
    CrystalShoot = 8,
    FireShoot = 9,
    GetHit = 10,
    Dodge = 11,
    FlameBoost = 12,
    Sliding = 13,
    RailGrind = 14,
    LedgeGrab = 15,
    FreeRunning = 16,
    PushPull = 17,
    Sniff = 18,
    Roar = 19,
    CrystalShield = 20,
    Interaction = 21,
    Grapple = 22,
    HeavyPickUp = 23,
    DanceTrance = 24,
    Boogieing = 25,
    Dead = 26,
    Conversation = 27,
    Cutscene = 28,
    DebugFly = 29,
};

// Raised once, when the request is destroyed; carries the request.
class RotationSourceEvent : public Corvo::Common::Utility::SecureEvent<RotationSource*> {
public:
    RotationSourceEvent() = default;
};

// One party's wish to face a yaw. Owned, added, rewritten and destroyed like a MovementSource.
class RotationSource : public GroupRequest<RotationSource, RotationSourceEvent> {
public:
    // `newSmoothing` in hundredths of a second; 1e-4 or less snaps the turn.
    RotationSource(float newRotation, RotationPriorityLevel newPriorityLevel, std::string newTag,
                   float newSmoothing);
    ~RotationSource();  // destroys it first

    // ---- Commands ---------------------------------------------------------------------------------
    void SetRotation(float newRotation);    // degrees of yaw; a non-finite value is refused
    void SetSmoothing(float newSmoothing);  // hundredths of a second; a non-finite value is refused
    // Destroy(): once, sets `destroyed` and raises destroyEvent (GroupRequest).

    // ---- Queries ----------------------------------------------------------------------------------
    float rotation() const { return rotation_; }
    RotationPriorityLevel priorityLevel() const { return priorityLevel_; }
    float smoothing() const { return smoothing_; }
    const std::string& tag() const { return tag_; }

private:
    float rotation_ = 0;  // degrees of yaw: 0 faces +z, 90 faces +x
    RotationPriorityLevel priorityLevel_;
    float smoothing_ = 0;  // hundredths of a second (the mover divides by 100)
    std::string tag_;
    engine::LogOnce badValue_;  // one error per run of non-finite values, not one per frame
};
